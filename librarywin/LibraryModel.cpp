#include "librarywin/LibraryModel.h"

#include "library/DbfTable.h"
#include "record/Gbk.h"

#include <algorithm>
#include <exception>

const std::array<TLibraryModel::TColumn, 6> TLibraryModel::Columns{{
    {"Gamename", "赛事", 141},
    {"bplayer", "执黑", 74},
    // A column without a width of its own is as wide as its field's twelve characters.
    {"WPLayer", "执白", 76},
    {"result", "结果", 78},
    {"Count", "落子数", 45},
    {"place", "地点", 120},
}};

TLibraryModel::TLibraryModel(QObject* parent) : QAbstractTableModel(parent)
{
    FFieldIndex.fill(-1);
}

void TLibraryModel::SetTable(TDbfTable* table)
{
    beginResetModel();
    FTable = table != nullptr && table->Active() ? table : nullptr;
    FFieldIndex.fill(-1);
    FRows = 0;
    if (FTable != nullptr) {
        for (std::size_t k = 0; k < Columns.size(); ++k)
            FFieldIndex[k] = FTable->FieldIndex(Columns[k].Field);
        FRows = static_cast<int>(FTable->VisibleRecNos().size());
    }
    endResetModel();
}

int TLibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRows;
}

int TLibraryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

std::int32_t TLibraryModel::RecNoAt(int row) const
{
    if (FTable == nullptr || !FTable->Active() || row < 0 || row >= FRows)
        return 0;
    const std::vector<std::int32_t>& rows = FTable->VisibleRecNos();
    return row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : 0;
}

QVariant TLibraryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= static_cast<int>(Columns.size()))
        return {};
    const int field = FFieldIndex[static_cast<std::size_t>(index.column())];
    if (field < 0)
        return QString();
    try {
        const std::int32_t recNo = RecNoAt(index.row());
        if (recNo == 0)
            return {};
        return QString::fromStdString(Gbk::ToUtf8(FTable->PeekFieldText(recNo, field)));
    } catch (const std::exception&) {
        // A row the file no longer holds shows empty; the commands on it report the error.
        return {};
    }
}

QVariant TLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(Columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(Columns[static_cast<std::size_t>(section)].Title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TLibraryModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int TLibraryModel::CurrentRow() const
{
    if (FTable == nullptr || !FTable->Active() || !FTable->HasRow())
        return -1;
    const int row = FTable->VisibleIndexOf(FTable->RecNo());
    return row < FRows ? row : -1;
}

void TLibraryModel::NoteRowPosted()
{
    if (FTable == nullptr || !FTable->Active())
        return;
    const std::vector<std::int32_t>& rows = FTable->VisibleRecNos();
    const int now = static_cast<int>(rows.size());
    if (now == FRows + 1 && rows.back() == FTable->RecNo()) {
        beginInsertRows(QModelIndex(), FRows, FRows);
        FRows = now;
        endInsertRows();
        return;
    }
    if (now == FRows) {
        // The row was written in place; only the rows on screen are drawn again.
        if (FRows > 0)
            emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1), {Qt::DisplayRole});
        return;
    }
    NoteRowsChanged();
}

void TLibraryModel::NoteRowDeleted()
{
    if (FTable == nullptr || !FTable->Active())
        return;
    const std::vector<std::int32_t>& rows = FTable->VisibleRecNos();
    const int now = static_cast<int>(rows.size());
    if (now != FRows - 1) {
        NoteRowsChanged();
        return;
    }
    const int row = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), FTable->RecNo()) - rows.begin());
    beginRemoveRows(QModelIndex(), row, row);
    FRows = now;
    endRemoveRows();
}

void TLibraryModel::NoteRowsChanged()
{
    beginResetModel();
    FRows = FTable != nullptr && FTable->Active() ? static_cast<int>(FTable->VisibleRecNos().size()) : 0;
    endResetModel();
}
