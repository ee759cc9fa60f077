#pragma once

#include <QAbstractTableModel>

#include <array>
#include <cstdint>

class TDbfTable;

// The grid's view of a library table: one row per row the table's cursor would visit (live and
// passing the filter), in file order, and six columns. Nothing is read ahead: a cell is read from
// the file when the grid asks for it, so a table of any size opens at once. The model follows the
// table: the window calls the Note... functions from the table's events, and CurrentRow() is the
// grid row of the table's cursor.
class TLibraryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct TColumn {
        const char* Field;  // matched to the table's fields without regard to case
        const char* Title;
        int Width;  // pixels
    };
    static const std::array<TColumn, 6> Columns;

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

private:
    TDbfTable* FTable = nullptr;
    // The rows the grid was last told about; the table's visible list may be ahead of it for the
    // moment between a change and its notice.
    int FRows = 0;
    std::array<int, 6> FFieldIndex{};
};
