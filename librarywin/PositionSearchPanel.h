#pragma once

#include "library/PositionSearch.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class TDbfTable;
class TPositionResultModel;

// The answer of a position search in the library window: the matching games in a grid with the
// match move in a column of its own, and beside it the continuation table (label, how often, how
// often black won, the first game). It takes the grid's place while shown.
class TPositionSearchPanel : public QWidget {
    Q_OBJECT

public:
    QLabel* Caption = nullptr;
    QPushButton* ShowAll = nullptr;  // "显示全部棋谱": back to the library's grid
    QTableView* Games = nullptr;
    TPositionResultModel* GamesModel = nullptr;
    QTableWidget* Continuations = nullptr;

    // Raised by a double-click on a game, or on a continuation (for the first game that played it).
    std::function<void(const TPositionMatch&)> OnOpenMatch;
    // Raised by "显示全部棋谱".
    std::function<void()> OnShowAll;

    explicit TPositionSearchPanel(QWidget* parent = nullptr);

    // Shows a result over the library's table (open while shown); stopped tells that the search
    // was cancelled before the end.
    void ShowResult(TDbfTable* table, std::vector<TPositionMatch> matches, const std::vector<TContinuation>& table2,
                    bool stopped);
    void Clear();

private:
    // The first game of each continuation row.
    std::vector<std::int32_t> FFirstGames;
};
