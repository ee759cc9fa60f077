#pragma once

#include "library/LibraryStore.h"
#include "library/PositionSearch.h"
#include "librarywin/LibraryModel.h"
#include "record/GoInOut.h"
#include "ui/LongRun.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLayout;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTableView;
class QToolButton;
class TInputForm;
class TPositionSearchPanel;

// A game chosen in the library window for the main window to open: a copy of the game, and the
// move to open it at in review (a game found by a position search) or -1.
struct TChosenGame {
    TGoInOut Record;
    std::int32_t ReviewMove = -1;
};

// The game library window: creates, opens and closes a library through its store, lists the
// games in a read-only grid, imports game files and whole libraries, exports one game or the listed
// games, edits a game's information, deletes games, filters the list, and hands the chosen game to
// the main window. It keeps its library open between visits.
//
// Two guards recur. A command on the library acts only while the store is open. A command on the
// current row acts only while the store is open and the table's row number does not exceed its row
// count (both count deleted rows); when the filter then leaves no row, or hides the current one,
// the row commands say so.
//
// Imports, exports and the position search run on a worker (LongRun1) with the library store:
// while one runs, the window takes no input but the progress dialog's, draws the grid from memory
// and touches neither the store nor its table.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Caption = QT_TRANSLATE_NOOP("TForm2", "Tarvel棋谱库管理");

    QMenuBar* MainMenu1 = nullptr;

    // The tool bar. Panel4 holds create and open and is enabled while no library is open; Panel3
    // holds close, import files, import library and edit and is enabled while one is.
    QFrame* Panel2 = nullptr;
    QWidget* Panel4 = nullptr;
    QToolButton* SpeedButton4 = nullptr;  // create
    QToolButton* SpeedButton1 = nullptr;  // open
    QWidget* Panel3 = nullptr;
    QToolButton* SpeedButton2 = nullptr;  // close
    QToolButton* SpeedButton3 = nullptr;  // import files
    QToolButton* SpeedButton5 = nullptr;  // import library
    QToolButton* SpeedButton6 = nullptr;  // edit
    QToolButton* SpeedButton7 = nullptr;  // back, always enabled
    QToolButton* SpeedButton8 = nullptr;  // position search, in Panel3

    // The grid's panel, shown while a library is open.
    QWidget* Panel1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    // The grid's rows: the table that the store returned.
    TLibraryModel* DataSource1 = nullptr;
    // Panel 0: the current row number; panel 1: the row count; panel 2: the library's file name;
    // panel 3: while a filter or a search is on, which and how many games of how many are shown.
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 4> StatusPanels{};

    // Menu items, by command.
    QAction* N2 = nullptr;       // "创建新的棋谱库"
    QAction* N9 = nullptr;       // "打开棋谱库"
    QAction* N10 = nullptr;      // "关闭棋谱库"
    QAction* N7 = nullptr;       // "导入Tarvel棋谱库"
    QAction* SGFMGT1 = nullptr;  // "导入SGF、MGT文件"
    QAction* N4 = nullptr;       // "导入其它棋谱库"
    QAction* SGFMGT2 = nullptr;  // "导出SGF、MGT文件"
    QAction* N17 = nullptr;      // "导出Tarvel棋谱库"
    QAction* N6 = nullptr;       // "返回"
    QAction* N12 = nullptr;      // "编辑记录"
    QAction* N19 = nullptr;      // "模糊查找"
    QAction* N21 = nullptr;      // "设置过滤条件"
    QAction* N30 = nullptr;      // "按局面查找"
    // The grid's pop-up menu and its items.
    QMenu* PopupMenu1 = nullptr;
    QAction* N13 = nullptr;  // "修改"
    QAction* N14 = nullptr;  // "打开"
    QAction* N22 = nullptr;  // "删除"
    QAction* N15 = nullptr;  // "导出SGF、MGT文件"

    // The library.
    TTarvelDbf TarvelDbf1;

    // The long runs on a worker: their progress dialog, cancel and end.
    TLongRun* LongRun1 = nullptr;
    // Shows the game information dialog over a record; true when the user confirmed. Set by the
    // main window; unset, the edit command changes nothing.
    std::function<bool(TGoInOut&)> SgfEdit1;
    // The position search. The main window gives the position on its board and shows the
    // continuations on it; a game opened from the result is chosen with its match move as the
    // move to review. WantsBoardRegion is set when the user chose to draw the
    // region on the board: the window closes, and the main window arms its board and comes back
    // through SearchWhenShown.
    std::function<std::array<std::uint8_t, PatternPointCount>()> BoardPosition;
    // The side of the board BoardPosition shows; the search compares 19x19 positions only.
    std::function<int()> BoardPositionSize;
    std::function<void(const std::vector<TContinuation>&)> OnContinuations;
    bool WantsBoardRegion = false;
    // Raised when a library was opened, created or closed.
    std::function<void()> OnLibraryChanged;
    bool SwapColoursChosen = false;
    TPositionSearchPanel* PositionPanel = nullptr;
    QLabel* PositionStatus = nullptr;

    // The filter dialog and the search dialog (not owned); without one a dialog is made for each use.
    TInputForm* InputForm = nullptr;
    TInputForm* SearchForm = nullptr;

    explicit TForm2(QWidget* parent = nullptr);
    // Closes the library, as closing it with the command does.
    ~TForm2() override;

    // The text of one status bar panel.
    QString StatusText(int panel) const;
    // Whether a long run (an import, an export, a position search) is going.
    bool Working() const;

    // The commands. Errors of the store and of the files are not caught here: they reach the
    // caller (the toolkit handlers run them through the standard error report).
    void N2Click();                      // create
    void N9Click();                      // open
    void N10Click();                     // close
    void SGFMGT1Click();                 // import files
    void N7Click();                      // import library
    void N4Click();                      // other libraries
    void SGFMGT2Click();                 // export game
    void N17Click();                     // export library
    void SpeedButton3Click();            // edit
    void DBGrid1DblClick();              // open game
    void N22Click();                     // delete
    void N21Click();                     // filter
    void N19Click();                     // fuzzy search
    void N15Click();                     // export the selected games (pop-up)
    void DBGrid1TitleClick(int column);  // sort by a column (again: descending)
    void N6Click();                      // back
    void N30Click();                     // position search: asks for the region, then searches
    // Searches the shown games for the main board's position in region; the result replaces the
    // grid until "显示全部棋谱". A cancelled search shows what it found so far.
    void RunPositionSearch(const TPatternRegion& region, bool swapColours);
    // Runs RunPositionSearch once the window is shown (after the region was drawn on the board).
    void SearchWhenShown(const TPatternRegion& region, bool swapColours);
    // Back to the library's grid; the board's labels are cleared.
    void HidePositionResult();
    void TarvelDbf1AfterScroll(TDbfTable& dataSet);
    void FormDestroy();

    // Stores a record into the open library: a record with LibraryStart -1 is added, any other is
    // written over its own row (found even when the filter hides it) or, when it has none here,
    // added. The grid follows. Once it returns, the game is on the disk.
    void StoreRecord(TGoInOut& record);

    // Whether a library is open (the library guard) and whether the row guard lets a row command act.
    bool LibraryGuard() const;
    bool RowGuard() const;

    // Opens the library name, closing the one open before: from a drop, the command line or the
    // recent files. A missing file gives the open layout with an empty grid, as the open command.
    void OpenNamedLibrary(const QString& name);
    // Once a run, when no library is open: offers to open the library last opened, if it is still
    // there.
    void OfferLastLibrary();
    // Drops: .dbf opens that library; game files are imported into the open library.
    void DropFiles(const QStringList& names);

signals:
    // A game with moves was opened (from the grid or a position search's result), just before
    // the window closes.
    void GameChosen(const TChosenGame& game);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void StoreRecordInItsRow(TGoInOut& record);
    void BuildMenus();
    void BuildToolBar();
    void BuildGrid();
    void BuildStatusBar();
    QToolButton* SpeedButton(QWidget* panel, int left, const QString& hint, const QPixmap& picture,
                             void (TForm2::*handler)());
    QAction* Command(QMenu* menu, const QString& caption, void (TForm2::*handler)());
    // The grid over a library just opened or created under name, in the open layout.
    void ShowLibrary(TDbfTable* table, const QString& name);
    void OpenLayout(const QString& fileName);
    void ClosedLayout();
    // The tool bar and the main menu offer the same commands: each menu item is enabled exactly
    // when its button is, and the items without a button when the library's buttons are (but
    // "导入其它棋谱库", which only says that no other format is known yet).
    void EnableCommands(bool libraryOpen);
    void CloseStore();
    // The row commands find no row when the filter hides every row, or hides the cursor's row
    // (the grid marks none): said so, and nothing done.
    bool HasCurrentGame();
    void FollowCursor();
    void GridRowChosen(int row);
    void ShowStatus(TDbfTable& table);
    void HookTable();
    // Whether a filter or a search shows fewer games than the library holds.
    bool ViewNarrowed() const;
    // The text of status panel 3: the filter and the search in force, and the games shown.
    QString ViewStatusText();
    // The games marked in the grid, in grid order; the current one when none is marked.
    std::vector<std::int32_t> SelectedRecNos() const;
    // Asks, while the grid is narrowed, whether to export the shown games or all of them; empty
    // when the user cancelled. Without a narrowed grid, fallback.
    std::vector<std::int32_t> GamesToExport(const QString& caption, const std::vector<std::int32_t>& fallback);
    std::vector<std::int32_t> AllLiveRecNos();
    // Writes the games of rows as SGF files on the worker: one under name, several under name-1,
    // name-2, ...; says how many were written.
    void ExportRecordFiles(const std::vector<std::int32_t>& rows, const QString& name);
    void TellExported(int games);
    // A game just stored that the filter or search hides: said so.
    void TellIfHidden();
    // Runs job on the worker with the store (LongRun1), the grid drawn from memory meanwhile;
    // then runs on the window's thread after the grid has followed the table again, its errors
    // reported.
    void StartWork(const QString& title, const QString& label, std::int64_t total,
                   std::function<void(TLongRun::TStep&)> job, std::function<void(const TLongRun::TEnd&)> then);
    // An import on the worker: the library's games known first, games held already skipped, the
    // games of each source added by addGames; at the end what was imported, skipped and hidden is
    // said. A failure keeps the games before it.
    void StartImport(const QString& label, std::int64_t total, std::function<void(TLongRun::TStep&)> addGames,
                     std::function<void()> after = {});
    void ReportImport(int hiddenImports);
    // Spreads the columns over the grid's width in the proportions of their widths.
    void FitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Imports the game files in order into the open library, with the progress of a long run.
    void ImportFiles(const QStringList& names);
    // A library was opened or created under name: it becomes the last library and a recent file.
    void LibraryOpened(const QString& name);
    void RestorePlace();
    void BuildPositionSearch(QLayout* client);
    void OpenMatch(const TPositionMatch& match);
    // The result of a search (stopped: cancelled before its end) in place of the grid, and its
    // continuations on the main board.
    void ShowPositionResult(const TPatternRegion& region, std::vector<TPositionMatch> matches, bool stopped);
    // Reads the current row and, when it holds moves, hands it to the main window; closes the
    // window in any case.
    void ChooseCurrentGame(std::int32_t reviewMove);
    // Drops the catalogue and pre-filter kept from the last position search: a row was written
    // or deleted, or the library closed.
    void ForgetPositionSearch();

    // The last position search over the rows FSearchedRows, kept so that the next search over the
    // same rows of the unchanged library skips the catalogue and the pre-filter.
    TPositionSearch FPositionSearch;
    std::vector<std::int32_t> FSearchedRows;
    bool FPositionSearchKept = false;
    std::int64_t FCatalogueUnreadable = 0;
    // The grid is being moved to the table's cursor (its own moves are not passed back).
    bool FFollowing = false;
    // A long run is under way: the worker has the store, and the table's events (raised on the
    // worker) are not followed; FRowsWritten notes that they wrote rows.
    bool FBusy = false;
    bool FRowsWritten = false;
    // The columns' shares of the grid's width, from their widths and the user's resizing.
    std::array<double, TLibraryModel::ColumnCount> FColumnShares{};
    bool FFitting = false;
    // The user is choosing a row in the grid: the cursor follows the grid, not the other way.
    bool FChoosing = false;
    bool FLastLibraryOffered = false;
};
