#pragma once

#include "library/PositionSearch.h"
#include "play/Game.h"
#include "play/NetGame.h"
#include "play/NetGoLink.h"
#include "record/GoInOut.h"
#include "rules/StonesResult.h"
#include "view/Coordinates.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QKeySequence;
class QShortcut;
class QMenu;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TAboutForm;
class TAnimate;
class TEngineMatch;
class TNetGo;
class TNetLabel;
class TOnlineIP;
class TGoPlay;
class TBoardOverlay;
class TReviewWindow;
class TSgfEdit;
class TForm2;
class TCommentPane;
class TGameTreePanel;
class TMarkupTools;

// The file "存图像" writes for a typed name and the chosen filter (0 BMP, 1 PNG, 2 all files): a
// name ending in ".png" or ".bmp" (in any case) stays as it is; a name without an extension gets
// the chosen filter's (".bmp" for all files); any other name gets ".bmp".
QString PictureName(const QString& name, int chosenFilter);

// The main window: the board, the button column, the review and counting panels that take the
// column's place, the side panel, the status bar and the hidden network panel. It decides the game
// flow: what a click on the board means, when a changed game is asked about before it is thrown
// away, and what the window caption and the status texts say.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* Caption = QT_TRANSLATE_NOOP("TForm1", "Tarvel围棋 0.99 测试版");

    // The game on the board: played, reviewed or counted.
    TGame Game1;
    // The board control, showing Game1.
    TGoPlay* Go1 = nullptr;
    // Three panels: the play status, the move count or prompts or the count, the version.
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};

    // The button column.
    QWidget* Panel2 = nullptr;
    QPushButton* Button3 = nullptr;       // "新游戏"
    QPushButton* Button2 = nullptr;       // "读文件"
    QPushButton* Button1 = nullptr;       // "保存"
    QPushButton* Button10 = nullptr;      // "另存为"
    QPushButton* Button9 = nullptr;       // "悔棋"
    QPushButton* PassButton = nullptr;    // "停一手" of a game at this machine
    QPushButton* ResignButton = nullptr;  // "认输" of a game at this machine: the side to move resigns
    QPushButton* Button4 = nullptr;       // "复盘"
    QPushButton* Button5 = nullptr;       // "计算结果"
    QPushButton* Button18 = nullptr;      // "存入棋谱库"
    QPushButton* Button13 = nullptr;      // "棋谱库"
    QPushButton* Button19 = nullptr;      // "网络对战"
    QPushButton* Button21 = nullptr;      // "人机对战"

    // The review panel, shown in the column's place during a review.
    QWidget* Panel3 = nullptr;
    QPushButton* Button11 = nullptr;      // "上一手"
    QPushButton* Button6 = nullptr;       // "下一手"
    QPushButton* Button7 = nullptr;       // "结束"
    QLineEdit* Edit1 = nullptr;           // move number
    QPushButton* Button12 = nullptr;      // "到", the window's default button
    QCheckBox* CheckBox3 = nullptr;       // "自动复盘"
    QDoubleSpinBox* SpinEdit1 = nullptr;  // the automatic review's interval in seconds
    static constexpr double MinReviewSeconds = 0.2;
    static constexpr double MaxReviewSeconds = 10.0;

    // The counting panel, shown in the column's place while counting and while the count shows.
    QWidget* Panel7 = nullptr;
    QPushButton* Button16 = nullptr;  // "计算"
    QPushButton* Button17 = nullptr;  // "取消清除"
    QPushButton* Button20 = nullptr;  // "结束"
    QLabel* Label8 = nullptr;         // the result with komi in stones, after "计算"

    // The side panel.
    QWidget* Panel8 = nullptr;
    QLabel* Image1 = nullptr;         // the stone of the side to move
    QPushButton* Button15 = nullptr;  // "棋谱信息"
    QPushButton* Button8 = nullptr;   // "存图像"
    QPushButton* Button14 = nullptr;  // "关于"
    QCheckBox* CheckBox2 = nullptr;   // "落子闪烁"
    QCheckBox* CheckBox1 = nullptr;   // "显示序号"

    // The game's tree, in a column of its own right of the others: the markup tools, the tree
    // panel with the buttons that delete and promote the current variation, the comment pane.
    QWidget* Panel10 = nullptr;
    TMarkupTools* MarkupTools1 = nullptr;
    TGameTreePanel* TreePanel1 = nullptr;
    QPushButton* ButtonDeleteVariation = nullptr;   // "删除变化"
    QPushButton* ButtonPromoteVariation = nullptr;  // "设为主线"
    TCommentPane* CommentPane1 = nullptr;

    // Shows a node of the tree: a review starts (from play in a game at this machine) or goes on
    // there; the end of a line ends the review as its last move does.
    void ShowNode(std::uint32_t node);
    // In review: a move at the point, which follows the variation that plays it or adds a new one.
    void ReviewPlayAt(int column, int row);
    // Up and Down: the previous or next variation at the nearest fork.
    void StepVariation(int direction);
    // "删除变化": after asking, takes away the variation the current node is on (from the nearest
    // fork down); "设为主线": makes the current line the main line.
    void DeleteVariationClick();
    void PromoteVariationClick();
    // The tree panel, the comment pane and the buttons as the game stands.
    void Go1TreeChange();
    void Go1NodeChange();

    // The network panel, shown in the column's place in network mode; filled by the network match.
    QWidget* Panel4 = nullptr;

    // The network match: the game link, the address watcher and the network panel's controls.
    TNetGo* NetGo1 = nullptr;
    TOnlineIP* OnlineIP1 = nullptr;
    // The game over the link (its state and whose turn it is), and the link as it sees it.
    std::unique_ptr<TNetGoLink> NetLink1;
    std::unique_ptr<TNetGame> NetGame1;
    QPushButton* Button22 = nullptr;  // role: "挑战", "擂主" or "断线"
    QPushButton* Button23 = nullptr;  // "离开"
    QWidget* Panel6 = nullptr;        // the challenge panel
    QLabel* Label2 = nullptr;         // the state text
    QLabel* Label4 = nullptr;         // "IP地址："
    QLineEdit* Edit3 = nullptr;       // the ring master's address to challenge, optionally with ":port"
    QLabel* LabelPort = nullptr;      // "端口："
    QLineEdit* EditPort = nullptr;    // the port of both roles (800 unless the user changed it)
    QLabel* Label5 = nullptr;         // "本机IP地址："
    TNetLabel* Label6 = nullptr;      // the local addresses; a double click copies one into Edit3
    TNetLabel* Label7 = nullptr;
    TAnimate* Animate1 = nullptr;     // runs while waiting for a challenge
    QWidget* Panel5 = nullptr;        // the game panel
    QLabel* Label1 = nullptr;         // "信息窗口："
    QPlainTextEdit* Memo1 = nullptr;  // game start lines, chat, link loss; plain text only
    QLineEdit* Edit2 = nullptr;       // the chat entry
    QPushButton* Button24 = nullptr;  // sends the chat entry; Enter presses it while it shows
    QCheckBox* CheckBox4 = nullptr;   // "对方落子时声音提醒"
    QLabel* Label3 = nullptr;         // whose turn it is
    // Finishing the game with a rival whose program said hello; disabled, with a tooltip that
    // says why, while it has not.
    QPushButton* ButtonPass = nullptr;    // "停一手"
    QPushButton* ButtonResign = nullptr;  // "认输"
    QPushButton* ButtonUndo = nullptr;    // "悔棋": asks the rival
    QPushButton* ButtonCount = nullptr;   // "计算": asks the rival; "同意" while counting
    QLabel* LabelClocks = nullptr;        // the clocks of a timed game, black's above white's
    QTimer* NetClockTimer = nullptr;      // runs the clocks while a timed game is played

    // Waits for a challenge as ring master.
    void StartServerListen();
    // Challenges the ring master at NetGo1->RivalIPAddress, on port (NetGo1's port when empty).
    void StartClientLink(const std::string& port = std::string());
    // The role button, by the network game's state; "离开".
    void Button22Click();
    void Button23Click();
    // Sends the chat entry unless it is empty, and shows it as a line.
    void Button24Click();
    // The link's events.
    void NetGo1LinkCreate();
    void NetGo1NetPlay(int x, int y);
    void NetGo1NetMessage(const std::string& messageStr);
    void NetGo1NetCommand(const std::string& command);
    void NetGo1LinkClose();
    void NetGo1Error(int error, const std::string& msg);
    // The game controls: the rival said hello, sent a control or one that was refused; the
    // user's buttons; the rival's questions, asked once the link's notification is over.
    void NetRivalHello();
    void NetGo1NetControl(const TGameControl& control);
    void NetRivalAsks(TNetAsk ask);
    void NetButtonCountClick();
    // A line of the program's own in the message window, set apart from the chat.
    void NetSystemLine(const QString& line);
    // The buttons, the turn line and the clocks as the network game stands.
    void NetControlsUpdate();
    // "黑 张三：" for a chat line of the side of that colour.
    QString NetSpeaker(int colour) const;
    // The address watcher saw this machine on line: shows its addresses, then stops watching.
    void OnlineIP1Changed();
    // The port typed in EditPort takes effect (a waiting ring master listens on it anew) and is
    // remembered; a text that is no port 1..65535 throws EConvertError in Chinese.
    void EditPortChanged();
    // The challenger's connect starts: the state line leaves "正在查找地址…".
    void NetGo1Connecting();
    // Copies the label's address into Edit3 unless it is empty.
    void Label6DblClick();
    void Label7DblClick();

    // Playing the computer: "人机对战", its panel and the engine's help with counting.
    TEngineMatch* EngineMatch1 = nullptr;
    // The result with komi of the latest "计算", valid while StonesCounted.
    TStonesResult StonesCount;
    bool StonesCounted = false;

    // Runs the game information dialog.
    TSgfEdit* SgfEdit1 = nullptr;
    // The about dialog, created at start-up after this window; not owned.
    TAboutForm* AboutForm = nullptr;
    // The library manager window, created at start-up after this window; not owned.
    TForm2* Form2 = nullptr;

    // The record file the game was opened from or last saved to; empty for a new game and for a
    // game taken from the library.
    QString CurrentFileName;
    // The moves the board refused while it loaded a game, until ReportRefusedMoves shows them.
    std::vector<std::pair<int, int>> RefusedMoves;
    // The library window reads the game chosen there into this record.
    TGoInOut HandOverRecord;
    // -1 before the library window is shown; the library window sets it to the chosen game's
    // MoveCount when a game with moves is opened there.
    std::int32_t LibraryChoice = -1;
    // -1, or the move at which a game opened from a position search is shown in review.
    std::int32_t LibraryReviewMove = -1;
    // Over the board: the continuations of the latest position search, and the rectangle the
    // user draws for one; made on first use.
    TBoardOverlay* Overlay1 = nullptr;
    // The window of 复盘分析, made when first asked for.
    TReviewWindow* ReviewWindow1 = nullptr;
    // A dead chain was marked since counting started or since the last undo.
    bool DeadMarked = false;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Asks about a changed game before it is replaced. Returns IdNo (7) when the caller may go on:
    // the game was not changed, was saved, or the user chose to discard it; IdCancel (2) when the
    // user cancelled, here or in the save dialog. A save that fails throws and the game stays.
    int CheckSave();
    // Sets the window caption from the record: name (or event), result, date and place.
    void DisplayTitle();
    // The text of one status bar panel.
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);

    // "新游戏"
    void Button3Click();
    // "读文件"
    void Button2Click();
    // "保存"
    void Button1Click();
    // "另存为": true when the record was written, false when the dialog was cancelled.
    bool Button10Click();
    // "悔棋"
    void Button9Click();
    // "停一手": the side to move passes; after a pass of the other side the count is offered.
    void PassButtonClick();
    // "认输": after a question, the side to move resigns and the result is the other's.
    void ResignButtonClick();
    // The status says the game is over and who won, after a resignation.
    void ShowGameOver();
    // "复盘"
    void Button4Click();
    // "计算结果"
    void Button5Click();
    // "存入棋谱库"
    void Button18Click();
    // "棋谱库"
    void Button13Click();
    // "网络对战"
    void Button19Click();
    // "上一手", "下一手", "结束" of the review panel.
    void Button11Click();
    void Button6Click();
    void Button7Click();
    // The automatic review steps every seconds (kept in 0.2..10), now and at later starts.
    void SetReviewInterval(double seconds);
    // "到": jumps to the move typed in Edit1; throws EConvertError when it is not a whole number.
    void Button12Click();
    // "计算", "取消清除", "结束" of the counting panel.
    void Button16Click();
    void Button17Click();
    void Button20Click();
    // "棋谱信息"
    void Button15Click();
    // "存图像"
    void Button8Click();
    // "关于"
    void Button14Click();

    // How points are named on the board's edges, in the status bar and in messages.
    TCoordinates Coordinates = TCoordinates::Classic;
    // Chooses the form of the coordinates, for the board and every text from now on.
    void SetCoordinates(TCoordinates form);
    // What the status bar says of the last move after the move count: " 黑(4,d)", " 白停一手".
    QString LastMoveText() const;
    // The status bar's move count with the last move: "已下12手 白(16,d)".
    QString MoveCountText() const;

    // The board control's events.
    void Go1Click();
    void Go1ImageChange();
    void Go1PlayStatusChange();
    void Go1DontDownChess(int x, int y);
    // Shows the moves the latest load refused, in one message naming where the game came from.
    void ReportRefusedMoves(const QString& source);

    // The game on the board is a new one, from no file: "保存" must not write it over the file the
    // game before came from, and the caption is the program's.
    void ForgetFile();
    // Shows panel in the button column's place, the column hidden.
    void ShowInColumn(QWidget* panel);
    // Shows the button column again, the panels in its place hidden.
    void ShowButtonColumn();

    // The first time the window becomes active the about dialog is shown beside it, unless the
    // user switched that off, and the files of the command line are opened.
    void FormActivate();
    // Shows the about dialog without holding up the window.
    void ShowAboutBeside();
    // Closing: true when the window may close (CheckSave let the game go).
    bool FormClose();

    // The library window's side of the window. A library is open in the library window.
    bool LibraryOpen() const;

    // The desktop side of the window.
    // The board's right-click menu: the last-move mark and the stone style.
    QAction* LastMoveAction = nullptr;
    std::array<QAction*, 2> StoneStyleActions{};
    // "语言": follow the locale, 中文, English (taking effect at the next start).
    std::array<QAction*, 3> LanguageActions{};
    // The two forms of coordinates, by TCoordinates.
    std::array<QAction*, 2> CoordinateActions{};
    // The right-click menu of "读文件": the last game files and libraries opened.
    QMenu* RecentMenu = nullptr;
    // The review panel stays after an automatic review reached the end by itself, until the user
    // leaves it ("结束", Esc) or steps back into the game; the board is in play meanwhile.
    bool ReviewLingers = false;

    // The files named on the command line: the first game file goes onto the board, or the first
    // library into the library window, when the window first becomes active. More than one file: a
    // message says that only one is opened.
    void OpenAtStart(const QStringList& names);
    // Opens a game file as "读文件" does after its dialog (asking about a changed game first), or a
    // library (.dbf) in the library window. A game file that cannot be read shows the error and
    // leaves the board as it was.
    void OpenFile(const QString& name);
    // Files dropped on the window: the first opens as "读文件" does, only while that button could be
    // pressed (not during a review, counting or a network game).
    void DropFiles(const QStringList& names);
    // Opens a recent file; one that has gone is taken out of the list with a message.
    void OpenRecent(const QString& name);
    // The review moves to move number target (clamped to the game); from a lingering panel the
    // review starts again.
    void ReviewTo(int target);
    // Esc: ends a review, a lingering review panel or counting.
    void EscapePressed();

    // The window of 复盘分析, shown (MainWindowReview.cpp).
    TReviewWindow* ShowReviewWindow();
    // The review window follows the position shown and the line's estimates.
    void ReviewPositionShown();
    void ShowReviewedLine();
    // 分析 (F5): the engine's best moves and estimate for the position shown, on or off.
    void ToggleAnalysis();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildButtonColumn();
    void BuildReviewPanel();
    void BuildCountingPanel();
    void BuildSidePanel();
    void BuildStatusBar();
    void BuildTreeColumn();
    // The node where the variation holding the current node leaves its fork (None on the main line
    // without forks above).
    std::uint32_t VariationStart() const;
    // The user may move about the tree and edit it now: not counting, not in a game against the
    // computer or over the network.
    bool TreeEditable() const;
    void ConnectBoard();
    // Lays the board, the columns beside it and the status bar out for the window's size.
    void PlaceBesideBoard();
    QPushButton* PlacedButton(QWidget* panel, const QString& caption, int left, int top, std::function<void()> handler);
    // Shows the library window beside this one (not modal), or brings it to the front.
    void ShowLibraryWindow();
    // The library window closed: the game chosen there comes onto the board, the board is armed
    // for a region to search.
    void LibraryWindowClosed();
    void StoreIntoLibrary(TGoInOut& record);
    TBoardOverlay* BoardOverlay();
    // Arms the board for the rectangle of a position search; when it is drawn the library window
    // comes back and searches it.
    void ArmBoardForRegion();
    void ShowContinuations(const std::vector<TContinuation>& table);
    void NetGo1Click();
    void NetInfoAfter(TGoInOut& copy);
    void BuildNetworkPanel();
    void ResizeForNetworkPanel(int direction);
    void HeldWhileStarting(std::function<void()> event);
    void BuildDesktopSide();
    void AddShortcut(const QKeySequence& key, std::function<void()> handler);
    void ButtonShortcut(QPushButton* button, const QKeySequence& key);
    void BuildBoardMenu();
    void BuildLanguageMenu(QMenu* menu);
    void FillRecentMenu();
    void LoadSettings();
    void LeaveLingeringReview();
    bool ReviewKeysApply() const;
    // The counting panel's count is under way or shown (a network game's count is the network
    // panel's, with the rival).
    bool LocalCount() const;
    bool ReviewWheel(int steps);
    void OpenStartFiles();
    void OpenGame(const QString& name);
    void LoadGameFile(const QString& name);
    void OpenLibrary(const QString& name);

    void UpdateReviewKeys();

    // The files of the command line, opened when the window first becomes active.
    QStringList FStartFiles;
    // The review's keys and Esc: enabled only while they act, so that otherwise Space presses a
    // focused button and the arrows move the focus as usual.
    std::vector<QShortcut*> FReviewKeys;
    QShortcut* FEscapeKey = nullptr;

    // The rival's messages and link loss that came while a new network game asked its save
    // question; they are handled once the game stands. FNetLinkSerial counts links made.
    bool FNetStarting = false;
    std::vector<std::function<void()>> FNetHeld;
    std::uint32_t FNetLinkSerial = 0;
    // The time since the clocks were last brought forward.
    QElapsedTimer FNetClockStep;

    bool FActivated = false;
    // The library window whose events are connected (once, when it is first shown); its hooks
    // are taken back when this window goes first.
    QPointer<TForm2> FHookedLibrary;
    // How much wider than the button column the column shown beside the board is (the network
    // panel's).
    int FColumnExtra = 0;
};
