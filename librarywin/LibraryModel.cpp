/*
 * Serves the library table to the grid as a Qt model, fetching a cell's text when the grid asks
 * for it. Without a search or sort a grid row is an index into the table's own visible list; with
 * either it is an index into FView, which BuildView filters and then sorts. ShownRecNos chooses
 * between the two lists, and RecNoAt turns a grid row into a record number through it. FRows is
 * the count Qt was last told and changes only between a begin and an end call, so the Note...
 * functions have to follow the table's changes. While frozen, cells come from FFrozenCells
 * instead.
 */
#include "librarywin/LibraryModel.h"

#include "library/ChineseCollation.h"
#include "library/DbfTable.h"
#include "library/RowOrder.h"
#include "library/StoredMoves.h"
#include "ui/WidgetText.h"

#include <algorithm>

// The widths are the columns' shares of the grid's width; at the window's own size the players'
// columns show their fields' six Chinese characters and the date its ten.
const std::array<TLibraryModel::TColumn, TLibraryModel::ColumnCount> TLibraryModel::Columns{{
    {"Gamename", QT_TRANSLATE_NOOP("TLibraryModel", "赛事"), 120},
    {"bplayer", QT_TRANSLATE_NOOP("TLibraryModel", "执黑"), 80},
    {"WPLayer", QT_TRANSLATE_NOOP("TLibraryModel", "执白"), 80},
    {"result", QT_TRANSLATE_NOOP("TLibraryModel", "结果"), 66},
    {"Count", QT_TRANSLATE_NOOP("TLibraryModel", "落子数"), 45},
    // The board, which a row's MEMO gives for a board other than 19x19.
    {"MEMO", QT_TRANSLATE_NOOP("TLibraryModel", "路数"), 32},
    {"date", QT_TRANSLATE_NOOP("TLibraryModel", "日期"), 72},
    {"place", QT_TRANSLATE_NOOP("TLibraryModel", "地点"), 90},
}};

TLibraryModel::TLibraryModel(QObject* parent) : QAbstractTableModel(parent)
{
    FFieldIndex.fill(-1);
}

// Also ends a freeze, since the kept cells belong to the table being replaced, and treats a closed
// table as none. The field numbers must be found before BuildView, which sorts by them. The search
// and the sort stay in force and are applied to the new table.
void TLibraryModel::SetTable(TDbfTable* table)
{
    beginResetModel();
    FFrozen = false;
    FFrozenCells.clear();
    FTable = table != nullptr && table->Active() ? table : nullptr;
    FFieldIndex.fill(-1);
    FRows = 0;
    FView.clear();
    if (FTable != nullptr) {
        for (std::size_t k = 0; k < Columns.size(); ++k)
            FFieldIndex[k] = FTable->FieldIndex(Columns[k].Field);
        BuildView();
        FRows = static_cast<int>(ShownRecNos().size());
    }
    endResetModel();
}

const std::vector<std::int32_t>& TLibraryModel::ShownRecNos() const
{
    // A reference is returned, so the empty case needs a list that outlives the call.
    static const std::vector<std::int32_t> none;
    if (HasView())
        return FView;
    return FTable != nullptr && FTable->Active() ? FTable->VisibleRecNos() : none;
}

void TLibraryModel::BuildView()
{
    FView.clear();
    if (FTable == nullptr || !FTable->Active() || !HasView())
        return;
    // Searching first leaves fewer rows to sort.
    FView = FSearch.Filter(*FTable, FTable->VisibleRecNos());
    if (FSortColumn >= 0) {
        const int field = FFieldIndex[static_cast<std::size_t>(FSortColumn)];
        // When the table lacks the sort column's field, the rows stay as the search gave them.
        if (field >= 0)
            SortRows(*FTable, FView, field, SortKindOf(Columns[static_cast<std::size_t>(FSortColumn)].Field),
                     FSortDescending, TChineseCollation::Ranks);
    }
}

std::size_t TLibraryModel::PlaceInView(std::int32_t recNo) const
{
    // Without a sort, or when the table lacks the sort field, the row goes to the end; BuildView
    // does not sort in those cases either.
    const int field = FSortColumn >= 0 ? FFieldIndex[static_cast<std::size_t>(FSortColumn)] : -1;
    if (field < 0)
        return FView.size();
    // A game added to a sorted list goes to its place in the order, found with the collator that
    // ranked the list.
    const TChineseCollation collation;
    return SortedPlace(*FTable, FView, recNo, field, SortKindOf(Columns[static_cast<std::size_t>(FSortColumn)].Field),
                       FSortDescending,
                       [&](const std::string& a, const std::string& b) { return collation.Compare(a, b); });
}

bool TLibraryModel::Shows(std::int32_t recNo) const
{
    // FFrozen is tested first so that the table is not read while a worker has it.
    return !FFrozen && FTable != nullptr && FTable->Active() && FTable->VisibleIndexOf(recNo) >= 0
           && MatchesSearch(recNo);
}

bool TLibraryModel::MatchesSearch(std::int32_t recNo) const
{
    // Runs the search over a list of one row, so that a single game is judged by the same rule as
    // the whole view in BuildView.
    return FSearch.Empty() || !FSearch.Filter(*FTable, {recNo}).empty();
}

// During a freeze the search is only stored, because NoteRowsChanged then returns at once; Thaw
// rebuilds the view with it. The same holds for SortBy.
void TLibraryModel::SetSearch(const TGameSearch& search)
{
    FSearch = search;
    NoteRowsChanged();
}

void TLibraryModel::SortBy(int column, bool descending)
{
    // A column outside the table of columns turns sorting off, just as -1 does.
    FSortColumn = column >= 0 && column < static_cast<int>(Columns.size()) ? column : -1;
    FSortDescending = descending;
    NoteRowsChanged();
}

int TLibraryModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0. FRows is returned and not the list's
    // size, because Qt must see a new count only after it was announced.
    return parent.isValid() ? 0 : FRows;
}

int TLibraryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

std::int32_t TLibraryModel::RecNoAt(int row) const
{
    if (FFrozen || FTable == nullptr || !FTable->Active() || row < 0 || row >= FRows)
        return 0;
    const std::vector<std::int32_t>& rows = ShownRecNos();
    // The list can already be shorter than FRows between a deletion and its notice, so its own
    // size is checked as well.
    return row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : 0;
}

QVariant TLibraryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= static_cast<int>(Columns.size()))
        return {};
    // Stands before every use of the table, which a worker may be changing now. A row that was not
    // kept shows empty.
    if (FFrozen) {
        const auto row = FFrozenCells.find(index.row());
        return row == FFrozenCells.end() ? QString() : row->second[static_cast<std::size_t>(index.column())];
    }
    const int field = FFieldIndex[static_cast<std::size_t>(index.column())];
    if (field < 0)
        return QString();
    try {
        const std::int32_t recNo = RecNoAt(index.row());
        if (recNo == 0)
            return {};
        // The cell shows a number worked out from the MEMO: "SETUP 4 SZ 13" shows 13, and an empty
        // MEMO shows 19.
        if (field == FFieldIndex[BoardColumn])
            return QString::number(TStoredMoves::BoardSize(FTable->PeekFieldText(recNo, field)));
        return Shown(FTable->PeekFieldText(recNo, field));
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
        return tr(Columns[static_cast<std::size_t>(section)].Title);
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
    if (FFrozen || FTable == nullptr || !FTable->Active() || !FTable->HasRow())
        return -1;
    const std::int32_t recNo = FTable->RecNo();
    int row = -1;
    if (HasView()) {
        const auto at = std::find(FView.begin(), FView.end(), recNo);
        row = at == FView.end() ? -1 : static_cast<int>(at - FView.begin());
    } else {
        row = FTable->VisibleIndexOf(recNo);
    }
    // A row the table already lists but Qt has not been told of yet counts as none, because no
    // valid index exists for it.
    return row < FRows ? row : -1;
}

void TLibraryModel::Freeze(int firstRow, int lastRow)
{
    if (FFrozen)
        return;
    FFrozenCells.clear();
    // The range is cut to the rows that exist: 5 to 40 in a grid of 20 rows keeps 5 to 19. FFrozen
    // is set only after the loop, since data() would otherwise answer from the map being filled.
    for (int row = std::max(0, firstRow); row <= std::min(lastRow, FRows - 1); ++row)
        for (int column = 0; column < columnCount(); ++column)
            FFrozenCells[row][static_cast<std::size_t>(column)] = data(index(row, column)).toString();
    FFrozen = true;
}

void TLibraryModel::Thaw()
{
    if (!FFrozen)
        return;
    // The flag must drop before NoteRowsChanged, which does nothing while frozen.
    FFrozen = false;
    FFrozenCells.clear();
    NoteRowsChanged();
}

void TLibraryModel::NoteRowPosted()
{
    if (FFrozen || FTable == nullptr || !FTable->Active())
        return;
    if (HasView()) {
        // The posted row is the cursor's: it joins the end of the list when it is now shown, or
        // leaves it when it no longer is.
        const std::int32_t recNo = FTable->RecNo();
        const bool shown = FTable->VisibleIndexOf(recNo) >= 0 && MatchesSearch(recNo);
        const auto at = std::find(FView.begin(), FView.end(), recNo);
        if (shown && at == FView.end()) {
            // The place is found and announced before FView changes, since Qt requires
            // beginInsertRows to come ahead of the change itself.
            const int row = static_cast<int>(PlaceInView(recNo));
            beginInsertRows(QModelIndex(), row, row);
            FView.insert(FView.begin() + row, recNo);
            FRows = static_cast<int>(FView.size());
            endInsertRows();
        } else if (!shown && at != FView.end()) {
            const int row = static_cast<int>(at - FView.begin());
            beginRemoveRows(QModelIndex(), row, row);
            FView.erase(at);
            FRows = static_cast<int>(FView.size());
            endRemoveRows();
        } else if (FRows > 0) {
            // The row is shown both before and after the write, or neither. The list keeps its
            // order, and the views are told to draw their cells again.
            emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1), {Qt::DisplayRole});
        }
        return;
    }
    const std::vector<std::int32_t>& rows = FTable->VisibleRecNos();
    const int now = static_cast<int>(rows.size());
    // One row more, with the cursor's record last, is an append and can be announced as a single
    // insertion. Any other change of the count falls through to the full reset at the end.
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
    if (FFrozen || FTable == nullptr || !FTable->Active())
        return;
    if (HasView()) {
        // FView is the model's own list and still holds the deleted row, so it can be looked up
        // directly.
        const auto at = std::find(FView.begin(), FView.end(), FTable->RecNo());
        if (at != FView.end()) {
            const int row = static_cast<int>(at - FView.begin());
            beginRemoveRows(QModelIndex(), row, row);
            FView.erase(at);
            FRows = static_cast<int>(FView.size());
            endRemoveRows();
        }
        return;
    }
    const std::vector<std::int32_t>& rows = FTable->VisibleRecNos();
    const int now = static_cast<int>(rows.size());
    // The table's list is expected to lack the deleted row already, and only that one; any other
    // difference is answered with a full reset.
    if (now != FRows - 1) {
        NoteRowsChanged();
        return;
    }
    // The row is gone from the list, so its old place is worked out: after 5 is deleted from 2, 5,
    // 9, the first entry not below 5 is 9, at index 1, where 5 stood. This needs the list in
    // ascending order, which file order gives.
    const int row = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), FTable->RecNo()) - rows.begin());
    beginRemoveRows(QModelIndex(), row, row);
    FRows = now;
    endRemoveRows();
}

void TLibraryModel::NoteRowsChanged()
{
    if (FFrozen)
        return;
    beginResetModel();
    BuildView();
    // Counted after BuildView, so that FRows matches the list that RecNoAt will read.
    FRows = FTable != nullptr && FTable->Active() ? static_cast<int>(ShownRecNos().size()) : 0;
    endResetModel();
}
