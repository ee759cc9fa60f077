#include "librarywin/LibraryWindow.h"

#include "library/FieldText.h"
#include "library/GameSearch.h"
#include "librarywin/FilterDialog.h"
#include "librarywin/LibraryModel.h"
#include "librarywin/ToolPictures.h"
#include "record/Errors.h"
#include "ui/FormStyle.h"
#include "ui/LongRun.h"
#include "ui/Prompt.h"
#include "ui/WidgetText.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int ClientWidth = 570;
constexpr int ClientHeight = 368;
constexpr int ToolBarHeight = 30;
constexpr int ButtonSize = 25;

const QString LibraryFilter = QStringLiteral("棋谱数据库(*.dbf)|*.dbf|所有文件(*.*)|*.*");
const QString RecordFilter = QStringLiteral("棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*");

// The wait cursor over a long change of the list, taken down however the change ends.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// name, with ".dbf" appended unless its extension is ".dbf" in any case.
QString LibraryName(const QString& name)
{
    return WithExtension(name, QStringLiteral(".dbf"));
}

// name, with ".sgf" appended unless its extension is ".sgf" or ".mgt" in any case.
QString RecordName(const QString& name)
{
    return ExtensionOf(name).compare(QLatin1String(".mgt"), Qt::CaseInsensitive) == 0
               ? name
               : WithExtension(name, QStringLiteral(".sgf"));
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(Caption));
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
    layout->addWidget(client, 1);
    BuildStatusBar();
    layout->addWidget(StatusBar1);

    TarvelDbf1.OnAfterScroll = [this](TDbfTable& table) { TarvelDbf1AfterScroll(table); };
    TarvelDbf1.Table.OnConfirmOverwrite = [this](const std::string& question) {
        return Prompt().MessageBox(this, QString::fromUtf8(question), QStringLiteral("确认"), TPromptIcon::Question,
                                   TPromptButtons::YesNo)
               == IdYes;
    };
    HookTable();

    resize(ClientWidth, ClientHeight);
    ClosedLayout();
    setAcceptDrops(true);
    RestorePlace();
}

TForm2::~TForm2()
{
    RunReported([this] { FormDestroy(); });
}

void TForm2::BuildMenus()
{
    MainMenu1 = new QMenuBar(this);
    QMenu* file = MainMenu1->addMenu(QStringLiteral("文件[&F]"));
    N2 = Command(file, QStringLiteral("创建新的棋谱库"), &TForm2::N2Click);
    file->addSeparator();
    N9 = Command(file, QStringLiteral("打开棋谱库"), &TForm2::N9Click);
    N10 = Command(file, QStringLiteral("关闭棋谱库"), &TForm2::N10Click);
    file->addSeparator();
    QMenu* import = file->addMenu(QStringLiteral("导入数据"));
    N7 = Command(import, QStringLiteral("导入Tarvel棋谱库"), &TForm2::N7Click);
    SGFMGT1 = Command(import, QStringLiteral("导入SGF、MGT文件"), &TForm2::SGFMGT1Click);
    N4 = Command(import, QStringLiteral("导入其它棋谱库"), &TForm2::N4Click);
    QMenu* exportMenu = file->addMenu(QStringLiteral("导出数据"));
    SGFMGT2 = Command(exportMenu, QStringLiteral("导出SGF、MGT文件"), &TForm2::SGFMGT2Click);
    N17 = Command(exportMenu, QStringLiteral("导出Tarvel棋谱库"), &TForm2::N17Click);
    file->addSeparator();
    N6 = Command(file, QStringLiteral("返回"), &TForm2::N6Click);

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("编辑[&E]"));
    N12 = Command(edit, QStringLiteral("编辑记录"), &TForm2::SpeedButton3Click);

    QMenu* search = MainMenu1->addMenu(QStringLiteral("查找[&S]"));
    N19 = Command(search, QStringLiteral("模糊查找"), &TForm2::N19Click);
    search->addSeparator();
    N21 = Command(search, QStringLiteral("设置过滤条件"), &TForm2::N21Click);
    search->addSeparator();
    N30 = Command(search, QStringLiteral("按局面查找"), &TForm2::N30Click);

    PopupMenu1 = new QMenu(this);
    N13 = Command(PopupMenu1, QStringLiteral("修改"), &TForm2::SpeedButton3Click);
    PopupMenu1->addSeparator();
    N14 = Command(PopupMenu1, QStringLiteral("打开"), &TForm2::DBGrid1DblClick);
    N22 = Command(PopupMenu1, QStringLiteral("删除"), &TForm2::N22Click);
    PopupMenu1->addSeparator();
    N15 = Command(PopupMenu1, QStringLiteral("导出SGF、MGT文件"), &TForm2::N15Click);
}

QAction* TForm2::Command(QMenu* menu, const QString& caption, void (TForm2::*handler)())
{
    QAction* action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    return action;
}

QToolButton* TForm2::SpeedButton(QWidget* panel, int left, const QString& hint, const QPixmap& picture,
                                 void (TForm2::*handler)())
{
    auto* button = new QToolButton(panel);
    button->setGeometry(left, 0, ButtonSize, ButtonSize);
    button->setAutoRaise(true);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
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
    const int top = (ToolBarHeight - ButtonSize) / 2;

    Panel4 = new QWidget(Panel2);
    Panel4->setGeometry(4, top, 62, ButtonSize);
    SpeedButton4 =
        SpeedButton(Panel4, 3, QStringLiteral("创建新棋谱库"), ToolPicture(TToolPicture::Create), &TForm2::N2Click);
    SpeedButton1 =
        SpeedButton(Panel4, 32, QStringLiteral("打开棋谱库"), ToolPicture(TToolPicture::Open), &TForm2::N9Click);

    Panel3 = new QWidget(Panel2);
    Panel3->setGeometry(Panel4->geometry().right() + 1, top, 149, ButtonSize);
    SpeedButton2 =
        SpeedButton(Panel3, 6, QStringLiteral("关闭棋谱库"), ToolPicture(TToolPicture::Close), &TForm2::N10Click);
    SpeedButton3 = SpeedButton(Panel3, 34, QStringLiteral("导入SGF、MGT文件"), ToolPicture(TToolPicture::ImportFiles),
                               &TForm2::SGFMGT1Click);
    SpeedButton5 = SpeedButton(Panel3, 62, QStringLiteral("导入Tarvel棋谱库"), ToolPicture(TToolPicture::ImportLibrary),
                               &TForm2::N7Click);
    SpeedButton6 = SpeedButton(Panel3, 90, QStringLiteral("编辑记录"), ToolPicture(TToolPicture::Edit),
                               &TForm2::SpeedButton3Click);
    SpeedButton8 = SpeedButton(Panel3, 118, QStringLiteral("按局面查找"), ToolPicture(TToolPicture::PositionSearch),
                               &TForm2::N30Click);
    Panel3->setEnabled(false);

    SpeedButton7 = SpeedButton(Panel2, Panel3->geometry().right() + 7, QStringLiteral("返回"),
                               ToolPicture(TToolPicture::Back), &TForm2::N6Click);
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
    titles->setStretchLastSection(false);
    for (std::size_t k = 0; k < TLibraryModel::Columns.size(); ++k) {
        titles->resizeSection(static_cast<int>(k), TLibraryModel::Columns[k].Width);
        FColumnShares[k] = TLibraryModel::Columns[k].Width;
    }
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(false);
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { RunReported([&] { DBGrid1TitleClick(column); }); });
    // A column the user makes wider keeps its new share when the window is resized.
    connect(titles, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!FFitting && column >= 0 && column < static_cast<int>(FColumnShares.size()))
            FColumnShares[static_cast<std::size_t>(column)] = size;
    });
    DBGrid1->viewport()->installEventFilter(this);
    layout->addWidget(DBGrid1);

    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            RunReported([this] { DBGrid1DblClick(); });
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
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
    table.AfterPost = [this](TDbfTable& posted) {
        ForgetPositionSearch();
        FFollowing = true;
        DataSource1->NoteRowPosted();
        FFollowing = false;
        ShowStatus(posted);
        FollowCursor();
    };
    table.AfterDelete = [this](TDbfTable&) {
        ForgetPositionSearch();
        FFollowing = true;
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

bool TForm2::HasCurrentGame()
{
    // A row the filter hides (a game just imported or added under it) is not offered: the grid
    // marks no row then, and storing an edit of it would add a second copy.
    if (TarvelDbf1.Table.HasRow() && DataSource1->CurrentRow() >= 0)
        return true;
    const QString text = DataSource1->rowCount() == 0
                             ? QStringLiteral("没有选中的棋谱：当前的过滤条件下没有可显示的记录。")
                             : QStringLiteral("没有选中的棋谱：请先在列表中选中一个棋谱。");
    Prompt().MessageBox(this, text, QString::fromUtf8(Caption), TPromptIcon::Information, TPromptButtons::Ok);
    return false;
}

void TForm2::ShowLibrary(TDbfTable* table, const QString& name)
{
    DataSource1->SetTable(table);
    OpenLayout(name);
    LibraryOpened(name);
}

void TForm2::OpenLayout(const QString& fileName)
{
    Panel1->show();
    Panel3->setEnabled(true);
    Panel4->setEnabled(false);
    StatusPanels[2]->setText(fileName);
    ShowStatus(TarvelDbf1.Table);
    FollowCursor();
}

void TForm2::ClosedLayout()
{
    HidePositionResult();
    ForgetPositionSearch();
    Panel1->hide();
    Panel3->setEnabled(false);
    Panel4->setEnabled(true);
    for (QLabel* panel : StatusPanels)
        panel->clear();
}

void TForm2::CloseStore()
{
    FFollowing = true;
    DataSource1->SetTable(nullptr);
    FFollowing = false;
    TarvelDbf1.CloseLibrary();
}

void TForm2::ShowStatus(TDbfTable& table)
{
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

void TForm2::FollowCursor()
{
    // A row the user makes current keeps the selection the click is building (Ctrl, Shift).
    if (FBusy || FChoosing || DataSource1->Table() == nullptr)
        return;
    const int row = DataSource1->CurrentRow();
    QItemSelectionModel* selection = DBGrid1->selectionModel();
    const bool following = FFollowing;
    FFollowing = true;
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex at = DataSource1->index(row, 0);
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
    if (recNo == 0 || !table.Active()
        || (table.HasRow() && table.RecNo() == recNo && table.State() == TDataSetState::Browse))
        return;
    FChoosing = true;
    try {
        table.SetRecNo(recNo);
    } catch (...) {
        FChoosing = false;
        throw;
    }
    FChoosing = false;
}

void TForm2::TarvelDbf1AfterScroll(TDbfTable& dataSet)
{
    ShowStatus(dataSet);
    FollowCursor();
}

void TForm2::N2Click()
{
    if (!Panel4->isEnabled())
        return;
    const QString chosen = Prompt().SaveFileNameUnconfirmed(this, QStringLiteral("创建新棋谱库"), LibraryFilter);
    if (chosen.isEmpty())
        return;
    if (TarvelDbf1.IsOpen)
        CloseStore();
    const QString name = LibraryName(chosen);
    TDbfTable* table = TarvelDbf1.CreateLibrary(LocalName(name));
    ShowLibrary(table, name);
}

void TForm2::N9Click()
{
    if (!Panel4->isEnabled())
        return;
    const QString name = Prompt().OpenFileName(this, QStringLiteral("打开棋谱库"), LibraryFilter);
    if (name.isEmpty())
        return;
    TDbfTable* table = TarvelDbf1.OpenLibrary(LocalName(name));
    ShowLibrary(table, name);
}

void TForm2::N10Click()
{
    if (Panel1->isHidden())
        return;
    ClosedLayout();
    CloseStore();
}

void TForm2::FormDestroy()
{
    ClosedLayout();
    CloseStore();
}

void TForm2::SGFMGT1Click()
{
    if (!LibraryGuard())
        return;
    const QStringList names = Prompt().OpenFileNames(this, QStringLiteral("导入棋谱文件(*.sgf;*.mgt)"), RecordFilter);
    if (names.isEmpty())
        return;
    ImportFiles(names);
}

void TForm2::ImportFiles(const QStringList& names)
{
    if (!BeginImport())
        return;
    TLongRun run(this, QString::fromUtf8(Caption), QStringLiteral("正在导入棋谱文件..."),
                 static_cast<int>(names.size()), FBusy, [this] { FollowCursor(); });
    int done = 0;
    try {
        for (const QString& name : names) {
            const int before = TarvelDbf1.ImportCounts.Imported;
            TarvelDbf1.ImportFile(LocalName(name));
            NoteImported(before);
            TarvelDbf1.FlushWhenDue();
            if (!run.Step(++done))
                break;
        }
    } catch (...) {
        // The games before the failure are kept; the failure is the one to report.
        try {
            TarvelDbf1.Flush();
        } catch (...) {
        }
        throw;
    }
    TarvelDbf1.Flush();
    FollowCursor();
    ReportImport();
}

bool TForm2::BeginImport()
{
    // The games the library holds are read once, so that an import knows them.
    {
        TLongRun run(this, QString::fromUtf8(Caption), QStringLiteral("正在读取棋谱库中的棋谱..."),
                     TarvelDbf1.Table.RecordCount(), FBusy, [this] { FollowCursor(); });
        if (!TarvelDbf1.KnowGames([&](std::int32_t done, std::int32_t) { return run.Step(done); }))
            return false;
    }
    TarvelDbf1.SkipDuplicates = true;
    TarvelDbf1.ImportCounts = {};
    FHiddenImports = 0;
    return true;
}

void TForm2::NoteImported(int importedBefore)
{
    if (TarvelDbf1.ImportCounts.Imported > importedBefore && DataSource1->CurrentRow() < 0)
        ++FHiddenImports;
}

void TForm2::ReportImport()
{
    const QLocale numbers(QLocale::English);
    QString text = QStringLiteral("导入 %1 局，跳过重复 %2 局")
                       .arg(numbers.toString(TarvelDbf1.ImportCounts.Imported),
                            numbers.toString(TarvelDbf1.ImportCounts.Duplicates));
    if (TarvelDbf1.ImportCounts.OtherBoards > 0)
        text +=
            QStringLiteral("\n跳过不是19路棋盘的棋谱 %1 局").arg(numbers.toString(TarvelDbf1.ImportCounts.OtherBoards));
    if (TarvelDbf1.ImportCounts.TextsLost > 0)
        text += QStringLiteral("\n其中 %1 局含有GBK不能表示的文字，已换成“?”")
                    .arg(numbers.toString(TarvelDbf1.ImportCounts.TextsLost));
    if (FHiddenImports > 0)
        text += QStringLiteral("\n其中 %1 局已存入棋谱库，但当前的过滤条件或查找使它们不在列表中显示。")
                    .arg(numbers.toString(FHiddenImports));
    Prompt().MessageBox(this, text, QString::fromUtf8(Caption), TPromptIcon::Information, TPromptButtons::Ok);
}

void TForm2::N7Click()
{
    if (!LibraryGuard())
        return;
    const QString name = Prompt().OpenFileName(this, QStringLiteral("导入Tarvel棋谱库"), LibraryFilter);
    if (name.isEmpty())
        return;
    auto source = std::make_unique<TTarvelDbf>();
    if (source->OpenLibrary(LocalName(name)) == nullptr)
        throw TTarvelDbf::MissingFileError(LocalName(name));
    TDbfTable& from = source->Table;
    if (!BeginImport())
        return;
    TLongRun run(this, QString::fromUtf8(Caption), QStringLiteral("正在导入棋谱库..."),
                 static_cast<int>(from.VisibleRecNos().size()), FBusy, [this] { FollowCursor(); });
    TGoInOut record;
    int done = 0;
    for (from.First(); !from.Eof(); from.Next()) {
        record.Clear();
        source->ReadGame(record);
        record.LibraryStart = -1;
        const int before = TarvelDbf1.ImportCounts.Imported;
        TarvelDbf1.AddNewGame(record);
        NoteImported(before);
        TarvelDbf1.FlushWhenDue();
        if (!run.Step(++done))
            break;
    }
    TarvelDbf1.Flush();
    source->CloseLibrary();
    FollowCursor();
    ReportImport();
}

void TForm2::N4Click()
{
    Prompt().MessageBox(this,
                        QStringLiteral("目前还没有收集到其它比较流行的棋谱文件。") + QStringLiteral("\n\r\n\r")
                            + QStringLiteral("您如果有，可先将它EMail给我，我会尽快回复您！"),
                        QStringLiteral("导入其它棋谱文件"), TPromptIcon::None, TPromptButtons::Ok);
}

void TForm2::SGFMGT2Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    const std::vector<std::int32_t> rows = GamesToExport(QStringLiteral("导出SGF、MGT文件"), SelectedRecNos());
    if (rows.empty())
        return;
    const QString chosen =
        Prompt().SaveFileNameUnconfirmed(this, QStringLiteral("导出棋谱文件(*.sgf;*.mgt)"), RecordFilter);
    if (chosen.isEmpty())
        return;
    TellExported(ExportRecordFiles(rows, RecordName(chosen)));
}

void TForm2::N15Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    const std::vector<std::int32_t> rows = SelectedRecNos();
    const QString chosen =
        Prompt().SaveFileNameUnconfirmed(this, QStringLiteral("导出棋谱文件(*.sgf;*.mgt)"), RecordFilter);
    if (chosen.isEmpty())
        return;
    TellExported(ExportRecordFiles(rows, RecordName(chosen)));
}

int TForm2::ExportRecordFiles(const std::vector<std::int32_t>& rows, const QString& name)
{
    // One game keeps the name it was given; several are numbered before the extension.
    const QString extension = ExtensionOf(name);
    const QString stem = name.left(name.size() - extension.size());
    TLongRun run(this, QString::fromUtf8(Caption), QStringLiteral("正在导出棋谱文件..."), static_cast<int>(rows.size()),
                 FBusy, [this] { FollowCursor(); });
    TGoInOut record;
    int done = 0;
    for (const std::int32_t recNo : rows) {
        record.Clear();
        TarvelDbf1.ReadGameAt(recNo, record);
        const QString file = rows.size() == 1 ? name : stem + QLatin1Char('-') + QString::number(done + 1) + extension;
        record.SaveSgfFile(LocalName(file));
        if (!run.Step(++done))
            break;
    }
    return done;
}

std::vector<std::int32_t> TForm2::GamesToExport(const QString& caption, const std::vector<std::int32_t>& fallback)
{
    if (!ViewNarrowed())
        return fallback;
    const QLocale numbers(QLocale::English);
    const QString question =
        QStringLiteral(
            "列表中只显示了 %1 局棋谱（共 %2 局）。\n\n"
            "“是”：导出显示的 %1 局\n“否”：导出全部 %2 局")
            .arg(numbers.toString(DataSource1->rowCount()), numbers.toString(TarvelDbf1.Table.LiveRecordCount()));
    const int answer = Prompt().MessageBox(this, question, caption, TPromptIcon::Question, TPromptButtons::YesNoCancel);
    if (answer == IdYes)
        return DataSource1->ShownRecNos();
    if (answer == IdNo)
        return AllLiveRecNos();
    return {};
}

std::vector<std::int32_t> TForm2::AllLiveRecNos()
{
    TDbfTable& table = TarvelDbf1.Table;
    std::vector<std::int32_t> rows;
    for (std::int32_t recNo = 1; recNo <= table.RecordCount(); ++recNo)
        if (table.PeekLive(recNo))
            rows.push_back(recNo);
    return rows;
}

void TForm2::TellExported(int games)
{
    Prompt().MessageBox(this, QStringLiteral("已导出 %1 局棋谱。").arg(QLocale(QLocale::English).toString(games)),
                        QString::fromUtf8(Caption), TPromptIcon::Information, TPromptButtons::Ok);
}

void TForm2::N17Click()
{
    if (!RowGuard())
        return;
    const std::vector<std::int32_t> rows =
        GamesToExport(QStringLiteral("导出Tarvel棋谱库"), DataSource1->ShownRecNos());
    if (rows.empty() && ViewNarrowed())
        return;
    const QString chosen = Prompt().SaveFileNameUnconfirmed(this, QStringLiteral("导出Tarvel棋谱库"), LibraryFilter);
    if (chosen.isEmpty())
        return;
    auto target = std::make_unique<TTarvelDbf>();
    target->Table.OnConfirmOverwrite = TarvelDbf1.Table.OnConfirmOverwrite;
    target->CreateLibrary(LocalName(LibraryName(chosen)));
    if (target->Table.Created != 1)
        return;
    TLongRun run(this, QString::fromUtf8(Caption), QStringLiteral("正在导出棋谱库..."), static_cast<int>(rows.size()),
                 FBusy, [this] { FollowCursor(); });
    TGoInOut record;
    int done = 0;
    for (const std::int32_t recNo : rows) {
        record.Clear();
        TarvelDbf1.ReadGameAt(recNo, record);
        record.LibraryStart = -1;
        target->AddGame(record);
        target->FlushWhenDue();
        if (!run.Step(++done))
            break;
    }
    target->CloseLibrary();
    FollowCursor();
    TellExported(done);
}

void TForm2::SpeedButton3Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    TGoInOut record;
    TarvelDbf1.ReadGame(record);
    if (SgfEdit1 && SgfEdit1(record)) {
        TarvelDbf1.StoreGame(record);
        TarvelDbf1.Flush();
        TellIfHidden();
    }
}

void TForm2::DBGrid1DblClick()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    HandOverRecord->Clear();
    TarvelDbf1.ReadGame(*HandOverRecord);
    if (HandOverRecord->MoveCount > 0)
        *LibraryChoice = HandOverRecord->MoveCount;
    close();
}

void TForm2::N22Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    // Nothing in the window brings a deleted game back: ask first, once for all marked games.
    const std::vector<std::int32_t> rows = SelectedRecNos();
    TDbfTable& table = TarvelDbf1.Table;
    QString question;
    if (rows.size() == 1) {
        const auto name = [&](const char* field) {
            return Shown(Trimmed(table.PeekFieldText(rows[0], table.FieldIndex(field))));
        };
        question =
            QStringLiteral("确实要删除这局棋谱吗？") + name("BPLAYER") + QStringLiteral(" 对 ") + name("WPLAYER");
    } else {
        question = QStringLiteral("确实要删除这 %1 局棋谱吗？").arg(rows.size());
    }
    if (Prompt().MessageBox(this, question, QString::fromUtf8(Caption), TPromptIcon::Question, TPromptButtons::YesNo)
        != IdYes)
        return;
    TLongRun run(this, QString::fromUtf8(Caption), QStringLiteral("正在删除棋谱..."), static_cast<int>(rows.size()),
                 FBusy, [this] { FollowCursor(); });
    int done = 0;
    for (const std::int32_t recNo : rows) {
        table.SetRecNo(recNo);
        if (table.HasRow() && table.RecNo() == recNo)
            TarvelDbf1.DeleteGame();
        if (!run.Step(++done))
            break;
    }
}

std::vector<std::int32_t> TForm2::SelectedRecNos() const
{
    std::vector<int> gridRows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        gridRows.push_back(index.row());
    std::sort(gridRows.begin(), gridRows.end());
    std::vector<std::int32_t> rows;
    for (const int row : gridRows)
        if (const std::int32_t recNo = DataSource1->RecNoAt(row); recNo > 0)
            rows.push_back(recNo);
    const std::int32_t current = DataSource1->RecNoAt(DataSource1->CurrentRow());
    if (rows.empty() && current > 0)
        rows.push_back(current);
    return rows;
}

void TForm2::N19Click()
{
    if (!RowGuard())
        return;
    std::unique_ptr<TInputForm> own;
    TInputForm* form = SearchForm;
    if (form == nullptr) {
        own = std::make_unique<TInputForm>(this);
        form = own.get();
    }
    form->setWindowTitle(QStringLiteral("模糊查找"));
    form->Label1->setText(QStringLiteral("输入查找的词（用空格分开）："));
    form->SetText(DataSource1->Search().Text());
    form->OfferClear(!DataSource1->Search().Empty());
    if (Prompt().ShowModal(*form) != QDialog::Accepted)
        return;
    {
        const TWaitCursor wait;
        const QScopedValueRollback<bool> following(FFollowing, true);
        DataSource1->SetSearch(TGameSearch(form->InputText));
    }
    // The cursor goes to the first game found when the search hides the one it was on.
    if (DataSource1->CurrentRow() < 0 && DataSource1->rowCount() > 0)
        GridRowChosen(0);
    ShowStatus(TarvelDbf1.Table);
    FollowCursor();
}

void TForm2::DBGrid1TitleClick(int column)
{
    if (DataSource1->Table() == nullptr)
        return;
    const bool descending = DataSource1->SortColumn() == column && !DataSource1->SortDescending();
    {
        const TWaitCursor wait;
        const QScopedValueRollback<bool> following(FFollowing, true);
        DataSource1->SortBy(column, descending);
    }
    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The cursor stays on its game, wherever the sort put it.
    FollowCursor();
}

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
    QStringList what;
    if (table.Filtered && !table.Filter.empty())
        what << QStringLiteral("过滤：") + Shown(table.Filter);
    if (!DataSource1->Search().Empty())
        what << QStringLiteral("查找：") + Shown(DataSource1->Search().Text());
    const QLocale numbers(QLocale::English);
    return what.join(QStringLiteral("，")) + QStringLiteral(" — 显示 ") + numbers.toString(DataSource1->rowCount())
           + QStringLiteral(" / ") + numbers.toString(table.LiveRecordCount()) + QStringLiteral(" 局");
}

void TForm2::TellIfHidden()
{
    if (DataSource1->Table() == nullptr || !TarvelDbf1.Table.HasRow() || DataSource1->CurrentRow() >= 0)
        return;
    Prompt().MessageBox(this, QStringLiteral("棋谱已存入棋谱库，但当前的过滤条件或查找使它不在列表中显示。"),
                        QString::fromUtf8(Caption), TPromptIcon::Information, TPromptButtons::Ok);
}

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
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QDialog::eventFilter(watched, event);
}

void TForm2::N21Click()
{
    if (!RowGuard())
        return;
    TDbfTable& table = TarvelDbf1.Table;
    std::unique_ptr<TInputForm> own;
    TInputForm* form = InputForm;
    if (form == nullptr) {
        own = std::make_unique<TInputForm>(this);
        form = own.get();
    }
    form->SetText(table.Filter);
    form->OfferClear(table.Filtered && !table.Filter.empty());
    Prompt().ShowModal(*form);
    table.Filter = form->InputText;
    table.Filtered = true;
    FFollowing = true;
    DataSource1->NoteRowsChanged();
    FFollowing = false;
    table.Refresh();
}

void TForm2::StoreRecord(TGoInOut& record)
{
    StoreRecordInItsRow(record);
    // On the disk before the window says it is stored.
    TarvelDbf1.Flush();
}

void TForm2::StoreRecordInItsRow(TGoInOut& record)
{
    // The store finds the record's own row by its START, also when the filter hides it.
    if (record.LibraryStart == -1)
        TarvelDbf1.AddGame(record);
    else
        TarvelDbf1.StoreGame(record);
    TellIfHidden();
}

void TForm2::N6Click()
{
    close();
}
