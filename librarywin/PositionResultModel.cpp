/*
 * Serves search matches to a table view, keeping only the matches in memory and fetching the game
 * texts from the library table as cells are asked for. SetResult ties matches, table and field
 * numbers together, and data relies on all three belonging to the same result. Clear must run
 * before the table goes away, because the model holds just a pointer to it.
 */
#include "librarywin/PositionResultModel.h"

#include "library/DbfTable.h"
#include "library/PositionPattern.h"
#include "record/Gb18030.h"

#include <array>
#include <exception>
#include <utility>

namespace {

struct TColumn {
    const char* Field;
    const char* Title;
};

// The position in this array is the column number, so the entry without a field has to stay at
// index 4, where MatchMoveColumn points.
const std::array<TColumn, 5> Columns{{
    {"GAMENAME", QT_TRANSLATE_NOOP("TPositionResultModel", "赛事")},
    {"BPLAYER", QT_TRANSLATE_NOOP("TPositionResultModel", "执黑")},
    {"WPLAYER", QT_TRANSLATE_NOOP("TPositionResultModel", "执白")},
    {"RESULT", QT_TRANSLATE_NOOP("TPositionResultModel", "结果")},
    {nullptr, QT_TRANSLATE_NOOP("TPositionResultModel", "匹配手")},
}};

}  // namespace

TPositionResultModel::TPositionResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TPositionResultModel::SetResult(TDbfTable* table, std::vector<TPositionMatch> matches)
{
    beginResetModel();
    FTable = table;
    FMatches = std::move(matches);
    FFieldIndex.clear();
    // Field names are resolved once per result, giving one entry per column; -1 marks a column
    // without a field or a result without a table, and data returns nothing for it.
    for (const TColumn& c : Columns)
        FFieldIndex.push_back(c.Field != nullptr && table != nullptr ? table->FieldIndex(c.Field) : -1);
    endResetModel();
}

void TPositionResultModel::Clear()
{
    SetResult(nullptr, {});
}

int TPositionResultModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(FMatches.size());
}

int TPositionResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

QVariant TPositionResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(FMatches.size()))
        return {};
    const TPositionMatch& match = FMatches[static_cast<std::size_t>(index.row())];
    if (index.column() == MatchMoveColumn) {
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole)
            return (match.Swapped ? tr("第 %1 手后出现此局面（%2，黑白互换）") : tr("第 %1 手后出现此局面（%2）"))
                .arg(QString::number(match.Move), QString::fromLatin1(TBoardSymmetry::Name(match.Symmetry)));
        if (role == Qt::DisplayRole)
            return match.Move;
        return {};
    }
    const int field = FFieldIndex[static_cast<std::size_t>(index.column())];
    if (role != Qt::DisplayRole || FTable == nullptr || field < 0)
        return {};
    try {
        return QString::fromStdString(Gb18030::ToUtf8(FTable->PeekFieldText(match.RecNo, field)));
    } catch (const std::exception&) {
        // A row that cannot be read leaves its cell blank; an exception must not escape into Qt's
        // painting code.
        return {};
    }
}

QVariant TPositionResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(Columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return tr(Columns[static_cast<std::size_t>(section)].Title);
    return {};
}
