/*
 * Drives a real main window through its buttons, keys and mouse clicks, then checks the game
 * record, the rules board, the panels, the status texts and the title. Each test gets a fresh
 * fixture with its own window, temporary folder and scripted prompt. The prompt stands in for
 * message boxes, file dialogs and modal forms, so answers, file names and dialog handlers must be
 * set before the click that uses them, and the recorded questions are read afterwards. Choices
 * kept through TSettings outlive a window, which some tests use by building a second one.
 */
#include "app/MainWindow.h"

#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/About.h"
#include "app/GameInfoDialog.h"
#include "app/NewGameDialog.h"
#include "record/Gb18030.h"
#include "rules/GoManager.h"
#include "ui/Settings.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

// Both the starting title and the title after a new game are compared with this one text.
const QString Caption = QStringLiteral("Tarvel围棋 0.99 测试版");

class MainWindowTest : public ::testing::Test {
protected:
    // SetToneSink returns the sink it replaces, which is kept for the destructor. The new sink
    // captures this and stores into Tones, so Tones must already exist when the sink is installed;
    // the order of the members sees to that.
    MainWindowTest()
        : FSavedSink(SetToneSink([this](std::uint16_t frequency, std::int32_t) { Tones.push_back(frequency); }))
    {
        // The window gets only the address; the dialog itself is a member of the fixture.
        Form.AboutForm = &About;
    }
    // The body of a destructor runs before the members are destroyed, so the old sink is back
    // before Tones goes away and no later tone can reach a dead vector.
    ~MainWindowTest() override { SetToneSink(FSavedSink); }

    QString PathOf(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }

    // Writes an SGF file whose texts are given in UTF-8 and stored as GBK.
    QString WriteSgf(const char* name, const char* utf8Text) const
    {
        const QString path = PathOf(name);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned. Binary mode keeps the encoded bytes as they are.
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << Gb18030::FromUtf8(utf8Text);
        return path;
    }

    // Plays count moves on rows 0, 3, 6, ..., which never capture: every stone keeps a liberty.
    void PlayQuietMoves(int count)
    {
        // The integer division comes first, so the row moves on by 3 after each 19 stones: move 37
        // has i = 36, column 17 and row 36 / 19 * 3 = 3. Row 18 is the last that fits, which
        // limits count to 7 * 19 = 133. A failed ASSERT_TRUE leaves only this helper, not the test
        // that called it.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Form.Go1->PlayAt(i % 19, i / 19 * 3)) << "move " << i;
    }

    // A left click on the board at point (column, row), as the mouse gives it.
    void ClickPoint(int column, int row)
    {
        // The point lies 10 pixels right of and below the corner computed for that column and row,
        // so the click does not land on the corner itself.
        const QPoint at(TGoPlay::BoardOrigin + column * TGoPlay::CellSize + 10,
                        TGoPlay::BoardOrigin + row * TGoPlay::CellSize + 10);
        // A real pointer arrives before it presses, so the board gets a move event to the same
        // place first.
        QTest::mouseMove(Form.Go1, at);
        QTest::mouseClick(Form.Go1, Qt::LeftButton, {}, at);
    }

    // Most tests never show the window, and isVisible() would then be false for every child.
    // isHidden() tells whether the panel itself was hidden, whatever its parent does.
    bool Shown(QWidget* panel) const { return !panel->isHidden(); }

    // "新游戏" with its question answered as it comes (the board it offers first).
    void NewGame()
    {
        // The dialog is accepted untouched. The handler is removed after the click so that a
        // dialog opened later in the test is not accepted by accident.
        Prompt.OnDialog = [](QDialog&) { return int(QDialog::Accepted); };
        Form.Button3->click();
        Prompt.OnDialog = nullptr;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the prompt is in place before the window is built and outlives it.
    TScriptedPrompt Prompt;
    QTemporaryDir Dir;
    TForm1 Form;
    TAboutForm About;
    // Frequencies in the order they were sounded; the second argument of the sink is dropped.
    std::vector<std::uint16_t> Tones;

private:
    // Declared last, so its initializer, which installs the new sink, runs when the members above
    // are complete.
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(MainWindowTest, StartsWithTheLayoutOfPlay)
{
    // Nothing has been pressed yet, so these checks describe the state the constructor leaves.
    // Other tests build on it, for instance on CheckBox1 being off and CheckBox2 being on.
    EXPECT_EQ(Caption, Form.windowTitle());
    EXPECT_TRUE(Shown(Form.Panel2));
    EXPECT_FALSE(Shown(Form.Panel3));
    EXPECT_FALSE(Shown(Form.Panel7));
    EXPECT_FALSE(Shown(Form.Panel4));
    EXPECT_FALSE(Form.Button18->isEnabled());
    EXPECT_TRUE(Form.CheckBox2->isChecked());
    EXPECT_FALSE(Form.CheckBox1->isChecked());
    EXPECT_TRUE(Form.CheckBox3->isChecked());
    EXPECT_EQ(2000, Form.Go1->AutoReviewTimes());
    EXPECT_EQ(QStringLiteral("Tarvel 0.99 测试版"), Form.StatusText(2));
    EXPECT_EQ(QString(), Form.StatusText(0));
    EXPECT_EQ(QString(), Form.StatusText(1));
    EXPECT_FALSE(Form.Image1->pixmap().isNull());
    EXPECT_EQ(-1, Form.LibraryChoice);
    EXPECT_TRUE(Form.CurrentFileName.isEmpty());
}

TEST_F(MainWindowTest, CaptionsFitTheirControls)
{
    // findChildren searches the whole tree, so the buttons on panels that are hidden at the start
    // are measured too.
    for (QAbstractButton* button : Form.findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        // A check box needs room for its box beside the text, so 18 pixels are taken off its
        // width; other buttons lose only 4 for their edges.
        const int room = qobject_cast<QCheckBox*>(button) != nullptr ? button->width() - 18 : button->width() - 4;
        EXPECT_LE(textWidth, room);
        // geometry() is given in the coordinates of the parent, so it is compared with the
        // parent's own rect().
        EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry()));
    }
    // A long result text for a 19 by 19 board: three-digit counts and a fraction. It has to fit
    // inside the frame of the second status panel.
    const QString longest = QStringLiteral("对局结束 黑胜180又3/4子（黑361 白0 未定0）");
    EXPECT_LE(Form.StatusPanels[1]->fontMetrics().horizontalAdvance(longest),
              Form.StatusPanels[1]->contentsRect().width());
}

// "新游戏" offers 19, 13 and 9 points a side, the last choice first; the new game is on that board,
// with the usual komi for its count, and a cancelled question changes nothing.
TEST_F(MainWindowTest, NewGameOffersTheBoardSizes)
{
    // Index 0 is 19 points, 1 is 13 and 2 is 9. A negative index clears the selection and rejects
    // the dialog, which plays the part of a user who cancels.
    const auto choose = [this](int index) {
        Prompt.OnDialog = [index](QDialog& dialog) {
            auto* form = qobject_cast<TNewGameForm*>(&dialog);
            // A dialog of another kind is rejected, so the test goes on and fails at the checks
            // that follow instead of using a null pointer.
            if (form == nullptr)
                return int(QDialog::Rejected);
            EXPECT_EQ(3, form->ComboSize->count());
            form->ComboSize->setCurrentIndex(index);
            return index < 0 ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
        Form.Button3->click();
        Prompt.OnDialog = nullptr;
    };
    choose(2);
    EXPECT_EQ(9, Form.Go1->Game.Rules.Size);
    EXPECT_EQ(9, Form.Go1->Game.Record.BoardSize);
    EXPECT_EQ("7.5", Form.Go1->Game.Record.Komi);
    EXPECT_FALSE(Form.Go1->Game.Modified());
    // A second form built from the stored number shows that the choice was written to the settings
    // and not merely kept by the first form.
    TNewGameForm again(TSettings().Number(TSettings::NewGameBoardSize, 19, 5, 19));
    EXPECT_EQ(9, again.BoardSize()) << "the last choice comes first";
    // Point (8, 8) is the far corner of a 9 by 9 board. The stone also changes the game, so an
    // accepted new game would now lead to the save question; the cancelled one must stop before
    // it.
    Form.Go1->PlayAt(8, 8);
    choose(-1);
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount) << "cancelled";
    EXPECT_TRUE(Prompt.Messages.empty()) << "no save question for a cancelled new game";
    // The stone from before the cancelled dialog is still unsaved, so this new game does ask. The
    // one after it starts from an untouched board and needs no answer.
    Prompt.Answers = {IdNo};
    choose(1);
    EXPECT_EQ(13, Form.Go1->Game.Rules.Size);
    EXPECT_EQ(0, Form.Go1->Game.Record.MoveCount);
    choose(0);
    EXPECT_EQ(19, Form.Go1->Game.Rules.Size);
}

TEST_F(MainWindowTest, NewGameAsksAboutAChangedGame)
{
    Form.Go1->PlayAt(3, 3);
    // The size dialog is accepted by NewGame(); the Cancel answers the save question that comes
    // after it.
    Prompt.Answers = {IdCancel};
    NewGame();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("当前棋谱已改动，是否保存？"), Prompt.Messages[0].Text);
    EXPECT_EQ(QStringLiteral("保存文件"), Prompt.Messages[0].Caption);
    EXPECT_EQ(TPromptIcon::Warning, Prompt.Messages[0].Icon);
    EXPECT_EQ(TPromptButtons::YesNoCancel, Prompt.Messages[0].Buttons);
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount) << "Cancel keeps the game";

    // A title that differs from the usual one, so that the last title check can pass only if the
    // new game sets it again.
    Form.setWindowTitle(QStringLiteral("x"));
    Prompt.Answers = {IdNo};
    NewGame();
    EXPECT_EQ(0, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(Caption, Form.windowTitle());
    EXPECT_TRUE(Prompt.FileQuestions.empty());
}

TEST_F(MainWindowTest, CheckSaveAnswers)
{
    // CheckSave() returns IdNo when the caller may go on, even after a successful save, and
    // IdCancel when it must stop. A cancelled file dialog therefore counts as a cancel of the
    // whole action. The field saveAsked means that a file dialog came up, savedFile that the file
    // was really written.
    struct Case {
        const char* name;
        bool changed;
        std::int32_t libraryStart;
        std::vector<int> answers;
        std::vector<QString> files;
        int expected;
        bool saveAsked;
        bool savedFile;
    };
    // No suffix is given, since the save is expected to add .sgf itself.
    const QString file = PathOf("kept");
    const Case cases[] = {
        {"unchanged", false, -1, {}, {}, IdNo, false, false},
        {"cancel", true, -1, {IdCancel}, {}, IdCancel, false, false},
        {"no", true, -1, {IdNo}, {}, IdNo, false, false},
        {"yes saves as a file", true, -1, {IdYes}, {file}, IdNo, true, true},
        {"yes then cancelled save dialog", true, -1, {IdYes}, {}, IdCancel, true, false},
        {"yes for a library game with no library open", true, 7, {IdYes}, {file}, IdNo, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so a file left by an earlier case would satisfy the check for
        // existence.
        QFile::remove(file + QStringLiteral(".sgf"));
        // Called on the board, this starts a game without the window's dialogs. The flag is set
        // after the move because the move itself marks the record as changed.
        Form.Go1->NewGame();
        Form.Go1->PlayAt(3, 3);
        Form.Go1->Game.Record.Modified = c.changed;
        Form.Go1->Game.Record.LibraryStart = c.libraryStart;
        Prompt.Messages.clear();
        Prompt.FileQuestions.clear();
        Prompt.Answers.assign(c.answers.begin(), c.answers.end());
        // An empty list makes the file dialog come back without a name, which is how the cancelled
        // save is played.
        Prompt.FileNames.assign(c.files.begin(), c.files.end());

        EXPECT_EQ(c.expected, Form.CheckSave());
        EXPECT_EQ(c.changed ? 1u : 0u, Prompt.Messages.size());
        EXPECT_EQ(c.saveAsked, !Prompt.FileQuestions.empty());
        EXPECT_EQ(c.savedFile, QFile::exists(file + QStringLiteral(".sgf")));
        if (c.savedFile) {
            EXPECT_FALSE(Form.Go1->Game.Record.Modified);
            EXPECT_EQ(file + QStringLiteral(".sgf"), Form.CurrentFileName);
        }
    }
}

TEST_F(MainWindowTest, AFailedSaveIsReportedAndTheGameStays)
{
    Form.Go1->PlayAt(3, 3);
    Prompt.Answers = {IdYes};
    // The folder does not exist, so the file cannot be created. The error follows the save
    // question, and the new game must be given up because the old one is still unsaved.
    Prompt.FileNames = {PathOf("missing-folder/game")};
    NewGame();
    ASSERT_EQ(2u, Prompt.Messages.size());
    EXPECT_EQ(TPromptIcon::Error, Prompt.Messages[1].Icon);
    EXPECT_NE(-1, Prompt.Messages[1].Text.indexOf(QStringLiteral("missing-folder")));
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount);
    EXPECT_TRUE(Form.Go1->Game.Record.Modified);
}

TEST_F(MainWindowTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    // Under ulimit -f the write fails with an error; the signal must not kill the program.
    {
        // The inner block closes the stream, so the old content is on disk before the size limit
        // is lowered.
        std::ofstream old(PathOf("game.sgf").toStdString());
        old << "old";
    }
    // Sixty moves of at least six bytes each, as in ;B[aa], make 360 bytes or more, well beyond
    // the limit of 100 set below.
    for (int i = 0; i < 60; ++i)
        Form.Go1->PlayAt(i % 19, i / 19);
    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process is allowed to
    // raise the soft one again.
    small.rlim_cur = 100;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    Prompt.Answers = {IdYes};
    Prompt.FileNames = {PathOf("game")};
    // The limit holds for the whole process, so it is put back right after this call and before
    // any assertion that could leave the test early.
    NewGame();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(2u, Prompt.Messages.size());
    EXPECT_EQ(TPromptIcon::Error, Prompt.Messages[1].Icon);
    EXPECT_NE(-1, Prompt.Messages[1].Text.indexOf(QStringLiteral("game.sgf")));
    QFile kept(PathOf("game.sgf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ("old", kept.readAll());
    // The folder must hold the old file and nothing else; hidden files are listed too, so a partly
    // written temporary file would be noticed.
    EXPECT_EQ(QStringList{QStringLiteral("game.sgf")}, QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(MainWindowTest, OpenedFileIsNamedInTheQuestionAndSavedOnYes)
{
    const QString opened = WriteSgf("a.sgf", "(;GN[名人战]RE[B+R]DT[1999-06-10]PC[东京];B[dd];W[pp])");
    Prompt.FileNames = {opened};
    Form.Button2->click();
    ASSERT_EQ(2, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(opened, Form.CurrentFileName);
    // The title is put together as name, result in brackets, two spaces, date, then 于 and the
    // place. RE[B+R] appears in words as 黑中盘胜.
    EXPECT_EQ(QStringLiteral("名人战 [黑中盘胜]  1999-06-10于东京"), Form.windowTitle());

    Form.Go1->PlayAt(10, 10);
    Prompt.Answers = {IdYes};
    // A yes to the save question asks for a name even though the game came from a file, so the
    // record goes to b.sgf here. Button1, by contrast, writes to the current file without a
    // question.
    Prompt.FileNames = {PathOf("b")};
    NewGame();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("棋谱文件 ") + opened + QStringLiteral(" 已改动，是否保存？"), Prompt.Messages[0].Text);
    EXPECT_TRUE(QFile::exists(PathOf("b.sgf")));
    EXPECT_EQ(0, Form.Go1->Game.Record.MoveCount);
    // The save has just made b.sgf the current file, but the new game that follows belongs to no
    // file.
    EXPECT_TRUE(Form.CurrentFileName.isEmpty());
}

TEST_F(MainWindowTest, FileDialogsUseTheRecordAndPictureFilters)
{
    // No file names are queued, so each dialog is recorded and then comes back empty. That must
    // end the action quietly, without a message.
    Form.Button2->click();
    Form.Button10->click();
    Form.Button8->click();
    ASSERT_EQ(3u, Prompt.FileQuestions.size());
    EXPECT_FALSE(Prompt.FileQuestions[0].Save);
    // The filter is a list of label and pattern pairs separated by bars. Opening accepts .mgt as
    // well, while the save filter below offers only .sgf.
    EXPECT_EQ(QStringLiteral("棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*"), Prompt.FileQuestions[0].Filter);
    EXPECT_TRUE(Prompt.FileQuestions[1].Save);
    EXPECT_EQ(QStringLiteral("棋谱文件(*.sgf)|*.sgf|所有文件(*.*)|*.*"), Prompt.FileQuestions[1].Filter);
    EXPECT_TRUE(Prompt.FileQuestions[2].Save);
    EXPECT_EQ(QStringLiteral("BMP图像文件(*.bmp)|*.bmp|PNG图像文件(*.png)|*.png|所有文件(*.*)|*.*"),
              Prompt.FileQuestions[2].Filter);
    EXPECT_TRUE(Prompt.Messages.empty());
}

TEST_F(MainWindowTest, SaveWritesToTheCurrentFileWithoutAsking)
{
    Form.Go1->PlayAt(3, 3);
    // The suffix is in capitals on purpose: it must be recognized and kept, not followed by a
    // second .sgf.
    Prompt.FileNames = {PathOf("game.SGF")};
    Form.Button1->click();
    EXPECT_EQ(PathOf("game.SGF"), Form.CurrentFileName);
    Form.Go1->PlayAt(4, 4);
    Form.setWindowTitle(QStringLiteral("unchanged"));
    Form.Button1->click();
    // The count covers both presses, so the second save asked nothing.
    EXPECT_EQ(1u, Prompt.FileQuestions.size());
    EXPECT_FALSE(Form.Go1->Game.Record.Modified);
    EXPECT_EQ(QStringLiteral("unchanged"), Form.windowTitle()) << "saving leaves the title";

    TGoInOut back;
    // LoadSgfFile gives back the number of moves, so 2 shows that the second save replaced the
    // first file's single move.
    EXPECT_EQ(2, back.LoadSgfFile(QFile::encodeName(PathOf("game.SGF")).toStdString()));
}

TEST_F(MainWindowTest, PictureIsSavedAsBmp)
{
    Form.Go1->PlayAt(3, 3);
    // The first name has no suffix and gets .bmp; the second has one in capitals and must stay as
    // it is.
    Prompt.FileNames = {PathOf("board"), PathOf("shot.BMP")};
    Form.Button8->click();
    Form.Button8->click();
    EXPECT_TRUE(QFile::exists(PathOf("board.bmp")));
    EXPECT_TRUE(QFile::exists(PathOf("shot.BMP")));
    QFile picture(PathOf("board.bmp"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // A BMP file begins with these two letters, so the content is checked and not only the name.
    EXPECT_EQ(QByteArray("BM"), picture.read(2));
}

TEST_F(MainWindowTest, TitleOfARecordWithoutInformation)
{
    Form.DisplayTitle();
    // With every field empty only the fixed parts remain: a space, the brackets and two spaces.
    EXPECT_EQ(QStringLiteral(" []  "), Form.windowTitle()) << "no 于 without a place";
    // Record texts are held in GB18030, so the test converts them before storing. With no game
    // name set, the event takes the first place in the title.
    Form.Go1->Game.Record.Event = Gb18030::FromUtf8("天元战");
    Form.DisplayTitle();
    EXPECT_EQ(QStringLiteral("天元战 []  "), Form.windowTitle());
    Form.Go1->Game.Record.Place = Gb18030::FromUtf8("东京");
    Form.DisplayTitle();
    EXPECT_EQ(QStringLiteral("天元战 []  于东京"), Form.windowTitle());
}

TEST_F(MainWindowTest, FailedOpenKeepsNameAndTitle)
{
    Form.CurrentFileName = PathOf("earlier.sgf");
    Form.setWindowTitle(QStringLiteral("earlier"));
    Form.Go1->PlayAt(3, 3);
    // The changed game is not saved ("否"); the file that follows cannot be read.
    Prompt.Answers = {IdNo};
    Prompt.FileNames = {PathOf("no-such.sgf")};
    // copy() makes an image of its own, so the later comparison is between the pixels before and
    // after the failed open.
    const QImage board = Form.Go1->BoardBitmap.copy();
    Form.Button2->click();
    // The first message is the save question, the second the report that the file could not be
    // read.
    ASSERT_EQ(2u, Prompt.Messages.size());
    EXPECT_EQ(TPromptIcon::Error, Prompt.Messages[1].Icon);
    EXPECT_EQ(PathOf("earlier.sgf"), Form.CurrentFileName);
    EXPECT_EQ(QStringLiteral("earlier"), Form.windowTitle());
    EXPECT_EQ(1, Form.Game1.Record.MoveCount) << "the game on the board stays";
    EXPECT_EQ(board, Form.Go1->BoardBitmap);
}

TEST_F(MainWindowTest, UnplayableMovesAreReportedOnceForTheFile)
{
    // White's move falls on the black stone at dd and is left out. The two black moves remain,
    // hence a count of 2, and d is the fourth letter, hence (4,d).
    const QString oneBad = WriteSgf("bad.sgf", "(;B[dd];W[dd];B[pd])");
    std::string many = "(;B[aa]";
    // All twelve white moves hit the stone at aa. The report names the first ten points and then
    // gives the total, 12, while the record keeps a single move.
    for (int i = 0; i < 12; ++i)
        many += ";W[aa]";
    many += ")";
    const QString manyBad = WriteSgf("many.sgf", many.c_str());
    const struct {
        QString File;
        QString Text;
        int MoveCount;
    } cases[] = {
        {oneBad, oneBad + QStringLiteral(" 中有不能下的着手，已略去：坐标(4,d)"), 2},
        {manyBad,
         manyBad + QStringLiteral(" 中有不能下的着手，已略去：")
             + QStringList(10, QStringLiteral("坐标(1,a)")).join(QStringLiteral("、")) + QStringLiteral(" 等 12 处"),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Prompt.Messages.clear();
        Prompt.FileNames = {c.File};
        Form.Button2->click();
        // A single message also means that the second file opened without a save question: leaving
        // out moves does not mark the game as changed.
        ASSERT_EQ(1u, Prompt.Messages.size());
        EXPECT_EQ(c.Text, Prompt.Messages[0].Text);
        EXPECT_EQ(QStringLiteral("棋谱有错"), Prompt.Messages[0].Caption);
        EXPECT_EQ(TPromptIcon::Error, Prompt.Messages[0].Icon);
        EXPECT_EQ(TPromptButtons::Ok, Prompt.Messages[0].Buttons);
        EXPECT_EQ(c.MoveCount, Form.Go1->Game.Record.MoveCount) << "the rest of the record is shown";
    }
}

// The coordinates chosen in the board's menu are those of the board's edges, the status bar and
// the report of refused moves.
TEST_F(MainWindowTest, TheChosenCoordinatesNameEveryPoint)
{
    const QString bad = WriteSgf("bad.sgf", "(;B[dd];W[dd];B[pd])");
    const struct {
        // This Form is the index of the menu entry, not the window. In case 1 the letters skip I,
        // so p, the sixteenth column, becomes Q; rows count from the bottom, so d, the fourth from
        // the top, becomes 20 - 4 = 16. The refused move at dd turns into D16 in the same way.
        int Form;
        TColTitleType Across, Down;
        QString Status, Refused;
    } cases[] = {
        {0, ctNumber, ctChar, QStringLiteral("已下2手 黑(16,d)"), QStringLiteral("坐标(4,d)")},
        {1, ctLetter, ctNumberUp, QStringLiteral("已下2手 黑Q16"), QStringLiteral("坐标D16")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Form);
        Form.CoordinateActions[std::size_t(c.Form)]->trigger();
        EXPECT_EQ(c.Across, Form.Go1->ColTitleType());
        EXPECT_EQ(c.Down, Form.Go1->RowTitleType());
        Prompt.Messages.clear();
        Prompt.Answers = {IdNo};
        Prompt.FileNames = {bad};
        Form.Button2->click();
        ASSERT_FALSE(Prompt.Messages.empty());
        // Only the last message is examined, so the check holds whether or not a save question
        // came before the report.
        EXPECT_TRUE(Prompt.Messages.back().Text.endsWith(c.Refused)) << Prompt.Messages.back().Text.toStdString();
        EXPECT_EQ(c.Status, Form.StatusText(1));
        // A second window built while the first is still open can know the choice only from the
        // settings.
        TForm1 next;
        EXPECT_EQ(TCoordinates(c.Form), next.Coordinates) << "remembered";
    }
    // No file is opened this time, so the status text must be rewritten by the menu entry itself.
    // It also leaves the stored choice at the first entry.
    Form.CoordinateActions[0]->trigger();
    EXPECT_EQ(QStringLiteral("已下2手 黑(16,d)"), Form.StatusText(1)) << "the status follows the choice at once";
}

// A game at this machine passes and resigns with the column's buttons; two passes in a row
// offer the count.
TEST_F(MainWindowTest, LocalPassesOfferTheCountAndAResignationEndsTheGame)
{
    ASSERT_TRUE(Form.Go1->PlayAt(3, 3));
    Form.PassButton->click();
    EXPECT_EQ(QStringLiteral("已下2手 白停一手"), Form.StatusText(1));
    // The index counts from 0, so 1 is the second move, white's pass after the black stone.
    EXPECT_TRUE(Form.Game1.Record.IsPass(1));
    EXPECT_TRUE(Prompt.Messages.empty()) << "one pass offers nothing";
    // Each further pass follows another one, so the question comes on both rounds: after move 3 it
    // is declined and play goes on, after move 4 it is accepted and the count begins.
    for (const int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer);
        Prompt.Answers = {answer};
        Form.PassButton->click();
        ASSERT_EQ(1u, Prompt.Messages.size());
        EXPECT_EQ(QStringLiteral("双方连续停一手，现在计算结果吗？"), Prompt.Messages[0].Text);
        EXPECT_EQ(answer == IdYes ? psCounting : psPlaying, Form.Game1.Status);
        Prompt.Messages.clear();
    }
    // The count begun by the last yes is left here without a result, so that the game can go on to
    // the resignation.
    Form.Button20Click();
    Form.EscapePressed();
    ASSERT_EQ(psPlaying, Form.Game1.Status);

    // Black is to move after the passes (4 moves): a "no" keeps the game, a "yes" gives it to white.
    ASSERT_EQ(TGoManager::Black, Form.Game1.Rules.SideToMove);
    Prompt.Answers = {IdNo};
    Form.ResignButton->click();
    // The question names the side to move, and the result goes to the other side: black resigns,
    // so the record says W+R.
    EXPECT_EQ(QStringLiteral("黑方认输吗？"), Prompt.Messages.back().Text);
    EXPECT_TRUE(Form.Game1.Record.Result.empty());
    Prompt.Answers = {IdYes};
    Form.ResignButton->click();
    EXPECT_EQ("W+R", Form.Game1.Record.Result);
    EXPECT_EQ(QStringLiteral("对局结束 白中盘胜"), Form.StatusText(1));
    EXPECT_TRUE(Form.windowTitle().contains(QStringLiteral("白中盘胜"))) << Form.windowTitle().toStdString();
    EXPECT_FALSE(Form.ResignButton->isEnabled()) << "a game is resigned once";
    // The result is a change to the record just as a move is, so the game counts as unsaved.
    EXPECT_TRUE(Form.Game1.Modified());
}

TEST_F(MainWindowTest, ClicksPlayStonesAndShowTheMoveCount)
{
    ClickPoint(3, 3);
    ClickPoint(15, 15);
    ASSERT_EQ(2, Form.Go1->Game.Record.MoveCount);
    // The board stores 1 for a black stone and 2 for a white one. Index() turns column and row
    // into a position in the flat array.
    EXPECT_EQ(1, Form.Go1->Game.Rules.Board[TGoManager::Index(3, 3)]);
    EXPECT_EQ(2, Form.Go1->Game.Rules.Board[TGoManager::Index(15, 15)]);
    EXPECT_EQ(QStringLiteral("已下2手 白(16,p)"), Form.StatusText(1));

    ClickPoint(3, 3);
    EXPECT_EQ(2, Form.Go1->Game.Record.MoveCount);
    // The list holds exactly one entry, so the two accepted clicks sent nothing to the sink.
    EXPECT_EQ(std::vector<std::uint16_t>{40}, Tones) << "an occupied point is refused with the low tone";

    Form.Button9->click();
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(QStringLiteral("已下1手 黑(4,d)"), Form.StatusText(1));
}

TEST_F(MainWindowTest, ReviewPanelTakesTheColumnsPlace)
{
    PlayQuietMoves(120);
    // Cleared so that the check after the review can show that replaying the moves did not mark
    // the game as changed.
    Form.Go1->Game.Record.Modified = false;
    Form.CheckBox3->setChecked(false);
    Form.Button4->click();
    ASSERT_EQ(psReviewing, Form.Go1->Game.Status);
    EXPECT_EQ(QStringLiteral("复盘中..."), Form.StatusText(0));
    EXPECT_FALSE(Shown(Form.Panel2));
    EXPECT_TRUE(Shown(Form.Panel3));
    EXPECT_EQ(Form.Panel2->pos(), Form.Panel3->pos());
    // A review starts at move 1, not at an empty board, and the status gives the length of the
    // whole game beside the current move.
    EXPECT_EQ(QStringLiteral("已下1手  共 120 手。 黑(1,a)"), Form.StatusText(1));

    Form.Edit1->setText(QStringLiteral("37"));
    Form.Button12->click();
    // Move 37 has i = 36 in PlayQuietMoves(): column 17 is shown as 18 and row 3 as d. Odd moves
    // are black.
    EXPECT_EQ(QStringLiteral("已下37手  共 120 手。 黑(18,d)"), Form.StatusText(1));
    Form.Button11->click();
    EXPECT_EQ(36, Form.Go1->Game.Record.MoveCount);
    Form.Button6->click();
    EXPECT_EQ(37, Form.Go1->Game.Record.MoveCount);

    Form.Edit1->clear();
    QTest::keyClicks(Form.Edit1, QStringLiteral("10"));
    QTest::keyClick(Form.Edit1, Qt::Key_Return);
    EXPECT_EQ(10, Form.Go1->Game.Record.MoveCount) << "Enter presses 到";

    // A target beyond the last move ends the review and brings back the whole game of 120 moves,
    // with the usual column of buttons.
    Form.Edit1->setText(QStringLiteral("200"));
    Form.Button12->click();
    EXPECT_EQ(psPlaying, Form.Go1->Game.Status);
    EXPECT_EQ(120, Form.Go1->Game.Record.MoveCount);
    EXPECT_FALSE(Form.Go1->Game.Record.Modified);
    EXPECT_EQ(QStringLiteral("游戏中..."), Form.StatusText(0));
    EXPECT_EQ(QStringLiteral("已下120手 白(6,s)"), Form.StatusText(1));
    EXPECT_TRUE(Shown(Form.Panel2));
    EXPECT_FALSE(Shown(Form.Panel3));
}

TEST_F(MainWindowTest, ReviewNeedsTwoMoves)
{
    // A review opens at move 1, so with a single move there would be nothing to step through and
    // it must not begin.
    PlayQuietMoves(1);
    Form.Button4->click();
    EXPECT_EQ(psPlaying, Form.Go1->Game.Status);
    EXPECT_TRUE(Shown(Form.Panel2));
}

TEST_F(MainWindowTest, JumpTargetThatIsNotANumberIsReported)
{
    PlayQuietMoves(5);
    Form.Button4->click();
    Form.Edit1->setText(QStringLiteral("abc"));
    Form.Button12->click();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("'abc' 不是有效的整数"), Prompt.Messages[0].Text);
    // The jump is dropped and the review stays at the move where it began.
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(psReviewing, Form.Go1->Game.Status);

    // The two ends of the 32-bit range would make careless sums with the current move number
    // overflow. The review is restarted for each, and the last target, far beyond move 5, must end
    // it with all five moves in place.
    for (const char* extreme : {"-2147483648", "2147483647"}) {
        SCOPED_TRACE(extreme);
        Form.Go1->EndReview();
        Form.Button4->click();
        Form.Edit1->setText(QString::fromUtf8(extreme));
        Form.Button12->click();
    }
    EXPECT_EQ(psPlaying, Form.Go1->Game.Status);
    EXPECT_EQ(5, Form.Go1->Game.Record.MoveCount);
}

TEST_F(MainWindowTest, CountingShowsTheCount)
{
    Form.Button5->click();
    EXPECT_EQ(psPlaying, Form.Go1->Game.Status) << "nothing to count on an empty board";
    EXPECT_FALSE(Shown(Form.Panel7));

    Form.Go1->PlayAt(3, 3);
    // Both buttons belong to the count and must do nothing while the game is still being played.
    Form.Button20->click();
    Form.Button16->click();
    EXPECT_TRUE(Prompt.Messages.empty());
    Form.Button5->click();
    ASSERT_EQ(psCounting, Form.Go1->Game.Status);
    EXPECT_EQ(QStringLiteral("计算中..."), Form.StatusText(0));
    EXPECT_EQ(QStringLiteral("点击棋盘上的死棋，可以清除。"), Form.StatusText(1));
    EXPECT_TRUE(Shown(Form.Panel7));
    EXPECT_FALSE(Shown(Form.Panel2));
    EXPECT_EQ(Form.Panel2->pos(), Form.Panel7->pos());

    Form.Button20->click();
    EXPECT_EQ(psCounting, Form.Go1->Game.Status) << "结束 before 计算 does nothing";
    Form.Button16->click();
    EXPECT_EQ(psCounted, Form.Go1->Game.Status);
    // One black stone alone owns all 361 points. The margin is half the difference of the two
    // counts: (361 - 0) / 2 = 180 1/2.
    EXPECT_EQ(QStringLiteral("对局结束 黑胜180又1/2子（黑361 白0 未定0）"), Form.StatusText(1));

    Form.Button20->click();
    EXPECT_EQ(psPlaying, Form.Go1->Game.Status);
    // Leaving the finished count empties this text; the number of moves is not put back.
    EXPECT_EQ(QString(), Form.StatusText(1));
    EXPECT_EQ(QStringLiteral("游戏中..."), Form.StatusText(0));
    EXPECT_TRUE(Shown(Form.Panel2));
    EXPECT_FALSE(Shown(Form.Panel7));
}

TEST_F(MainWindowTest, UndoOfAMarkWorksOnce)
{
    Form.Go1->PlayAt(3, 3);
    Form.Go1->PlayAt(10, 10);
    Form.Go1->PlayAt(15, 3);
    Form.Go1->PlayAt(15, 15);
    Form.Button5->click();
    ClickPoint(10, 10);
    ClickPoint(15, 15);
    EXPECT_TRUE(Form.DeadMarked);
    // A reference, not a copy, so each check below reads the board as it is after the latest
    // click.
    const auto& work = Form.Go1->Game.Rules.WorkBoard;
    EXPECT_EQ(0, work[TGoManager::Index(10, 10)]);
    EXPECT_EQ(0, work[TGoManager::Index(15, 15)]);

    // Only the last mark is taken back: the stone at (15, 15) returns, while the one at (10, 10)
    // stays removed.
    Form.Button17->click();
    EXPECT_EQ(2, work[TGoManager::Index(15, 15)]);
    EXPECT_EQ(0, work[TGoManager::Index(10, 10)]);
    Form.Button17->click();
    EXPECT_EQ(2, work[TGoManager::Index(15, 15)]);
    EXPECT_EQ(0, work[TGoManager::Index(10, 10)]) << "the second press does nothing";

    Form.Button16->click();
    // Two black stones and one white stone are left, and 361 - 3 = 358 points belong to nobody.
    // The margin is (2 - 1) / 2 = 1/2.
    EXPECT_EQ(QStringLiteral("对局结束 黑胜1/2子（黑2 白1 未定358）"), Form.StatusText(1));
}

TEST_F(MainWindowTest, InformationDialogOkMarksTheGameChanged)
{
    Form.Go1->PlayAt(3, 3);
    Form.Go1->Game.Record.Modified = false;
    // The handler runs inside the click on Button15 and acts as the user. The cast to a reference
    // throws if another kind of dialog comes up, so a wrong form cannot pass unnoticed.
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& form = dynamic_cast<TEditSgfInfo&>(dialog);
        EXPECT_EQ(QStringLiteral("1"), form.EditCount->text());
        form.EditGameName->setText(QStringLiteral("棋圣战"));
        form.EditResult->setText(QStringLiteral("W+3.5"));
        form.Button1->click();
        return dialog.result();
    };
    Form.Button15->click();
    EXPECT_TRUE(Form.Go1->Game.Record.Modified);
    EXPECT_EQ(Gb18030::FromUtf8("棋圣战"), Form.Go1->Game.Record.GameName);
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount);
    // A separate parser supplies the expected wording, so the dialog's result is compared with
    // what the same text gives when it is parsed directly.
    TGoInOut words;
    words.ParseResult("W+3.5");
    EXPECT_EQ("W+3.5", Form.Go1->Game.Record.Result);
    EXPECT_EQ(words.ResultText, Form.Go1->Game.Record.ResultText);
    EXPECT_EQ(
        QStringLiteral("棋圣战 [") + QString::fromStdString(Gb18030::ToUtf8(words.ResultText)) + QStringLiteral("]  "),
        Form.windowTitle());
    // The literal is split before the 3 because a hex escape takes in every hex digit that follows
    // it; written in one piece, the 3 would become part of the escape.
    EXPECT_EQ(
        "\xb0\xd7\xca\xa4"
        "3.5\xc4\xbf",
        words.ResultText)
        << "白胜3.5目, with its unit";
}

TEST_F(MainWindowTest, InformationDialogDuringAReviewKeepsTheReviewGoingAndMarksTheGame)
{
    PlayQuietMoves(5);
    Form.Go1->Game.Record.Modified = false;
    Form.Button4->click();
    Prompt.OnDialog = [this](QDialog& dialog) {
        auto& form = dynamic_cast<TEditSgfInfo&>(dialog);
        form.EditGameName->setText(QStringLiteral("棋圣战"));
        // The review moves from move 1 to move 2 while the dialog is open. Pressing OK must store
        // the texts only and not bring back the older position, so the count is still 2
        // afterwards.
        Form.Go1->ReviewStep(1);  // the automatic review goes on meanwhile
        form.Button1->click();
        return dialog.result();
    };
    Form.Button15->click();
    EXPECT_EQ(2, Form.Go1->Game.Record.MoveCount);
    // The end of the review brings back all five moves, and the new name must be carried over into
    // that full record.
    Form.Button7->click();
    EXPECT_EQ(psPlaying, Form.Go1->Game.Status);
    EXPECT_EQ(5, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(Gb18030::FromUtf8("棋圣战"), Form.Go1->Game.Record.GameName);
    EXPECT_TRUE(Form.Go1->Game.Record.Modified) << "the new texts outlast the end of the review";
}

TEST_F(MainWindowTest, SaveQuestionDuringAReviewIsAboutTheWholeGame)
{
    PlayQuietMoves(5);
    Form.Go1->Game.Record.Modified = false;
    Form.Button4->click();
    // The board shows only the first of five moves here, yet the question is judged by the whole
    // game, which is unchanged.
    EXPECT_EQ(IdNo, Form.CheckSave());
    EXPECT_TRUE(Prompt.Messages.empty()) << "replaying the moves is no change";
    EXPECT_EQ(psReviewing, Form.Go1->Game.Status);

    Form.Go1->EndReview();
    Form.Go1->PlayAt(10, 10);
    Form.Button4->click();
    Prompt.Answers = {IdYes};
    Prompt.FileNames = {PathOf("whole")};
    EXPECT_EQ(IdNo, Form.CheckSave());
    EXPECT_EQ(1u, Prompt.Messages.size());
    TGoInOut back;
    // The review stood at move 1 when the game was saved; six moves in the file show that the full
    // game was written.
    EXPECT_EQ(6, back.LoadSgfFile(QFile::encodeName(PathOf("whole.sgf")).toStdString()));
}

TEST_F(MainWindowTest, InformationDialogCancelChangesNothing)
{
    Form.Go1->PlayAt(3, 3);
    Form.Go1->Game.Record.Modified = false;
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& form = dynamic_cast<TEditSgfInfo&>(dialog);
        form.EditGameName->setText(QStringLiteral("棋圣战"));
        // The edited name is in the dialog's field only, and leaving through this button must drop
        // it.
        form.Button2->click();
        return dialog.result();
    };
    Form.Button15->click();
    EXPECT_FALSE(Form.Go1->Game.Record.Modified);
    EXPECT_EQ("", Form.Go1->Game.Record.GameName);
    EXPECT_EQ(Caption, Form.windowTitle());
}

TEST_F(MainWindowTest, CloseWithCancelKeepsTheWindow)
{
    // The window has to be shown first, or the check that it is still visible after the refused
    // close would mean nothing.
    Form.show();
    Form.Go1->PlayAt(3, 3);
    Prompt.Answers = {IdCancel};
    EXPECT_FALSE(Form.close());
    EXPECT_TRUE(Form.isVisible());
    // The game is still unsaved after the cancel, so the second close asks again and needs its own
    // answer.
    Prompt.Answers = {IdNo};
    EXPECT_TRUE(Form.close());
}

// At start the about dialog greets the user beside the window without holding it up (the files
// of the command line open at once), unless its box switched that off for later starts.
TEST_F(MainWindowTest, AboutDialogGreetsAtStartWithoutBlockingUnlessSwitchedOff)
{
    const QString file = WriteSgf("start.sgf", "(;GN[开局];B[pd];W[dd])");
    for (const bool greet : {true, false}) {
        SCOPED_TRACE(greet);
        // The setting is written before the dialog is built, since its check box takes its state
        // from it.
        TSettings().SetFlag(TSettings::AboutAtStart, greet);
        TForm1 form;
        TAboutForm about;
        form.AboutForm = &about;
        EXPECT_EQ(greet, about.CheckBox1->isChecked());
        form.OpenAtStart({file});
        for (int i = 0; i < 3; ++i) {
            // A window may be activated many times, so the event is sent three times. The events
            // are processed after each one, so that anything put off until later happens before
            // the checks.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&form, &activate);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(Prompt.Dialogs.empty()) << "no modal loop at start";
        EXPECT_EQ(greet, about.isVisible());
        EXPECT_FALSE(about.isModal());
        EXPECT_EQ(2, form.Game1.Record.MoveCount) << "the file opened while the dialog shows";
        // "关于" brings the open dialog forward; once closed it runs as a dialog of its own.
        form.Button14->click();
        // While the greeting is open the button only raises it, so no modal dialog is recorded.
        // Without a greeting it runs one at once.
        EXPECT_EQ(greet ? 0u : 1u, Prompt.Dialogs.size());
        about.Button1->click();
        EXPECT_FALSE(about.isVisible());
        // The list is emptied so that the next count covers the next press alone.
        Prompt.Dialogs.clear();
        form.Button14->click();
        EXPECT_EQ(1u, Prompt.Dialogs.size());
        Prompt.Dialogs.clear();
        // The box is the setting.
        about.CheckBox1->setChecked(!greet);
        // ShownAtStart() is asked without the dialog object, so the change must have reached the
        // settings.
        EXPECT_EQ(!greet, TAboutForm::ShownAtStart());
    }
    // The setting outlives the windows of this test, so it is left switched on for whatever reads
    // it next.
    TSettings().SetFlag(TSettings::AboutAtStart, true);
}

TEST_F(MainWindowTest, SwitchesDriveTheBoard)
{
    // Each box is set to the opposite of its starting state, because setting a check box to the
    // state it already has sends no signal to the board.
    Form.CheckBox1->setChecked(true);
    EXPECT_TRUE(Form.Go1->DisplayNo());
    Form.CheckBox2->setChecked(false);
    EXPECT_FALSE(Form.Go1->FlashDownChess());
}
