/*
 * Puts the window together and keeps the table's cursor, the grid's selection and the status bar
 * in step. A cursor move arrives through OnAfterScroll and ends in FollowCursor, which marks the
 * grid row; a row chosen in the grid goes the other way, through GridRowChosen to SetRecNo. Flags
 * keep the two from chasing each other: FFollowing marks selection changes made by the program,
 * FChoosing a cursor move begun in the grid. FBusy holds table events off the widgets during a
 * long run, and FFitting tells the program's column widths from the user's. Menu and button
 * commands run inside RunReported.
 */
#include "librarywin/LibraryWindow.h"

#include "librarywin/LibraryModel.h"
#include "librarywin/ToolPictures.h"
#include "ui/FormStyle.h"
#include "ui/Prompt.h"
#include "ui/WidgetText.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The library window built: its menus, tool bar, grid and status bar, the two layouts, and the
// grid and status bar following the table's cursor. The commands are in LibraryWindowCommands.cpp.

namespace {

constexpr int ClientWidth = 570;
constexpr int ClientHeight = 368;
constexpr int ToolBarHeight = 30;
constexpr int ButtonSize = 25;

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(tr(Caption));
    setFont(FormStyle::FormFont());
    setSizeGripEnabled(false);
    FormStyle::SetSilverBackground(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BuildMenus();
    layout->setMenuBar(MainMenu1);
    BuildToolBar();
    layout->addWidget(Panel2);
    BuildGrid();
    // The grid's place stays when the grid is hidden.
    auto* client = new QWidget(this);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(Panel1);
    BuildPositionSearch(clientLayout);
    // Only this widget has a stretch factor, so it takes all the height the bars leave, whether or
    // not the grid in it is hidden.
    layout->addWidget(client, 1);
    BuildStatusBar();
    layout->addWidget(StatusBar1);

    LongRun1 = new TLongRun(this);
    TarvelDbf1.OnAfterScroll = [this](TDbfTable& table) { TarvelDbf1AfterScroll(table); };
    TarvelDbf1.Table.OnConfirmOverwrite = [this](const std::string& question) {
        // Any answer other than Yes is returned as false.
        return Prompt().MessageBox(this, QString::fromUtf8(question), tr("确认"), TPromptIcon::Question,
                                   TPromptButtons::YesNo)
               == IdYes;
    };
    HookTable();

    resize(ClientWidth, ClientHeight);
    // Reaches the panels, actions and status labels, so it has to come after the Build... calls.
    ClosedLayout();
    setAcceptDrops(true);
    RestorePlace();
}

TForm2::~TForm2()
{
    // A run still going is stopped and waited for before the store it uses is closed.
    delete LongRun1;
    LongRun1 = nullptr;
    // With the run gone no worker is left, so table events during the closing are not to be taken
    // for a worker's.
    FBusy = false;
    RunReported([this] { FormDestroy(); });
}

// Several entries share a handler: editing a record is reached from the edit menu, the popup menu
// and the tool bar, all through SpeedButton3Click. A change to such a handler therefore shows in
// each of those places.
void TForm2::BuildMenus()
{
    MainMenu1 = new QMenuBar(this);
    QMenu* file = MainMenu1->addMenu(tr("文件[&F]"));
    N2 = Command(file, tr("创建新的棋谱库"), &TForm2::N2Click);
    file->addSeparator();
    N9 = Command(file, tr("打开棋谱库"), &TForm2::N9Click);
    N10 = Command(file, tr("关闭棋谱库"), &TForm2::N10Click);
    file->addSeparator();
    QMenu* import = file->addMenu(tr("导入数据"));
    N7 = Command(import, tr("导入Tarvel棋谱库"), &TForm2::N7Click);
    SGFMGT1 = Command(import, tr("导入SGF、MGT文件"), &TForm2::SGFMGT1Click);
    N4 = Command(import, tr("导入其它棋谱库"), &TForm2::N4Click);
    QMenu* exportMenu = file->addMenu(tr("导出数据"));
    SGFMGT2 = Command(exportMenu, tr("导出SGF、MGT文件"), &TForm2::SGFMGT2Click);
    N17 = Command(exportMenu, tr("导出Tarvel棋谱库"), &TForm2::N17Click);
    file->addSeparator();
    N6 = Command(file, tr("返回"), &TForm2::N6Click);

    QMenu* edit = MainMenu1->addMenu(tr("编辑[&E]"));
    N12 = Command(edit, tr("编辑记录"), &TForm2::SpeedButton3Click);

    QMenu* search = MainMenu1->addMenu(tr("查找[&S]"));
    N19 = Command(search, tr("模糊查找"), &TForm2::N19Click);
    search->addSeparator();
    N21 = Command(search, tr("设置过滤条件"), &TForm2::N21Click);
    search->addSeparator();
    N30 = Command(search, tr("按局面查找"), &TForm2::N30Click);

    // EnableCommands does not list these actions. The popup opens only from the grid, which is
    // hidden while no library is open.
    PopupMenu1 = new QMenu(this);
    N13 = Command(PopupMenu1, tr("修改"), &TForm2::SpeedButton3Click);
    PopupMenu1->addSeparator();
    N14 = Command(PopupMenu1, tr("打开"), &TForm2::DBGrid1DblClick);
    N22 = Command(PopupMenu1, tr("删除"), &TForm2::N22Click);
    PopupMenu1->addSeparator();
    N15 = Command(PopupMenu1, tr("导出SGF、MGT文件"), &TForm2::N15Click);
}

// Ties a menu entry to a member function. The pointer is captured by value because the connection
// outlives this call, and naming this window as the context ends the connection when the window is
// destroyed.
QAction* TForm2::Command(QMenu* menu, const QString& caption, void (TForm2::*handler)())
{
    QAction* action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    return action;
}

// The button sits at the top edge of its panel. One placed directly on the taller Panel2 has to be
// moved down afterwards, as SpeedButton7 is.
QToolButton* TForm2::SpeedButton(QWidget* panel, int left, const QString& hint, const QPixmap& picture,
                                 void (TForm2::*handler)())
{
    auto* button = new QToolButton(panel);
    button->setGeometry(left, 0, ButtonSize, ButtonSize);
    button->setAutoRaise(true);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    // A click leaves the keyboard focus where it was, so the arrow keys go on working in the grid.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    return button;
}

void TForm2::BuildToolBar()
{
    Panel2 = new QFrame(this);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);
    Panel2->setFixedHeight(ToolBarHeight);
    // Centres the buttons in the bar: (30 - 25) / 2 gives 2, rounded down.
    const int top = (ToolBarHeight - ButtonSize) / 2;

    // The buttons are grouped by when they can be used: Panel4 holds create and open, Panel3 those
    // that need an open library. EnableCommands switches a whole group through its panel;
    // SpeedButton7 is in neither and stays enabled.
    Panel4 = new QWidget(Panel2);
    Panel4->setGeometry(4, top, 62, ButtonSize);
    SpeedButton4 = SpeedButton(Panel4, 3, tr("创建新棋谱库"), ToolPicture(TToolPicture::Create), &TForm2::N2Click);
    SpeedButton1 = SpeedButton(Panel4, 32, tr("打开棋谱库"), ToolPicture(TToolPicture::Open), &TForm2::N9Click);

    Panel3 = new QWidget(Panel2);
    // QRect::right() is the last column inside the rectangle, 4 + 62 - 1 = 65, so the added 1
    // makes this panel start at 66, flush with its neighbour.
    Panel3->setGeometry(Panel4->geometry().right() + 1, top, 149, ButtonSize);
    SpeedButton2 = SpeedButton(Panel3, 6, tr("关闭棋谱库"), ToolPicture(TToolPicture::Close), &TForm2::N10Click);
    SpeedButton3 =
        SpeedButton(Panel3, 34, tr("导入SGF、MGT文件"), ToolPicture(TToolPicture::ImportFiles), &TForm2::SGFMGT1Click);
    SpeedButton5 =
        SpeedButton(Panel3, 62, tr("导入Tarvel棋谱库"), ToolPicture(TToolPicture::ImportLibrary), &TForm2::N7Click);
    SpeedButton6 = SpeedButton(Panel3, 90, tr("编辑记录"), ToolPicture(TToolPicture::Edit), &TForm2::SpeedButton3Click);
    SpeedButton8 =
        SpeedButton(Panel3, 118, tr("按局面查找"), ToolPicture(TToolPicture::PositionSearch), &TForm2::N30Click);

    SpeedButton7 = SpeedButton(Panel2, Panel3->geometry().right() + 7, tr("返回"), ToolPicture(TToolPicture::Back),
                               &TForm2::N6Click);
    SpeedButton7->move(SpeedButton7->x(), top);
}

void TForm2::BuildGrid()
{
    Panel1 = new QWidget(this);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);

    DataSource1 = new TLibraryModel(this);
    DBGrid1 = new QTableView(Panel1);
    DBGrid1->setModel(DataSource1);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Base, FormStyle::Silver);
    palette.setColor(QPalette::Window, FormStyle::Silver);
    DBGrid1->setPalette(palette);
    // The viewport is a widget of its own inside the view, and it is given the same colours
    // explicitly.
    DBGrid1->viewport()->setPalette(palette);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl and Shift mark several games, for a delete or an export of them together.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setTextElideMode(Qt::ElideNone);
    DBGrid1->setCornerButtonEnabled(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    // Rows are all of one height and no row is measured: a table of any size opens at once.
    QHeaderView* rows = DBGrid1->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // FitColumns hands the last column the remaining width itself, so Qt must not stretch it as
    // well.
    titles->setStretchLastSection(false);
    for (std::size_t k = 0; k < TLibraryModel::Columns.size(); ++k) {
        titles->resizeSection(static_cast<int>(k), TLibraryModel::Columns[k].Width);
        // The resize signal is connected only further down, so these first widths have to be noted
        // as shares by hand.
        FColumnShares[k] = TLibraryModel::Columns[k].Width;
    }
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(false);
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { RunReported([&] { DBGrid1TitleClick(column); }); });
    // A column the user makes wider keeps its new share when the window is resized.
    connect(titles, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Without the FFitting test, the rounded widths that FitColumns sets would replace the
        // shares, and the proportions would drift with each resize of the window.
        if (!FFitting && column >= 0 && column < static_cast<int>(FColumnShares.size()))
            FColumnShares[static_cast<std::size_t>(column)] = size;
    });
    // The viewport is watched and not the view, because its width is what remains for columns once
    // a scroll bar has taken its part.
    DBGrid1->viewport()->installEventFilter(this);
    layout->addWidget(DBGrid1);

    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            RunReported([this] { DBGrid1DblClick(); });
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // The selection model is created by setModel, so this must come after it; setting another
    // model later would bring a new selection model without this connection. A change made under
    // FFollowing is the program's own and must not move the table's cursor.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!FFollowing && current.isValid())
                    RunReported([&] { GridRowChosen(current.row()); });
            });
}

void TForm2::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // In order: record number, record count, file name, and the filter or search in force.
    // ShowStatus and OpenLayout address the panels by these positions. A width of 0 marks a panel
    // that stretches.
    const std::array<int, 4> widths{100, 80, 0, 0};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        if (widths[i] > 0) {
            panel->setFixedWidth(widths[i]);
            panel->setAlignment(Qt::AlignCenter);
        }
        // The file name and what the grid shows share the rest of the bar.
        StatusBar1->addWidget(panel, widths[i] > 0 ? 0 : 1);
        StatusPanels[i] = panel;
    }
}

void TForm2::HookTable()
{
    TDbfTable& table = TarvelDbf1.Table;
    // During a long run these come from the worker: the grid is brought up to date at its end.
    table.AfterPost = [this](TDbfTable& posted) {
        // Widgets may be touched only from the GUI thread, so a worker's write just leaves a mark
        // behind.
        if (FBusy) {
            FRowsWritten = true;
            return;
        }
        ForgetPositionSearch();
        // Inserting, removing or resetting rows can make Qt change the current row by itself; the
        // flag keeps that from being read as the user's choice.
        FFollowing = true;
        DataSource1->NoteRowPosted();
        FFollowing = false;
        ShowStatus(posted);
        // Must follow the notice to the model: until then a new row is unknown to the grid and
        // CurrentRow would give -1.
        FollowCursor();
    };
    table.AfterDelete = [this](TDbfTable&) {
        if (FBusy) {
            FRowsWritten = true;
            return;
        }
        ForgetPositionSearch();
        FFollowing = true;
        // The cursor still stands on the deleted row here, which is how the model knows which one
        // to take out. The selection is left for the cursor's next move.
        DataSource1->NoteRowDeleted();
        FFollowing = false;
    };
}

QString TForm2::StatusText(int panel) const
{
    return StatusPanels.at(static_cast<std::size_t>(panel))->text();
}

bool TForm2::LibraryGuard() const
{
    return TarvelDbf1.IsOpen;
}

bool TForm2::RowGuard() const
{
    return TarvelDbf1.IsOpen && TarvelDbf1.Table.RecNo() <= TarvelDbf1.Table.RecordCount();
}

// Shows the reason itself when there is no game, so a command only has to stop on false.
bool TForm2::HasCurrentGame()
{
    // A row the filter hides (a game just imported or added under it) is not offered: the grid
    // marks no row then, and storing an edit of it would add a second copy.
    if (TarvelDbf1.Table.HasRow() && DataSource1->CurrentRow() >= 0)
        return true;
    // An empty grid and a grid without a marked row get different messages, because only in the
    // second case can the user pick a game.
    const QString text = DataSource1->rowCount() == 0 ? tr("没有选中的棋谱：当前的过滤条件下没有可显示的记录。")
                                                      : tr("没有选中的棋谱：请先在列表中选中一个棋谱。");
    Prompt().MessageBox(this, text, tr(Caption), TPromptIcon::Information, TPromptButtons::Ok);
    return false;
}

void TForm2::ShowLibrary(TDbfTable* table, const QString& name)
{
    // The model needs the table before OpenLayout, which ends in FollowCursor, and that does
    // nothing while the model has no table.
    DataSource1->SetTable(table);
    OpenLayout(name);
    LibraryOpened(name);
}

void TForm2::OpenLayout(const QString& fileName)
{
    Panel1->show();
    EnableCommands(true);
    StatusPanels[2]->setText(fileName);
    ShowStatus(TarvelDbf1.Table);
    FollowCursor();
}

// Brings the window to its state without a library. It does not close the table; FormDestroy calls
// CloseStore after it for that.
void TForm2::ClosedLayout()
{
    HidePositionResult();
    ForgetPositionSearch();
    Panel1->hide();
    EnableCommands(false);
    for (QLabel* panel : StatusPanels)
        panel->clear();
}

// Create and open are enabled exactly when the other listed commands are not. The return command
// is in neither list and stays usable. A new action that needs a library has to be added here, or
// it stays enabled without one.
void TForm2::EnableCommands(bool libraryOpen)
{
    Panel3->setEnabled(libraryOpen);
    Panel4->setEnabled(!libraryOpen);
    for (QAction* item : {N2, N9})
        item->setEnabled(!libraryOpen);
    for (QAction* item : {N10, SGFMGT1, N7, SGFMGT2, N17, N12, N19, N21, N30})
        item->setEnabled(libraryOpen);
    if (OnLibraryChanged)
        OnLibraryChanged();
}

void TForm2::CloseStore()
{
    // The model lets go of the table before it is closed, so that no repaint asks for a cell of a
    // closed file. The reset drops the grid's current row, and FFollowing marks that as the
    // program's doing.
    FFollowing = true;
    DataSource1->SetTable(nullptr);
    FFollowing = false;
    TarvelDbf1.CloseLibrary();
}

void TForm2::ShowStatus(TDbfTable& table)
{
    // Panel 2, the file name, is left alone here, since it belongs to the library and not to the
    // cursor; ClosedLayout clears it.
    if (!table.Active()) {
        StatusPanels[0]->clear();
        StatusPanels[1]->clear();
        StatusPanels[3]->clear();
        return;
    }
    StatusPanels[0]->setText(QString::number(table.RecNo()));
    StatusPanels[1]->setText(QString::number(table.RecordCount()));
    StatusPanels[3]->setText(ViewStatusText());
}

// Marks the cursor's row in the grid and scrolls to it. It must run on the GUI thread, and it
// leaves the grid alone during a long run.
void TForm2::FollowCursor()
{
    // A row the user makes current keeps the selection the click is building (Ctrl, Shift).
    if (FBusy || FChoosing || DataSource1->Table() == nullptr)
        return;
    const int row = DataSource1->CurrentRow();
    QItemSelectionModel* selection = DBGrid1->selectionModel();
    // The old value is put back at the end, so that a call made while the flag is already set does
    // not clear it too early.
    const bool following = FFollowing;
    FFollowing = true;
    if (row < 0) {
        // The cursor is on no shown row, and a mark left behind would point at a game that is not
        // the current one.
        selection->clear();
    } else {
        const QModelIndex at = DataSource1->index(row, 0);
        // Selecting again would shrink a marked group of games to this single row, so nothing
        // changes when the row is already current and selected.
        if (selection->currentIndex().row() != row || !selection->isRowSelected(row))
            selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        DBGrid1->scrollTo(at);
    }
    FFollowing = following;
}

void TForm2::GridRowChosen(int row)
{
    TDbfTable& table = TarvelDbf1.Table;
    const std::int32_t recNo = DataSource1->RecNoAt(row);
    // Going to the row the cursor already stands on is skipped only in the Browse state; in
    // another state SetRecNo is still called.
    if (recNo == 0 || !table.Active()
        || (table.HasRow() && table.RecNo() == recNo && table.State() == TDataSetState::Browse))
        return;
    // SetRecNo can come back to this window through the scroll event. The status bar is then
    // updated, while FChoosing makes FollowCursor return at once.
    FChoosing = true;
    try {
        table.SetRecNo(recNo);
    } catch (...) {
        // The flag must drop on failure too, or FollowCursor would ignore every later move of the
        // cursor.
        FChoosing = false;
        throw;
    }
    FChoosing = false;
}

bool TForm2::Working() const
{
    // The destructor sets the pointer to null once the run is deleted, so it is tested first.
    return LongRun1 != nullptr && LongRun1->Running();
}

void TForm2::TarvelDbf1AfterScroll(TDbfTable& dataSet)
{
    // During a run the event may come from the worker, which must not touch the status bar or the
    // grid.
    if (FBusy)
        return;
    ShowStatus(dataSet);
    FollowCursor();
}

void TForm2::FormDestroy()
{
    ClosedLayout();
    CloseStore();
}

// A sort does not count, because it hides no game. Filter text with Filtered off hides none
// either.
bool TForm2::ViewNarrowed() const
{
    const TDbfTable& table = TarvelDbf1.Table;
    return (table.Filtered && !table.Filter.empty()) || !DataSource1->Search().Empty();
}

QString TForm2::ViewStatusText()
{
    if (DataSource1->Table() == nullptr || !ViewNarrowed())
        return QString();
    TDbfTable& table = TarvelDbf1.Table;
    const bool filtered = table.Filtered && !table.Filter.empty();
    const bool searched = !DataSource1->Search().Empty();
    // Groups digits the same way whatever the system's locale: 12345 is shown as 12,345.
    const QLocale numbers(QLocale::English);
    const QString shown = numbers.toString(DataSource1->rowCount());
    const QString total = numbers.toString(table.LiveRecordCount());
    const QString filter = Shown(table.Filter);
    const QString words = Shown(DataSource1->Search().Text());
    // The texts go in through a single arg() call, which fills all the places in one pass. With
    // chained calls, a "%2" typed into the filter would itself be replaced by the next value.
    if (filtered && searched)
        return tr("过滤：%1，查找：%2 — 显示 %3 / %4 局").arg(filter, words, shown, total);
    if (filtered)
        return tr("过滤：%1 — 显示 %2 / %3 局").arg(filter, shown, total);
    return tr("查找：%1 — 显示 %2 / %3 局").arg(words, shown, total);
}

// Shares the viewport's width out in proportion to FColumnShares. With the initial shares, 585 in
// all, and a width of 570, the first column gets 570 * 120 / 585 = 116, rounded down. The first
// seven come to 478, and the last takes the remaining 92, so rounding leaves no gap at the right
// edge.
void TForm2::FitColumns()
{
    const int width = DBGrid1->viewport()->width();
    double total = 0;
    for (const double share : FColumnShares)
        total += share;
    if (width <= 0 || total <= 0)
        return;
    FFitting = true;
    QHeaderView* titles = DBGrid1->horizontalHeader();
    int used = 0;
    const int last = static_cast<int>(FColumnShares.size()) - 1;
    for (int k = 0; k <= last; ++k) {
        // No column falls below 20 pixels, so in a very narrow window the columns together can be
        // wider than the viewport.
        const int size =
            k == last ? std::max(20, width - used)
                      : std::max(20, static_cast<int>(width * FColumnShares[static_cast<std::size_t>(k)] / total));
        titles->resizeSection(k, size);
        used += size;
    }
    FFitting = false;
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: the event goes on to the base class, and the viewport still
    // handles it.
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QDialog::eventFilter(watched, event);
}
