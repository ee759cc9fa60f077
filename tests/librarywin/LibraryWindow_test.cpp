#include "librarywin/LibraryWindow.h"

#include "ChineseCollationCases.h"
#include "LibraryTestSupport.h"
#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/GameInfoDialog.h"
#include "app/MainWindow.h"
#include "library/PosixFile.h"
#include "librarywin/FilterDialog.h"
#include "librarywin/LibraryModel.h"
#include "librarywin/PositionResultModel.h"
#include "librarywin/PositionSearchDialog.h"
#include "librarywin/PositionSearchPanel.h"
#include "record/Gb18030.h"
#include "rules/GoManager.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Three games; the third has no game name and is listed under its event.
const char* const Game1 = "(;GN[应氏杯]PB[聂卫平]PW[曹薰铉]RE[B+R]PC[北京];B[pd];W[dd];B[pq])";
const char* const Game2 = "(;GN[名人战]PB[赵治勋]PW[小林光一]RE[W+R]PC[东京];B[dp];W[pp])";
const char* const Game3 = "(;EV[棋圣战]PB[Cho]PW[Kobayashi];B[qd])";

const QString NoGame = QStringLiteral("没有选中的棋谱：当前的过滤条件下没有可显示的记录。");

class LibraryWindowTest : public ::testing::Test {
protected:
    LibraryWindowTest() : FSavedSink(SetToneSink([](std::uint16_t, std::int32_t) {}))
    {
        Form.InputForm = &Input;
        Form.SearchForm = &SearchInput;
        Main.Form2 = &Form;
    }
    ~LibraryWindowTest() override { SetToneSink(FSavedSink); }

    QString PathOf(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }
    static std::string Local(const QString& name) { return QFile::encodeName(name).toStdString(); }
    static qint64 SizeOf(const QString& name) { return QFileInfo(name).exists() ? QFileInfo(name).size() : -1; }

    // Writes a game file whose texts are given in UTF-8 and stored as GBK.
    QString WriteSgf(const char* name, const char* utf8Text) const
    {
        const QString path = PathOf(name);
        std::ofstream(Local(path), std::ios::binary) << Gb18030::FromUtf8(utf8Text);
        return path;
    }

    void Create(const char* name)
    {
        Prompt.FileNames.push_back(PathOf(name));
        Form.SpeedButton4->click();
    }

    // Imports the files; the report at the end ("导入 N 局，跳过重复 K 局") is kept in ImportReport
    // and taken out of the messages.
    void Import(const QStringList& files)
    {
        Prompt.FileNames.push_back(files.join(QLatin1Char('\n')));
        const std::size_t before = Prompt.Messages.size();
        Form.SpeedButton3->click();
        WaitForWork();
        if (Prompt.Messages.size() > before && Prompt.Messages.back().Text.startsWith(QStringLiteral("导入 "))) {
            ImportReport = Prompt.Messages.back().Text;
            Prompt.Messages.pop_back();
        }
    }

    // A library games.dbf holding the three games, in order.
    void CreateThreeGames()
    {
        Create("games");
        Import({WriteSgf("g1.sgf", Game1), WriteSgf("g2.sgf", Game2), WriteSgf("g3.sgf", Game3)});
        ASSERT_EQ(3, Rows());
    }

    // Types text into the filter dialog and confirms it (or cancels).
    void Filter(const QString& typed, bool confirm = true)
    {
        Prompt.OnDialog = [typed, confirm, this](QDialog& dialog) {
            EXPECT_EQ(&Input, &dialog);
            ShownFilter = Input.Edit1->text();
            Input.Edit1->setText(typed);
            (confirm ? Input.Button1 : Input.Button2)->click();
            return dialog.result();
        };
        Form.N21->trigger();
        Prompt.OnDialog = nullptr;
    }

    // Types words into the search dialog and confirms them; clear presses "清  除" instead.
    void Search(const QString& typed, bool clear = false)
    {
        Prompt.OnDialog = [typed, clear, this](QDialog& dialog) {
            EXPECT_EQ(&SearchInput, &dialog);
            SearchInput.Edit1->setText(typed);
            (clear ? SearchInput.Button3 : SearchInput.Button1)->click();
            return dialog.result();
        };
        Form.N19->trigger();
        Prompt.OnDialog = nullptr;
    }

    void ClickTitle(int column)
    {
        QHeaderView* titles = Form.DBGrid1->horizontalHeader();
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                        titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    }

    // Lets the long run the window started (an import, an export, a search) end on its worker.
    void WaitForWork()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Form.Working(); }, 30000)) << "the run did not end";
    }

    int Rows() const { return Form.DataSource1->rowCount(); }
    QString Cell(int row, int column) const { return Form.DataSource1->index(row, column).data().toString(); }
    int GridRow() const { return Form.DBGrid1->selectionModel()->currentIndex().row(); }

    void ClickRow(int row)
    {
        const QRect cell = Form.DBGrid1->visualRect(Form.DataSource1->index(row, 0));
        QTest::mouseClick(Form.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::vector<QString> Errors() const
    {
        std::vector<QString> texts;
        for (const auto& message : Prompt.Messages)
            if (message.Icon == TPromptIcon::Error)
                texts.push_back(message.Text);
        return texts;
    }

    bool OpenLayout() const
    {
        return !Form.Panel1->isHidden() && Form.Panel3->isEnabled() && !Form.Panel4->isEnabled();
    }

    TScriptedPrompt Prompt;
    QTemporaryDir Dir;
    TForm1 Main;
    TInputForm Input;
    TInputForm SearchInput;
    TForm2 Form;
    QString ShownFilter;
    QString ImportReport;

private:
    TToneSink FSavedSink;
};

}  // namespace

// Each command of the main menu is offered exactly when its tool-bar button is; the commands
// without a button go with the open library's buttons ("导入其它棋谱库" only says that no other
// format is known, with or without a library).
TEST_F(LibraryWindowTest, MenuItemsAreEnabledExactlyWhenTheirButtonsAre)
{
    Form.show();
    const struct {
        QAction* Item;
        QToolButton* Button;  // nullptr: no button of its own, offered while a library is open
    } commands[] = {
        {Form.N2, Form.SpeedButton4},  {Form.N9, Form.SpeedButton1},
        {Form.N10, Form.SpeedButton2}, {Form.SGFMGT1, Form.SpeedButton3},
        {Form.N7, Form.SpeedButton5},  {Form.N12, Form.SpeedButton6},
        {Form.N30, Form.SpeedButton8}, {Form.N6, Form.SpeedButton7},
        {Form.SGFMGT2, nullptr},       {Form.N17, nullptr},
        {Form.N19, nullptr},           {Form.N21, nullptr},
    };
    const auto check = [&](bool open) {
        for (const auto& c : commands) {
            SCOPED_TRACE(c.Item->text().toStdString() + (open ? " open" : " closed"));
            const bool offered = c.Button != nullptr ? c.Button->isEnabled() : open;
            EXPECT_EQ(offered, c.Item->isEnabled());
        }
    };
    check(false);
    CreateThreeGames();
    check(true);
    Form.N10->trigger();
    check(false);
}

TEST_F(LibraryWindowTest, StartsClosedWithItsToolBarGridAndMenus)
{
    Form.layout()->activate();
    EXPECT_EQ(QStringLiteral("Tarvel棋谱库管理"), Form.windowTitle());
    EXPECT_TRUE(Form.Panel1->isHidden());
    EXPECT_FALSE(Form.Panel3->isEnabled());
    EXPECT_TRUE(Form.Panel4->isEnabled());
    EXPECT_TRUE(Form.SpeedButton7->isEnabled());

    const std::vector<std::pair<QToolButton*, const char*>> buttons = {
        {Form.SpeedButton4, "创建新棋谱库"},
        {Form.SpeedButton1, "打开棋谱库"},
        {Form.SpeedButton2, "关闭棋谱库"},
        {Form.SpeedButton3, "导入SGF、MGT文件"},
        {Form.SpeedButton5, "导入Tarvel棋谱库"},
        {Form.SpeedButton6, "编辑记录"},
        {Form.SpeedButton7, "返回"},
    };
    int left = -1;
    for (const auto& [button, hint] : buttons) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(QString::fromUtf8(hint), button->toolTip());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(QSize(25, 25), button->size());
        const int x = button->mapTo(Form.Panel2, QPoint(0, 0)).x();
        EXPECT_GT(x, left) << "left to right";
        left = x;
        EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry()));
    }

    const char* const titles[] = {"赛事", "执黑", "执白", "结果", "落子数", "路数", "日期", "地点"};
    ASSERT_EQ(8, Form.DataSource1->columnCount());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(QString::fromUtf8(titles[k]), Form.DataSource1->headerData(k, Qt::Horizontal).toString());
    EXPECT_EQ(QAbstractItemView::ExtendedSelection, Form.DBGrid1->selectionMode());
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, Form.DBGrid1->editTriggers());
    EXPECT_EQ(QAbstractItemView::SelectRows, Form.DBGrid1->selectionBehavior());

    // Menus as "text" per item, "-" for a separator and "text>" for a submenu followed by its items.
    auto items = [](QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                texts << QStringLiteral("-");
            } else if (action->menu() != nullptr) {
                texts << action->text() + QLatin1Char('>');
                for (QAction* inner : action->menu()->actions())
                    texts << inner->text();
            } else {
                texts << action->text();
            }
        }
        return texts.join(QLatin1Char('|'));
    };
    const QList<QAction*> menus = Form.MainMenu1->actions();
    ASSERT_EQ(3, menus.size());
    EXPECT_EQ(QStringLiteral("文件[&F]"), menus[0]->text());
    EXPECT_EQ(QStringLiteral(
                  "创建新的棋谱库|-|打开棋谱库|关闭棋谱库|-|导入数据>|导入Tarvel棋谱库|导入SGF、MGT文件|导入其它棋谱库|"
                  "导出数据>|导出SGF、MGT文件|导出Tarvel棋谱库|-|返回"),
              items(menus[0]->menu()));
    EXPECT_EQ(QStringLiteral("编辑[&E]"), menus[1]->text());
    EXPECT_EQ(QStringLiteral("编辑记录"), items(menus[1]->menu()));
    EXPECT_EQ(QStringLiteral("查找[&S]"), menus[2]->text());
    EXPECT_EQ(QStringLiteral("模糊查找|-|设置过滤条件|-|按局面查找"), items(menus[2]->menu()));
    EXPECT_EQ(QStringLiteral("修改|-|打开|删除|-|导出SGF、MGT文件"), items(Form.PopupMenu1));
}

TEST_F(LibraryWindowTest, CreatedLibraryNamesFollowTheExtensionRule)
{
    struct Case {
        const char* chosen;
        const char* table;
        const char* moves;
    };
    const Case cases[] = {
        {"games", "games.dbf", "games.Dat"},
        {"upper.DBF", "upper.DBF", "upper.Dat"},
        {"games.txt", "games.txt.dbf", "games.txt.Dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Create(c.chosen);
        EXPECT_EQ(QStringLiteral("创建新棋谱库"), Prompt.FileQuestions.back().Title);
        EXPECT_EQ(QStringLiteral("棋谱数据库(*.dbf)|*.dbf|所有文件(*.*)|*.*"), Prompt.FileQuestions.back().Filter);
        EXPECT_TRUE(Prompt.FileQuestions.back().Save);
        EXPECT_FALSE(Prompt.FileQuestions.back().ConfirmsOverwrite) << "the store asks, once";
        EXPECT_EQ(673, SizeOf(PathOf(c.table)));
        EXPECT_EQ(0, SizeOf(PathOf(c.moves)));
        EXPECT_TRUE(OpenLayout());
        EXPECT_TRUE(Form.TarvelDbf1.IsOpen);
        EXPECT_EQ(PathOf(c.table), Form.StatusText(2));

        // Create and open do nothing while a library is open.
        const std::size_t asked = Prompt.FileQuestions.size();
        Form.N2->trigger();
        Form.N9->trigger();
        EXPECT_EQ(asked, Prompt.FileQuestions.size());

        Form.SpeedButton2->click();
        EXPECT_TRUE(Form.Panel1->isHidden());
        EXPECT_FALSE(Form.Panel3->isEnabled());
        EXPECT_TRUE(Form.Panel4->isEnabled());
        EXPECT_EQ(QString(), Form.StatusText(2));
        EXPECT_FALSE(Form.TarvelDbf1.IsOpen);
    }
    EXPECT_TRUE(Prompt.Messages.empty());
}

TEST_F(LibraryWindowTest, DeclinedOverwriteAndMissingLibraryGiveAnEmptyOpenLayout)
{
    CreateThreeGames();
    Form.SpeedButton2->click();
    const qint64 tableSize = SizeOf(PathOf("games.dbf"));

    Prompt.Answers = {IdNo};
    Create("games");
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("文件 ") + PathOf("games.dbf") + QStringLiteral(" 已经存在。是否覆盖?"),
              Prompt.Messages[0].Text);
    EXPECT_EQ(TPromptButtons::YesNo, Prompt.Messages[0].Buttons);
    EXPECT_EQ(tableSize, SizeOf(PathOf("games.dbf")));
    EXPECT_EQ(2100, SizeOf(PathOf("games.Dat")));
    EXPECT_TRUE(OpenLayout());
    EXPECT_EQ(0, Rows());

    // The library commands do nothing until the library is closed.
    const std::size_t asked = Prompt.FileQuestions.size();
    Form.SpeedButton3->click();
    Form.SpeedButton5->click();
    Form.N17->trigger();
    Form.N21->trigger();
    EXPECT_EQ(asked, Prompt.FileQuestions.size());
    EXPECT_TRUE(Prompt.Dialogs.empty());
    Form.SpeedButton2->click();

    Prompt.FileNames = {PathOf("missing.dbf")};
    Form.SpeedButton1->click();
    EXPECT_EQ(QStringLiteral("打开棋谱库"), Prompt.FileQuestions.back().Title);
    EXPECT_TRUE(OpenLayout());
    EXPECT_EQ(PathOf("missing.dbf"), Form.StatusText(2));
    EXPECT_EQ(0, Rows());
    EXPECT_EQ(1u, Prompt.Messages.size()) << "no message for a missing library";

    // Overwriting when the user agrees gives an empty library.
    Form.SpeedButton2->click();
    Prompt.Answers = {IdYes};
    Create("games");
    EXPECT_EQ(673, SizeOf(PathOf("games.dbf")));
    EXPECT_EQ(0, SizeOf(PathOf("games.Dat")));
    EXPECT_EQ(0, Rows());
}

TEST_F(LibraryWindowTest, ImportedFilesAreListedAndTheGridRowIsTheCursor)
{
    CreateThreeGames();
    EXPECT_EQ(QStringLiteral("导入棋谱文件(*.sgf;*.mgt)"), Prompt.FileQuestions.back().Title);
    EXPECT_EQ(QStringLiteral("棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*"),
              Prompt.FileQuestions.back().Filter);
    const QStringList first = {QStringLiteral("应氏杯"),
                               QStringLiteral("聂卫平"),
                               QStringLiteral("曹薰铉"),
                               QStringLiteral("黑中盘胜"),
                               QStringLiteral("3"),
                               QStringLiteral("19"),
                               QString(),
                               QStringLiteral("北京")};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(first[k], Cell(0, k)) << "column " << k;
    EXPECT_EQ(QStringLiteral("白中盘胜"), Cell(1, 3));
    EXPECT_EQ(QStringLiteral("棋圣战"), Cell(2, 0)) << "listed under its event";
    EXPECT_EQ(QStringLiteral("1"), Cell(2, 4));

    // The cursor rests on the last game added, and the grid and the status bar show it.
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecNo());
    EXPECT_EQ(2, GridRow());
    EXPECT_EQ(QStringLiteral("3"), Form.StatusText(0));
    EXPECT_EQ(QStringLiteral("3"), Form.StatusText(1));

    ClickRow(0);
    EXPECT_EQ(1, Form.TarvelDbf1.Table.RecNo());
    EXPECT_EQ(QStringLiteral("1"), Form.StatusText(0));
    EXPECT_TRUE(Form.DBGrid1->selectionModel()->isRowSelected(0));

    Form.TarvelDbf1.Table.SetRecNo(2);
    EXPECT_EQ(1, GridRow());
    EXPECT_EQ(QStringLiteral("2"), Form.StatusText(0));

    // The pop-up menu acts on the row under the mouse.
    const QRect third = Form.DBGrid1->visualRect(Form.DataSource1->index(2, 1));
    QTest::mouseClick(Form.DBGrid1->viewport(), Qt::RightButton, {}, third.center());
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecNo());

    // A file that cannot be read stops the run: the files before it stay, the rest are not read.
    Import({WriteSgf("g4.sgf", "(;GN[新人王战]PB[古力]PW[常昊];B[aa])"), PathOf("missing.sgf"),
            WriteSgf("g5.sgf", Game2)});
    ASSERT_EQ(1u, Errors().size());
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("File not found"))
                || Errors()[0].contains(QStringLiteral("missing")))
        << Errors()[0].toStdString();
    EXPECT_EQ(4, Rows());
    EXPECT_EQ(4, Form.TarvelDbf1.Table.RecordCount());
    // The grid still shows the row the cursor stands on, so a row command acts on the row marked.
    EXPECT_EQ(4, Form.TarvelDbf1.Table.RecNo());
    EXPECT_EQ(3, GridRow());
    EXPECT_EQ(QStringLiteral("4"), Form.StatusText(0));
}

TEST_F(LibraryWindowTest, FilterWithAChineseCharacterAndTheRowGuard)
{
    CreateThreeGames();

    // 聂 is the GBK bytes C4 F4 in the row; its UTF-8 bytes would match nothing.
    Filter(QStringLiteral("聂"));
    EXPECT_EQ(QString(), ShownFilter);
    ASSERT_EQ(1, Rows());
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(0, 0));
    EXPECT_EQ(0, GridRow());
    EXPECT_EQ(Gb18030::FromUtf8("聂"), Form.TarvelDbf1.Table.Filter);

    // Cancel leaves the filter as it was; the dialog showed the filter in force.
    Filter(QStringLiteral("名人"), false);
    EXPECT_EQ(QStringLiteral("聂"), ShownFilter);
    EXPECT_EQ(1, Rows());

    // A filter that hides every row: the row commands find no game and say so; the filter still runs.
    Filter(QStringLiteral("围棋"));
    EXPECT_EQ(0, Rows());
    EXPECT_EQ(-1, GridRow());
    Prompt.Messages.clear();
    const std::size_t asked = Prompt.FileQuestions.size();
    Form.N14->trigger();
    Form.N22->trigger();
    Form.SGFMGT2->trigger();
    Form.SpeedButton6->click();
    ASSERT_EQ(4u, Prompt.Messages.size());
    for (const auto& message : Prompt.Messages)
        EXPECT_EQ(NoGame, message.Text);
    EXPECT_EQ(asked, Prompt.FileQuestions.size()) << "no export dialog";
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount());

    Filter(QString());
    EXPECT_EQ(3, Rows());

    // A game imported under a filter that hides it leaves the cursor on a row the grid does not
    // show: the row commands do not act on it (an edit would store a second copy of it).
    Filter(QStringLiteral("聂"));
    Import({WriteSgf("g4.sgf", "(;EV[棋圣战]PB[Cho]PW[Kobayashi];B[qd];W[dd])")});
    ASSERT_EQ(1, Rows());
    ASSERT_EQ(4, Form.TarvelDbf1.Table.RecNo());
    EXPECT_EQ(-1, GridRow());
    Prompt.Messages.clear();
    Form.SgfEdit1 = [](TGoInOut&) {
        ADD_FAILURE() << "a hidden row edited";
        return true;
    };
    Form.N14->trigger();
    Form.N22->trigger();
    Form.SGFMGT2->trigger();
    Form.SpeedButton6->click();
    EXPECT_EQ(4u, Prompt.Messages.size());
    EXPECT_EQ(asked + 1, Prompt.FileQuestions.size()) << "the import's dialog only";
    EXPECT_EQ(-1, Main.LibraryChoice);
    Filter(QString());
    EXPECT_EQ(4, Rows()) << "nothing deleted, nothing added";
    EXPECT_EQ(4, Form.TarvelDbf1.Table.RecordCount());

    // The filter stays set when the library is closed and applies to the next one opened.
    Filter(QStringLiteral("东京"));
    EXPECT_EQ(1, Rows());
    Form.SpeedButton2->click();
    Prompt.FileNames = {PathOf("games.dbf")};
    Form.SpeedButton1->click();
    ASSERT_EQ(1, Rows());
    EXPECT_EQ(QStringLiteral("名人战"), Cell(0, 0));
}

TEST_F(LibraryWindowTest, OpenedGameGoesOntoTheBoardAndIsStoredBackIntoItsRow)
{
    CreateThreeGames();
    Form.SpeedButton2->click();

    // The library window opens beside the main window, which stays usable.
    Main.Button13->click();
    ASSERT_TRUE(Form.isVisible());
    EXPECT_FALSE(Form.isModal());
    EXPECT_TRUE(Prompt.Dialogs.empty());
    ASSERT_TRUE(Main.Go1->PlayAt(9, 9)) << "the board takes moves while the library is open";
    Main.Button9->click();
    Prompt.FileNames = {PathOf("games.dbf")};
    Form.SpeedButton1->click();
    EXPECT_TRUE(Main.Button18->isEnabled()) << "存入棋谱库 follows the library at once";
    ClickRow(1);
    const QPoint at = Form.DBGrid1->visualRect(Form.DataSource1->index(1, 2)).center();
    QTest::mouseClick(Form.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    Prompt.Answers = {IdNo};  // the move played and taken back changed the game
    QTest::mouseDClick(Form.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(2, Main.LibraryChoice);
    TGoInOut& board = Main.Go1->Game.Record;
    EXPECT_EQ(2, board.MoveCount);
    EXPECT_EQ(Gb18030::FromUtf8("赵治勋"), board.PlayerBlack);
    EXPECT_EQ(2, board.LibraryStart);
    EXPECT_FALSE(board.Modified);
    EXPECT_TRUE(Main.CurrentFileName.isEmpty());
    EXPECT_EQ(QStringLiteral("名人战 [白中盘胜]  于东京"), Main.windowTitle());
    EXPECT_TRUE(Main.Button18->isEnabled());

    // Stored back twice: its own row and block are rewritten, nothing is added.
    for (int more = 1; more <= 2; ++more) {
        SCOPED_TRACE(more);
        ASSERT_TRUE(Main.Go1->PlayAt(10, 10 + more));
        Main.Button18->click();
        EXPECT_FALSE(board.Modified);
        EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount());
        EXPECT_EQ(QString::number(2 + more), Cell(1, 4));
        EXPECT_EQ(2100, SizeOf(PathOf("games.Dat")));
    }

    // A new game is added once, then rewritten.
    Prompt.OnDialog = [](QDialog&) { return int(QDialog::Accepted); };
    Main.Button3->click();
    Prompt.OnDialog = nullptr;
    ASSERT_TRUE(Main.Go1->PlayAt(3, 3));
    Main.Button18->click();
    EXPECT_EQ(4, Form.TarvelDbf1.Table.RecordCount());
    ASSERT_TRUE(Main.Go1->PlayAt(15, 15));
    Main.Button18->click();
    EXPECT_EQ(4, Form.TarvelDbf1.Table.RecordCount());
    EXPECT_EQ(4, Rows());
    EXPECT_EQ(QStringLiteral("2"), Cell(3, 4));
    EXPECT_EQ(2800, SizeOf(PathOf("games.Dat")));
    EXPECT_TRUE(Errors().empty());
}

namespace {

// Writes and flushes of the library files, in order, as (file name, flushed).
struct TFileEventLog : TFileJournal {
    std::vector<std::pair<std::string, bool>> Events;
    TFileEventLog() { TPosixFile::Journal = this; }
    ~TFileEventLog() override { TPosixFile::Journal = nullptr; }
    void Wrote(const std::string& file, std::int64_t, const void*, std::size_t) override
    {
        Events.push_back({file, false});
    }
    void Truncated(const std::string& file, std::int64_t) override { Events.push_back({file, false}); }
    void Flushed(const std::string& file) override { Events.push_back({file, true}); }
};

}  // namespace

TEST_F(LibraryWindowTest, AGameStoredFromTheMainWindowIsOnTheDiskWhenTheStoreReturns)
{
    CreateThreeGames();
    const std::string table = PathOf("games.dbf").toStdString();
    const std::string moves = PathOf("games.Dat").toStdString();
    for (const bool added : {true, false}) {
        SCOPED_TRACE(added ? "a new game" : "the same game stored again");
        TFileEventLog log;
        ASSERT_TRUE(Main.Go1->PlayAt(3, added ? 3 : 4));
        Form.StoreRecord(Main.Go1->Game.Record);  // what "存入棋谱库" does
        EXPECT_EQ(4, Form.TarvelDbf1.Table.RecordCount());
        // Each file's last event is a flush, the move file's before the table's.
        std::map<std::string, std::size_t> lastWrite, lastFlush;
        for (std::size_t k = 0; k < log.Events.size(); ++k)
            (log.Events[k].second ? lastFlush : lastWrite)[log.Events[k].first] = k + 1;
        for (const std::string& file : {table, moves}) {
            SCOPED_TRACE(file);
            ASSERT_GT(lastWrite[file], 0u);
            EXPECT_GT(lastFlush[file], lastWrite[file]);
        }
        EXPECT_LT(lastFlush[moves], lastFlush[table]);
    }
}

TEST_F(LibraryWindowTest, GameStoredBackWhileTheFilterHidesItsRowKeepsItsRow)
{
    CreateThreeGames();
    Main.Button13->click();
    ClickRow(1);
    Form.N14->trigger();
    ASSERT_EQ(2, Main.Go1->Game.Record.MoveCount);

    Filter(QStringLiteral("聂"));
    ASSERT_EQ(1, Rows());
    ASSERT_TRUE(Main.Go1->PlayAt(10, 10));
    Main.Button18->click();
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount()) << "no second copy";
    EXPECT_EQ(2100, SizeOf(PathOf("games.Dat")));
    ASSERT_EQ(1, Rows()) << "the filter stays";
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(0, 0));
    Filter(QString());
    EXPECT_EQ(QStringLiteral("3"), Cell(1, 4));
}

TEST_F(LibraryWindowTest, GameWithoutMovesClosesTheWindowAndLeavesTheBoard)
{
    Create("games");
    Import({WriteSgf("empty.sgf", "(;GN[空])")});
    ASSERT_TRUE(Main.Go1->PlayAt(3, 3));
    Main.Button13->click();
    Form.N14->trigger();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(-1, Main.LibraryChoice);
    EXPECT_EQ(1, Main.Go1->Game.Record.MoveCount);
    EXPECT_TRUE(Prompt.Messages.empty()) << "no question about the changed game";
}

TEST_F(LibraryWindowTest, ARowThatIsNotANumberIsReportedAndTheWindowStays)
{
    CreateThreeGames();
    TDbfTable& table = Form.TarvelDbf1.Table;
    table.SetRecNo(1);
    table.Edit();
    table.SetFieldText("COUNT", "x");
    table.Post();

    Main.Button13->click();
    ClickRow(0);
    Form.N14->trigger();
    EXPECT_TRUE(Form.isVisible());
    Form.SpeedButton7->click();
    ASSERT_EQ(1u, Errors().size());
    EXPECT_EQ(QStringLiteral("'x' is not a valid integer value"), Errors()[0]);
    EXPECT_EQ(-1, Main.LibraryChoice);
    EXPECT_EQ(0, Main.Go1->Game.Record.MoveCount);
}

TEST_F(LibraryWindowTest, ExportGameAndLibrary)
{
    CreateThreeGames();
    ClickRow(1);
    struct Case {
        const char* chosen;
        const char* written;
    };
    for (const Case c : {Case{"a.mgt", "a.mgt"}, Case{"a", "a.sgf"}, Case{"b.SGF", "b.SGF"}}) {
        SCOPED_TRACE(c.chosen);
        Prompt.FileNames = {PathOf(c.chosen)};
        Form.N15->trigger();
        WaitForWork();
        EXPECT_EQ(QStringLiteral("导出棋谱文件(*.sgf;*.mgt)"), Prompt.FileQuestions.back().Title);
        EXPECT_FALSE(Prompt.FileQuestions.back().ConfirmsOverwrite) << "an existing file is replaced";
        TGoInOut written;
        ASSERT_EQ(2, written.LoadSgfFile(Local(PathOf(c.written))));
        EXPECT_EQ(Gb18030::FromUtf8("名人战"), written.GameName);
        QFile file(PathOf(c.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("(;")) << "SGF text";
    }

    // With a filter on, the user chooses the shown games; the cursor stays on its game.
    Filter(QStringLiteral("中盘胜"));
    ASSERT_EQ(2, Rows());
    ClickRow(1);
    Prompt.Messages.clear();
    Prompt.Answers = {IdYes};
    Prompt.FileNames = {PathOf("part")};
    Form.N17->trigger();
    WaitForWork();
    EXPECT_EQ(QStringLiteral("导出Tarvel棋谱库"), Prompt.FileQuestions.back().Title);
    EXPECT_FALSE(Prompt.FileQuestions.back().ConfirmsOverwrite);
    ASSERT_EQ(2u, Prompt.Messages.size());
    EXPECT_EQ(TPromptButtons::YesNoCancel, Prompt.Messages[0].Buttons);
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("导出显示的 2 局")));
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("导出全部 3 局")));
    EXPECT_EQ(QStringLiteral("已导出 2 局棋谱。"), Prompt.Messages[1].Text);
    EXPECT_EQ(2, Form.TarvelDbf1.Table.RecNo());
    TTarvelDbf part;
    ASSERT_NE(nullptr, part.OpenLibrary(Local(PathOf("part.dbf"))));
    EXPECT_EQ(2, part.Table.RecordCount());
    TGoInOut game;
    part.Table.SetRecNo(2);
    part.ReadGame(game);
    EXPECT_EQ(Gb18030::FromUtf8("名人战"), game.GameName);
    EXPECT_EQ(2, game.MoveCount);
    EXPECT_EQ(2, game.LibraryStart) << "blocks of its own";
    part.CloseLibrary();

    // Exporting over the open library itself is refused and loses nothing.
    Prompt.Answers = {IdYes, IdYes};
    Prompt.FileNames = {PathOf("games.dbf")};
    Form.N17->trigger();
    WaitForWork();
    EXPECT_EQ(1u, Errors().size());
    Filter(QString());
    EXPECT_EQ(3, Rows());
    EXPECT_EQ(2100, SizeOf(PathOf("games.Dat")));
}

TEST_F(LibraryWindowTest, ImportLibraryCopiesEachLiveRowOnce)
{
    CreateThreeGames();
    ClickRow(1);
    Form.N22->trigger();
    ASSERT_EQ(1u, Prompt.Messages.size()) << "deleting asks first";
    EXPECT_EQ(QStringLiteral("确实要删除这局棋谱吗？赵治勋 对 小林光一"), Prompt.Messages[0].Text);
    EXPECT_EQ(3, Rows()) << "not answered Yes";
    Prompt.Answers = {IdYes};
    Form.N22->trigger();
    EXPECT_EQ(2, Rows());
    EXPECT_EQ(QStringLiteral("棋圣战"), Cell(1, 0));
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount());
    EXPECT_EQ(QStringLiteral("3"), Form.StatusText(1));
    EXPECT_EQ(2100, SizeOf(PathOf("games.Dat"))) << "the deleted row's block stays";
    Form.SpeedButton2->click();

    Create("copy");
    Import({WriteSgf("own.sgf", Game2)});
    Prompt.FileNames = {PathOf("games.dbf")};
    Form.SpeedButton5->click();
    WaitForWork();
    EXPECT_EQ(QStringLiteral("导入Tarvel棋谱库"), Prompt.FileQuestions.back().Title);
    ASSERT_EQ(3, Rows());
    EXPECT_EQ(QStringLiteral("名人战"), Cell(0, 0));
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(1, 0));
    EXPECT_EQ(QStringLiteral("棋圣战"), Cell(2, 0));
    EXPECT_EQ(2100, SizeOf(PathOf("copy.Dat")));
    ClickRow(2);
    Form.TarvelDbf1.ReadGame(Main.HandOverRecord);
    EXPECT_EQ(1, Main.HandOverRecord.MoveCount);
    EXPECT_EQ(3, Main.HandOverRecord.LibraryStart);

    // A library that cannot be opened is named with the file it lacks.
    Prompt.FileNames = {PathOf("nothing.dbf")};
    Form.SpeedButton5->click();
    std::filesystem::copy_file(PathOf("games.dbf").toStdString(), PathOf("nomoves.dbf").toStdString());
    Prompt.FileNames = {PathOf("nomoves.dbf")};
    Form.SpeedButton5->click();
    ASSERT_EQ(2u, Errors().size());
    EXPECT_TRUE(Errors()[0].contains(PathOf("nothing.dbf") + QStringLiteral("\": the file does not exist")))
        << Errors()[0].toStdString();
    EXPECT_TRUE(Errors()[1].contains(QStringLiteral("move file \"") + PathOf("nomoves.Dat") + "\""))
        << Errors()[1].toStdString();
    EXPECT_EQ(3, Rows());
}

TEST_F(LibraryWindowTest, EditRewritesTheRowWhenConfirmed)
{
    CreateThreeGames();
    ClickRow(0);
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Form.SgfEdit1 = [confirm](TGoInOut& record) {
            EXPECT_EQ(3, record.MoveCount);
            record.PlayerBlack = Gb18030::FromUtf8("改名");
            return confirm;
        };
        Form.SpeedButton6->click();
        EXPECT_EQ(confirm ? QStringLiteral("改名") : QStringLiteral("聂卫平"), Cell(0, 1));
        EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount());
        EXPECT_EQ(2100, SizeOf(PathOf("games.Dat")));
    }
}

TEST_F(LibraryWindowTest, EditFromTheMainWindowUsesTheGameInformationDialog)
{
    CreateThreeGames();
    Prompt.OnDialog = [this](QDialog& dialog) {
        if (auto* info = qobject_cast<TEditSgfInfo*>(&dialog)) {
            EXPECT_EQ(QStringLiteral("聂卫平"), info->EditBlackPalyer->text());
            info->EditBlackPalyer->setText(QStringLiteral("古力"));
            info->Button1->click();
        }
        return dialog.result();
    };
    Main.Button13->click();
    ClickRow(0);
    Form.SpeedButton6->click();
    Form.SpeedButton7->click();
    Prompt.OnDialog = nullptr;
    ASSERT_EQ(1u, Prompt.Dialogs.size()) << "the information dialog";
    EXPECT_EQ(QStringLiteral("古力"), Cell(0, 1));
    EXPECT_EQ(-1, Main.LibraryChoice);
    EXPECT_EQ(0, Main.Go1->Game.Record.MoveCount);
}

TEST_F(LibraryWindowTest, OtherLibrariesMessage)
{
    Form.N4->trigger();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("导入其它棋谱文件"), Prompt.Messages[0].Caption);
    EXPECT_EQ(
        QStringLiteral("目前还没有收集到其它比较流行的棋谱文件。\n\r\n\r您如果有，可先将它EMail给我，我会尽快回复您！"),
        Prompt.Messages[0].Text);
    EXPECT_EQ(TPromptButtons::Ok, Prompt.Messages[0].Buttons);
}

TEST(FilterDialog, SharesItsTextWithTheCaller)
{
    TScriptedPrompt prompt;
    TInputForm form;
    EXPECT_EQ(QStringLiteral("输入信息"), form.windowTitle());
    EXPECT_EQ(QSize(358, 96), form.size());
    EXPECT_EQ(QStringLiteral("输入过滤字串："), form.Label1->text());
    EXPECT_TRUE(form.Button1->isDefault());
    form.SetText(Gb18030::FromUtf8("旧"));
    EXPECT_EQ(QStringLiteral("旧"), form.Edit1->text());

    form.Edit1->setText(QStringLiteral("新"));
    form.Button2->click();
    EXPECT_EQ(Gb18030::FromUtf8("旧"), form.InputText);

    prompt.OnDialog = [&form](QDialog&) {
        form.Edit1->setText(QStringLiteral("新"));
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        return form.result();
    };
    EXPECT_EQ(QDialog::Accepted, prompt.ShowModal(form));
    EXPECT_EQ(Gb18030::FromUtf8("新"), form.InputText);

    // Shown again after a button had the focus: typing replaces the text in the box.
    prompt.OnDialog = [&form](QDialog&) {
        form.Button2->setFocus();
        form.Button2->click();
        return form.result();
    };
    prompt.ShowModal(form);
    form.SetText(Gb18030::FromUtf8("旧"));
    prompt.OnDialog = [&form](QDialog&) {
        EXPECT_EQ(form.Edit1, form.focusWidget());
        QTest::keyClicks(form.focusWidget(), QStringLiteral("x"));
        form.Button1->click();
        return form.result();
    };
    prompt.ShowModal(form);
    EXPECT_EQ("x", form.InputText);
}

// The position search from the main window: the board's position, the answer in place of the grid,
// the continuations on the board, a game opened at its match move, a region drawn on the board.
TEST_F(LibraryWindowTest, PositionSearchFindsTheBoardsPositionAndOpensAGameAtItsMatchMove)
{
    CreateThreeGames();
    ASSERT_TRUE(Main.Go1->PlayAt(15, 3));
    // Game 1 opens at pd and white answers at dd; game 2 is the same turned half round (dp, pp).
    auto search = [this](TPositionSearchDialog::TChoice choice, const std::function<void()>& then) {
        Prompt.OnDialog = [choice](QDialog& dialog) {
            auto* question = qobject_cast<TPositionSearchDialog*>(&dialog);
            EXPECT_NE(nullptr, question);
            if (question == nullptr)
                return int(QDialog::Rejected);
            question->Regions[choice]->setChecked(true);
            return int(QDialog::Accepted);
        };
        Main.Button13->click();
        Form.N30->trigger();
        WaitForWork();
        Prompt.OnDialog = nullptr;
        if (then)
            then();
    };
    search(TPositionSearchDialog::Whole, [this] {
        ASSERT_TRUE(Form.PositionPanel->isVisible());
        EXPECT_TRUE(Form.Panel1->isHidden());
        const TPositionResultModel& games = *Form.PositionPanel->GamesModel;
        ASSERT_EQ(2, games.rowCount());
        EXPECT_EQ(QStringLiteral("应氏杯"), games.index(0, 0).data().toString());
        EXPECT_EQ(QStringLiteral("名人战"), games.index(1, 0).data().toString());
        EXPECT_EQ(1, games.index(1, TPositionResultModel::MatchMoveColumn).data().toInt());
        EXPECT_EQ(QStringLiteral("局面查找：2 局"), Form.PositionStatus->text());
        const QTableWidget& next = *Form.PositionPanel->Continuations;
        ASSERT_EQ(1, next.rowCount());
        EXPECT_EQ(QStringLiteral("A"), next.item(0, 0)->text());
        EXPECT_EQ(QStringLiteral("2"), next.item(0, 1)->text());
        EXPECT_EQ(QStringLiteral("1"), next.item(0, 2)->text()) << "black won game 1 only";
        EXPECT_EQ(QStringLiteral("1"), next.item(0, 3)->text());
        ASSERT_NE(nullptr, Main.Overlay1);
        ASSERT_EQ(1u, Main.Overlay1->Labels().size());
        EXPECT_EQ(3, Main.Overlay1->Labels()[0].Col);
        EXPECT_EQ(3, Main.Overlay1->Labels()[0].Row);
        EXPECT_EQ(QStringLiteral("A"), Main.Overlay1->Labels()[0].Text);
        Prompt.Answers.push_back(IdNo);  // the game on the board is not saved
        const QRect cell = Form.PositionPanel->Games->visualRect(games.index(1, 0));
        QTest::mouseClick(Form.PositionPanel->Games->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(Form.PositionPanel->Games->viewport(), Qt::LeftButton, {}, cell.center());
    });
    // Game 2 is on the board, in review at its first move; the labels went with the old position.
    EXPECT_EQ(Gb18030::FromUtf8("赵治勋"), Main.Go1->Game.Record.PlayerBlack);
    EXPECT_EQ(psReviewing, Main.Go1->Game.Status);
    EXPECT_EQ(1, Main.Go1->Game.Record.MoveCount);
    EXPECT_TRUE(Main.Overlay1->Labels().empty());

    // A rectangle drawn with the right button over the empty top right corner: every game held
    // it at its start.
    search(TPositionSearchDialog::DrawOnBoard, nullptr);
    ASSERT_TRUE(Main.Overlay1->Armed());
    EXPECT_FALSE(Form.isVisible());
    const auto pixel = [](int col, int row) {
        return QPoint(TGoPlay::BoardOrigin + col * TGoPlay::CellSize + 10,
                      TGoPlay::BoardOrigin + row * TGoPlay::CellSize + 10);
    };
    // The search starts once the window is shown again, and runs on the worker.
    QSignalSpy ended(Form.LongRun1, &TLongRun::Finished);
    QTest::mousePress(Main.Overlay1, Qt::RightButton, {}, pixel(18, 8));
    QTest::mouseMove(Main.Overlay1, pixel(12, 3));
    QTest::mouseRelease(Main.Overlay1, Qt::RightButton, {}, pixel(10, 0));
    EXPECT_TRUE(Form.isVisible());
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_TRUE(Form.PositionPanel->isVisible());
    EXPECT_EQ(3, Form.PositionPanel->GamesModel->rowCount());
    EXPECT_EQ(0, Form.PositionPanel->GamesModel->index(2, TPositionResultModel::MatchMoveColumn).data().toInt());
    EXPECT_FALSE(Main.Overlay1->Armed());
    Form.SpeedButton7->click();

    // Esc gives the rectangle up.
    search(TPositionSearchDialog::DrawOnBoard, nullptr);
    ASSERT_TRUE(Main.Overlay1->Armed());
    QTest::keyClick(Main.Overlay1, Qt::Key_Escape);
    EXPECT_FALSE(Main.Overlay1->Armed());
    EXPECT_EQ(QString(), Main.StatusText(1));
}

TEST_F(LibraryWindowTest, TitleClicksSortTheListAndTheCursorKeepsItsGame)
{
    CreateThreeGames();
    Form.show();
    const std::vector<std::uint8_t> before = FileBytes(Local(PathOf("games.dbf")));
    ClickRow(1);  // 名人战
    ASSERT_EQ(2, Form.TarvelDbf1.Table.RecNo());

    // The columns share the grid's width; at the window's own size a player's six characters fit.
    QHeaderView* titles = Form.DBGrid1->horizontalHeader();
    auto widths = [&] {
        int sum = 0;
        for (int k = 0; k < titles->count(); ++k)
            sum += titles->sectionSize(k);
        return sum;
    };
    EXPECT_EQ(Form.DBGrid1->viewport()->width(), widths());
    const int sixCharacters = Form.DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("聂卫平聂卫平"));
    EXPECT_GT(titles->sectionSize(1), sixCharacters);
    EXPECT_GT(titles->sectionSize(2), sixCharacters);
    Form.resize(Form.width() + 200, Form.height());
    QApplication::processEvents();
    EXPECT_EQ(Form.DBGrid1->viewport()->width(), widths());

    // 名人战 (ming), 棋圣战 (qi), 应氏杯 (ying): pinyin order; again: the other way round.
    ClickTitle(0);
    EXPECT_EQ(QStringLiteral("名人战"), Cell(0, 0));
    EXPECT_EQ(QStringLiteral("棋圣战"), Cell(1, 0));
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(2, 0));
    EXPECT_EQ(0, GridRow());
    EXPECT_EQ(0, Form.DBGrid1->horizontalHeader()->sortIndicatorSection());
    EXPECT_EQ(Qt::AscendingOrder, Form.DBGrid1->horizontalHeader()->sortIndicatorOrder());
    ClickTitle(0);
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(0, 0));
    EXPECT_EQ(QStringLiteral("名人战"), Cell(2, 0));
    EXPECT_EQ(2, GridRow()) << "the cursor stays on its game";
    EXPECT_EQ(Qt::DescendingOrder, Form.DBGrid1->horizontalHeader()->sortIndicatorOrder());
    EXPECT_EQ(2, Form.TarvelDbf1.Table.RecNo());

    EXPECT_EQ(before, FileBytes(Local(PathOf("games.dbf")))) << "sorting changes nothing on disk";

    // A game imported into the sorted list takes its place in the order.
    Import({WriteSgf("g4.sgf", "(;GN[天元战]PB[古力]PW[常昊];B[aa])")});
    ASSERT_EQ(4, Rows());
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(0, 0));
    EXPECT_EQ(QStringLiteral("天元战"), Cell(1, 0)) << "ying, tian, qi, ming";
    EXPECT_EQ(QStringLiteral("名人战"), Cell(3, 0));
    EXPECT_EQ(1, GridRow()) << "the cursor on the game imported";
    ClickRow(3);
    EXPECT_EQ(2, Form.TarvelDbf1.Table.RecNo());
    Prompt.Answers = {IdYes};
    Form.N22->trigger();
    Form.TarvelDbf1.Table.SetRecNo(1);
    EXPECT_EQ(0, GridRow()) << "应氏杯";
    ASSERT_EQ(3, Rows());

    // Choosing a row of the sorted list moves the cursor to that game; the file keeps its order.
    ClickRow(1);
    EXPECT_EQ(4, Form.TarvelDbf1.Table.RecNo());
}

// The grid's sort and tarvel-tool's "lib list --sort" order the same table of cases alike.
TEST(LibraryModelSort, SortsTheSharedCollationCasesAsTheToolDoes)
{
    QTemporaryDir dir;
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(QFile::encodeName(dir.filePath(QStringLiteral("games.dbf"))).toStdString()));
    const std::vector<std::string> players = ChineseCollationTextsShuffled();
    for (const std::string& player : players) {
        TGoInOut game;
        game.PlayerBlack = Gb18030::FromUtf8(player);
        game.AddMove(0, 0);
        store.AddGame(game);
    }
    TLibraryModel model;
    model.SetTable(&store.Table);
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        model.SortBy(1, descending);
        ASSERT_EQ(static_cast<int>(players.size()), model.rowCount());
        std::vector<int> groups;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString player = model.index(row, 1).data().toString();
            groups.push_back(ChineseCollationGroupOf(player.toStdString()));
            EXPECT_GE(groups.back(), 0) << player.toStdString();
        }
        if (descending)
            std::reverse(groups.begin(), groups.end());
        EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
    }
    model.SetTable(nullptr);
}

// While a worker has the table, the model draws the rows it kept and reads nothing of the table:
// not even a row written meanwhile, which it shows once it is thawed.
TEST(LibraryModelFreeze, DrawsTheRowsItKeptAndReadsTheTableAgainWhenThawed)
{
    QTemporaryDir dir;
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(QFile::encodeName(dir.filePath(QStringLiteral("games.dbf"))).toStdString()));
    auto add = [&](int i) {
        TGoInOut game;
        game.GameName = "g" + std::to_string(i);
        game.AddMove(0, 0);
        store.AddGame(game);
    };
    for (int i = 0; i < 50; ++i)
        add(i);
    TLibraryModel model;
    model.SetTable(&store.Table);
    model.Freeze(5, 9);
    EXPECT_EQ(QStringLiteral("g5"), model.index(5, 0).data().toString());
    EXPECT_EQ(QStringLiteral("g9"), model.index(9, 0).data().toString());
    EXPECT_EQ(QString(), model.index(10, 0).data().toString()) << "a row not kept is not read";
    EXPECT_EQ(0, model.RecNoAt(5));
    add(50);
    model.NoteRowPosted();
    EXPECT_EQ(50, model.rowCount()) << "the notice waits for the thaw";
    model.Thaw();
    EXPECT_EQ(51, model.rowCount());
    EXPECT_EQ(QStringLiteral("g10"), model.index(10, 0).data().toString());
    model.SetTable(nullptr);
}

TEST_F(LibraryWindowTest, FuzzySearchWithTheFilterAndTheStatusSaysWhatIsShown)
{
    CreateThreeGames();
    EXPECT_EQ(QString(), Form.StatusText(3));
    Search(QStringLiteral("ＣＨＯ"));
    ASSERT_EQ(1, Rows());
    EXPECT_EQ(QStringLiteral("棋圣战"), Cell(0, 0));
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecNo()) << "the cursor goes to the game found";
    EXPECT_EQ(QStringLiteral("查找：ＣＨＯ — 显示 1 / 3 局"), Form.StatusText(3));

    Search(QStringLiteral("名人"));
    Filter(QStringLiteral("中盘胜"));
    ASSERT_EQ(1, Rows());
    EXPECT_EQ(QStringLiteral("名人战"), Cell(0, 0));
    EXPECT_EQ(QStringLiteral("过滤：中盘胜，查找：名人 — 显示 1 / 3 局"), Form.StatusText(3));

    // The filter dialog offers to clear the filter while one is on.
    Prompt.OnDialog = [this](QDialog&) {
        EXPECT_TRUE(Input.Button3->isEnabled());
        Input.Button3->click();
        return Input.result();
    };
    Form.N21->trigger();
    Prompt.OnDialog = nullptr;
    EXPECT_EQ(std::string(), Form.TarvelDbf1.Table.Filter);
    EXPECT_EQ(QStringLiteral("查找：名人 — 显示 1 / 3 局"), Form.StatusText(3));
    Search(QString(), true);
    EXPECT_EQ(3, Rows());
    EXPECT_EQ(QString(), Form.StatusText(3));
}

TEST_F(LibraryWindowTest, SeveralMarkedGamesAreDeletedAfterOneQuestion)
{
    CreateThreeGames();
    Form.show();
    ClickRow(0);
    const QRect third = Form.DBGrid1->visualRect(Form.DataSource1->index(2, 0));
    QTest::mouseClick(Form.DBGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    Prompt.Answers = {IdYes};
    Form.N22->trigger();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("确实要删除这 2 局棋谱吗？"), Prompt.Messages[0].Text);
    ASSERT_EQ(1, Rows());
    EXPECT_EQ(QStringLiteral("名人战"), Cell(0, 0));
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount()) << "deleted rows keep their place";
}

TEST_F(LibraryWindowTest, ImportSkipsHeldGamesAndSaysWhatTheFilterHides)
{
    CreateThreeGames();
    EXPECT_EQ(QStringLiteral("导入 3 局，跳过重复 0 局"), ImportReport);
    Import({PathOf("g1.sgf"), PathOf("g2.sgf"), PathOf("g3.sgf")});
    EXPECT_EQ(QStringLiteral("导入 0 局，跳过重复 3 局"), ImportReport);
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount());

    Filter(QStringLiteral("聂"));
    Import({WriteSgf("g4.sgf", "(;GN[新人王战]PB[古力]PW[常昊];B[aa])")});
    EXPECT_EQ(
        QStringLiteral("导入 1 局，跳过重复 0 局\n其中 1 局已存入棋谱库，但当前的过滤条件或查找使它们不在列表中显示。"),
        ImportReport);

    // A game stored from the board under the filter is said to be hidden.
    TGoInOut record;
    record.PlayerBlack = Gb18030::FromUtf8("常昊");
    record.AddMove(3, 3);
    Prompt.Messages.clear();
    Form.StoreRecord(record);
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Prompt.Messages[0].Text.startsWith(QStringLiteral("棋谱已存入棋谱库")));
    EXPECT_EQ(5, Form.TarvelDbf1.Table.RecordCount());

    Filter(QString());
    // The library keeps the line of play: games with comments or variations are said.
    Import({WriteSgf("g5.sgf", "(;GN[a];B[aa]C[good](;W[bb])(;W[cc]))(;GN[b];B[bb](;W[cc])(;W[dd]))(;GN[c];B[cc])")});
    EXPECT_EQ(QStringLiteral("导入 3 局（2 局的注释和变化未收入棋谱库），跳过重复 0 局"), ImportReport);
}

// An import runs on a worker: the grid is drawn from memory meanwhile, "取消" stops it after the
// file in hand, and what was stored stays and is reported.
TEST_F(LibraryWindowTest, ImportRunsOnAWorkerAndStopsWhenCancelled)
{
    CreateThreeGames();
    Form.show();
    QStringList files;
    for (int i = 0; i < 2000; ++i)
        files << WriteSgf(("many" + std::to_string(i) + ".sgf").c_str(),
                          ("(;PB[B" + std::to_string(i) + "]PW[W];B[aa];W[" + std::string(1, char('a' + i % 19))
                           + std::string(1, char('b' + i / 19 % 18)) + "])")
                              .c_str());
    Prompt.FileNames.push_back(files.join(QLatin1Char('\n')));
    Prompt.Messages.clear();
    QSignalSpy progress(Form.LongRun1, &TLongRun::Progress);
    Form.SpeedButton3->click();
    ASSERT_TRUE(Form.Working());
    EXPECT_TRUE(Form.DataSource1->Frozen());
    EXPECT_EQ(QStringLiteral("应氏杯"), Cell(0, 0)) << "drawn from memory";
    ASSERT_TRUE(progress.wait(10000)) << "the first files are imported";
    Form.LongRun1->CancelButton()->click();
    WaitForWork();
    EXPECT_FALSE(Form.DataSource1->Frozen());
    const int added = Rows() - 3;
    EXPECT_GE(added, 1);
    EXPECT_LT(added, 2000) << "stopped";
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Prompt.Messages[0].Text.startsWith(QStringLiteral("导入 %1 局").arg(added)))
        << Prompt.Messages[0].Text.toStdString();
    EXPECT_EQ(QString::number(Rows()), Form.StatusText(1));
    EXPECT_EQ(Rows() - 1, GridRow()) << "the cursor on the last game imported";
}

// The report of an import that lasted long enough for its progress dialog comes after the
// dialog has gone, so its OK is the one the user can press.
TEST_F(LibraryWindowTest, TheImportReportComesWithNoProgressDialogLeft)
{
    CreateThreeGames();
    Form.show();
    Prompt.FileNames.push_back(WriteSgf("g4.sgf", "(;GN[天元战]PB[古力]PW[常昊];B[aa])"));
    Prompt.Messages.clear();
    std::vector<bool> dialogShown;
    Prompt.OnMessage = [&](const TScriptedPrompt::TMessage&) {
        dialogShown.push_back(Form.LongRun1->Dialog()->isVisible());
    };
    Form.SpeedButton3->click();
    // The end of the run arrives through the event loop: until then the run is going, and its
    // dialog is shown as it is once the run has lasted a while.
    ASSERT_TRUE(Form.Working());
    Form.LongRun1->Dialog()->show();
    WaitForWork();
    Prompt.OnMessage = nullptr;
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("导入 1 局，跳过重复 0 局"), Prompt.Messages[0].Text);
    EXPECT_EQ(std::vector<bool>{false}, dialogShown);
    EXPECT_FALSE(Form.LongRun1->Dialog()->isVisible());
}

TEST_F(LibraryWindowTest, ExportUnderAFilterAsksShownOrAllAndSaysHowManyWereWritten)
{
    CreateThreeGames();
    Filter(QStringLiteral("中盘胜"));
    Prompt.Messages.clear();
    Prompt.Answers = {IdNo};
    Prompt.FileNames = {PathOf("all.sgf")};
    Form.SGFMGT2->trigger();
    WaitForWork();
    ASSERT_EQ(2u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("导出SGF、MGT文件"), Prompt.Messages[0].Caption);
    EXPECT_EQ(QStringLiteral("已导出 3 局棋谱。"), Prompt.Messages[1].Text);
    for (const char* name : {"all-1.sgf", "all-2.sgf", "all-3.sgf"}) {
        TGoInOut written;
        EXPECT_NO_THROW(written.LoadSgfFile(Local(PathOf(name)))) << name;
    }
    TGoInOut third;
    third.LoadSgfFile(Local(PathOf("all-3.sgf")));
    EXPECT_EQ("Cho", third.PlayerBlack) << "all games, the hidden one too";

    Prompt.Answers = {IdCancel};
    Prompt.FileNames = {PathOf("none.sgf")};
    Form.SGFMGT2->trigger();
    EXPECT_EQ(-1, SizeOf(PathOf("none.sgf")));
}

// A second search over the same rows reuses what the first one read, until a game is written.
TEST_F(LibraryWindowTest, PositionSearchSeesAGameStoredSinceTheLastSearch)
{
    CreateThreeGames();
    std::array<std::uint8_t, PatternPointCount> board{};
    board[15 * 19 + 3] = TGoManager::Black;  // pd alone, as after the first move of games 1 and 2
    Form.BoardPosition = [&board] { return board; };
    auto found = [this] {
        Form.RunPositionSearch(TPatternRegion::Whole(), false);
        WaitForWork();
        return Form.PositionPanel->GamesModel->rowCount();
    };
    EXPECT_EQ(2, found());
    EXPECT_EQ(2, found());
    // Game 3 (B[qd]) is stored again with pd as its first move: same row, same block.
    Form.TarvelDbf1.Table.SetRecNo(3);
    TGoInOut game;
    Form.TarvelDbf1.ReadGame(game);
    game.MoveCount = 0;
    game.AddMove(15, 3);
    Form.StoreRecord(game);
    EXPECT_EQ(3, Form.TarvelDbf1.Table.RecordCount());
    EXPECT_EQ(3, found());
    EXPECT_EQ(QStringLiteral("局面查找：3 局"), Form.PositionStatus->text());

    // A double-click on a continuation opens the first game that played it, at its match move.
    QTableWidget& next = *Form.PositionPanel->Continuations;
    ASSERT_EQ(1, next.rowCount());
    std::vector<TChosenGame> chosen;
    QObject::connect(&Form, &TForm2::GameChosen, [&](const TChosenGame& one) { chosen.push_back(one); });
    emit next.cellDoubleClicked(0, 0);
    ASSERT_EQ(1u, chosen.size()) << "one game, as a value";
    EXPECT_EQ(3, chosen[0].Record.MoveCount);
    EXPECT_EQ(1, chosen[0].ReviewMove);
    EXPECT_EQ(Gb18030::FromUtf8("聂卫平"), chosen[0].Record.PlayerBlack);
}
