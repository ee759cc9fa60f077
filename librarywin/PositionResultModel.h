#pragma once

#include "library/PositionSearch.h"

#include <QAbstractTableModel>

#include <vector>

class TDbfTable;

// The grid of a position search's result: one row per matching game, in the library's order, with
// the game's name, players and result read from the table when drawn, and the match move in a
// column of its own.
class TPositionResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int MatchMoveColumn = 4;

    explicit TPositionResultModel(QObject* parent = nullptr);

    // The result shown; table (not owned) must stay open while it is set.
    void SetResult(TDbfTable* table, std::vector<TPositionMatch> matches);
    void Clear();
    const std::vector<TPositionMatch>& Matches() const { return FMatches; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TDbfTable* FTable = nullptr;
    std::vector<TPositionMatch> FMatches;
    std::vector<int> FFieldIndex;
};
