#pragma once

#include "library/GameSearch.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class TDbfTable;

// The grid's view of a library table: one row per row the table's cursor would visit (live and
// passing the filter), in file order, and seven columns. Nothing is read ahead: a cell is read from
// the file when the grid asks for it, so a table of any size opens at once. The model follows the
// table: the window calls the Note... functions from the table's events, and CurrentRow() is the
// grid row of the table's cursor.
//
// A fuzzy search narrows the rows further and a sort orders them by a column; both are a view
// kept here (the list of row numbers shown), the table's rows on disk and its cursor are untouched.
// A game added while the list is sorted goes to its place in the order.
class TLibraryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct TColumn {
        const char* Field;  // matched to the table's fields without regard to case
        const char* Title;
        int Width;  // pixels
    };
    static constexpr std::size_t ColumnCount = 8;
    static const std::array<TColumn, ColumnCount> Columns;
    // The column of the board size (路数), shown from the MEMO.
    static constexpr std::size_t BoardColumn = 5;

    explicit TLibraryModel(QObject* parent = nullptr);

    // The table shown (not owned), or nullptr for an empty grid. The table must be open while it
    // is set; call SetTable(nullptr) before it closes.
    void SetTable(TDbfTable* table);
    TDbfTable* Table() const { return FTable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The physical row number (from 1) shown in grid row row, or 0 when there is none.
    std::int32_t RecNoAt(int row) const;
    // The grid row of the table's current row, or -1 when the cursor stands on no shown row.
    int CurrentRow() const;

    // A row was written by Post: the new row at the end is inserted; any other change is shown.
    void NoteRowPosted();
    // The current row was marked deleted (called before the cursor moves on).
    void NoteRowDeleted();
    // The rows shown may all have changed (a new filter, a refresh).
    void NoteRowsChanged();

    // The fuzzy search in force (an empty one shows every row the filter lets through).
    void SetSearch(const TGameSearch& search);
    const TGameSearch& Search() const { return FSearch; }
    // Sorts the rows by column (-1: file order), ascending or descending: texts in Chinese
    // collation order (pinyin, Latin letters without regard to case), dates as dates, counts as
    // numbers; empty cells last.
    void SortBy(int column, bool descending);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }
    // Whether the grid shows physical row recNo (it is live, passes the filter and the search).
    bool Shows(std::int32_t recNo) const;
    // The rows shown now, as physical row numbers in grid order.
    const std::vector<std::int32_t>& ShownRecNos() const;

    // While a worker has the table (a long run), the model reads nothing of it: the cells of grid
    // rows firstRow..lastRow (those on screen) are kept and drawn from memory, every other cell
    // shows empty, and the Note... calls are ignored. Thaw reads the table again as it now is.
    void Freeze(int firstRow, int lastRow);
    void Thaw();
    bool Frozen() const { return FFrozen; }

private:
    // Whether the grid shows a list of its own (a search or a sort is in force).
    bool HasView() const { return !FSearch.Empty() || FSortColumn >= 0; }
    // Builds the view's list from the table's shown rows.
    void BuildView();
    bool MatchesSearch(std::int32_t recNo) const;
    // Where a game joining the view goes: its place in the sort, or the end of an unsorted list.
    std::size_t PlaceInView(std::int32_t recNo) const;

    TDbfTable* FTable = nullptr;
    // While frozen: the cells of the rows the grid showed, by grid row.
    std::map<int, std::array<QString, ColumnCount>> FFrozenCells;
    bool FFrozen = false;
    // The rows the grid was last told about; the table's visible list may be ahead of it for the
    // moment between a change and its notice.
    int FRows = 0;
    std::array<int, ColumnCount> FFieldIndex{};
    TGameSearch FSearch;
    int FSortColumn = -1;
    bool FSortDescending = false;
    std::vector<std::int32_t> FView;
};
