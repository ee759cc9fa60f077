/*
 * Drives the main window and the library window through keys, wheel turns, button handlers,
 * dropped files, command-line files and stored settings, then checks the game, the panels and the
 * prompts that result. Tests on the fixture start with cleared settings, a silent tone sink, a
 * temporary folder and a scripted prompt that stands in for the user. Answers and file names must
 * be queued in that prompt before the action that asks for them. Tests that send keys activate the
 * window first; others call the handlers directly, often without showing the window.
 */
#include "GoPlayProbe.h"
#include "PrivateSettings.h"
#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/About.h"
#include "app/MainWindow.h"
#include "librarywin/LibraryWindow.h"
#include "record/Gb18030.h"
#include "ui/FileDrops.h"
#include "ui/RecentFiles.h"
#include "ui/Settings.h"
#include "ui/WidgetText.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Settings are emptied before the window reads them.
struct TFreshSettings {
    TFreshSettings() { ClearSettings(); }
};

// Joins the main window to its about and library windows by hand, since the tests make them
// separately.
class DesktopTest : public ::testing::Test {
protected:
    // SetToneSink returns the sink it replaces, and the destructor puts that one back for later
    // tests. FSavedSink is the last member, so the swap happens after the windows have been built.
    DesktopTest() : FSavedSink(SetToneSink(SilentTone))
    {
        Form->AboutForm = &About;
        Form->Form2 = &Library;
    }
    ~DesktopTest() override { SetToneSink(FSavedSink); }

    // Names a file in the temporary folder without creating it, so a test can also use it for a
    // file that does not exist. The folder goes when the fixture does.
    QString PathOf(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }

    // A game file of count quiet moves (rows 0, 3, 6, ...).
    QString WriteGame(const char* name, int count) const
    {
        // Move i goes to column i % 19 and row i / 19 * 3, where the division comes first: move 18
        // is "sa", move 19 is "ad" and move 29 is "kd". The two rows left empty between used ones
        // give the stones liberties, so nothing is captured and the move count equals the stones
        // played. Row 18 is the last on the board, so count must not exceed 133.
        std::string text = "(;GM[1]SZ[19]";
        for (int i = 0; i < count; ++i) {
            text += i % 2 == 0 ? ";B[" : ";W[";
            text += char('a' + i % 19);
            text += char('a' + i / 19 * 3);
            text += ']';
        }
        text += ')';
        const QString path = PathOf(name);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << text;
        return path;
    }

    // A failing ASSERT_TRUE returns from this function alone: the test is marked failed, but its
    // following lines still run. Tests call this before Key, because window shortcuts act in the
    // active window.
    void Activate()
    {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        // The about dialog shown at the first activation took the focus; it is closed as the
        // user would.
        QCoreApplication::processEvents();
        About.close();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the form, not to the widget that has the focus. Tests about a focused
        // button or the move box therefore send their keys to that widget directly.
        QTest::keyClick(Form.get(), Qt::Key(key), modifiers);
    }

    void ReviewTick()
    {
        // timeout is a private signal of QTimer, so it is raised by name. With the direct
        // connection the slots have run when invokeMethod returns, which gives one review step
        // without waiting for the interval.
        QMetaObject::invokeMethod(&TGoPlayProbe(*Form->Go1).ReviewTimer, "timeout", Qt::DirectConnection);
    }

    // Members are built in the order declared: the settings must be empty and the prompt in place
    // before the windows are made. About comes after Form, so the constructor's body links the
    // two.
    TFreshSettings Fresh;
    TScriptedPrompt Prompt;
    QTemporaryDir Dir;
    TForm2 Library;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>();
    TAboutForm About;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST(DesktopNames, PictureNamesTakeTheTypedOrTheChosenExtension)
{
    struct Case {
        const char* name;
        int filter;
        const char* expected;
    };
    // Without an extension, filter 1 gives .png while 0 and 2 give .bmp. A typed .png, .PNG or
    // .bmp wins over the filter. An unknown extension stays and gets .bmp, even with filter 1, and
    // the dot in the folder "/t.d" does not count as one.
    const Case cases[] = {
        {"/t/board", 0, "/t/board.bmp"},         {"/t/board", 1, "/t/board.png"},
        {"/t/board", 2, "/t/board.bmp"},         {"/t/board.png", 0, "/t/board.png"},
        {"/t/board.PNG", 0, "/t/board.PNG"},     {"/t/board.bmp", 1, "/t/board.bmp"},
        {"/t/board.dbf", 1, "/t/board.dbf.bmp"}, {"/t.d/board", 1, "/t.d/board.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString::fromUtf8(c.expected), PictureName(QString::fromUtf8(c.name), c.filter));
    }
}

TEST_F(DesktopTest, PicturesSaveAsPngOrAsTheSameBmp)
{
    Form->Go1->PlayAt(3, 3);
    // Names and filters are used up in step: the first click saves "board" with filter 0 as
    // board.bmp, the second "shot" with filter 1 as shot.png.
    Prompt.FileNames = {PathOf("board"), PathOf("shot")};
    Prompt.ChosenFilters = {0, 1};
    Form->Button8Click();
    Form->Button8Click();

    const std::string direct = QFile::encodeName(PathOf("direct.bmp")).toStdString();
    Form->Go1->SaveImage(direct);
    QFile bmp(PathOf("board.bmp")), same(QString::fromStdString(direct));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly) && same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), bmp.readAll());

    QFile png(PathOf("shot.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // These four bytes open the PNG signature, so the format itself is checked and not just the
    // file's name.
    EXPECT_EQ(QByteArray("\x89PNG", 4), png.read(4));
    QImage read(PathOf("shot.png"), "PNG");
    // PNG is lossless, so the pixels must match. The conversion is needed because a decoder may
    // choose another pixel format, and QImage compares images of different formats as unequal.
    EXPECT_EQ(Form->Go1->BoardBitmap, read.convertToFormat(QImage::Format_RGB32));
}

TEST_F(DesktopTest, ButtonShortcutsAreShownAndActOnlyWhileTheButtonShows)
{
    EXPECT_EQ(QStringLiteral("新游戏 (Ctrl+N)"), Form->Button3->toolTip());
    EXPECT_TRUE(Form->Button2->toolTip().startsWith(QStringLiteral("读文件 (Ctrl+O)")));
    EXPECT_EQ(QStringLiteral("另存为 (Ctrl+Shift+S)"), Form->Button10->toolTip());
    EXPECT_EQ(QStringLiteral("关于 (F1)"), Form->Button14->toolTip());
    Activate();
    // Taken after Activate, whose first activation may already have opened the about dialog, so
    // the check counts just the one from F1.
    const std::size_t dialogs = Prompt.Dialogs.size();
    Key(Qt::Key_F1);
    EXPECT_EQ(dialogs + 1, Prompt.Dialogs.size()) << "F1 shows the about dialog";

    Form->Go1->PlayAt(3, 3);
    Form->Go1->PlayAt(4, 4);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount);
    // Accepts the dialog that Ctrl+N opens, so the outcome rests on the question about the changed
    // game. No answer is queued for that question, and the game stays.
    Prompt.OnDialog = [](QDialog&) { return int(QDialog::Accepted); };
    Key(Qt::Key_N, Qt::ControlModifier);
    Prompt.OnDialog = nullptr;
    ASSERT_EQ(1u, Prompt.Messages.size()) << "Ctrl+N asks about the changed game as 新游戏 does";
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount) << "cancelled";

    Form->Go1->PlayAt(4, 4);
    Form->Button4Click();
    ASSERT_EQ(psReviewing, Form->Go1->Game.Status);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(psReviewing, Form->Go1->Game.Status) << "悔棋 is hidden during the review";
}

TEST_F(DesktopTest, ReviewKeysAndWheelStepJumpAndEnd)
{
    Prompt.FileNames = {WriteGame("long.sgf", 30)};
    Form->Button2Click();
    // CheckBox3 switches the automatic review, as the Space presses below show. It is off here so
    // that no timer tick adds moves between keys.
    Form->CheckBox3->setChecked(false);
    Activate();
    Key(Qt::Key_Right);
    EXPECT_EQ(30, Form->Go1->Game.Record.MoveCount) << "outside a review the keys do nothing";
    Form->Button9->setFocus();
    // Takes back one of the 30 moves, so 29 is the full length in the rest of this test.
    QTest::keyClick(Form->Button9, Qt::Key_Space);
    EXPECT_EQ(29, Form->Go1->Game.Record.MoveCount) << "Space still presses a focused button (悔棋)";

    Form->Button4Click();
    ASSERT_EQ(1, Form->Go1->Game.Record.MoveCount);
    Key(Qt::Key_Right);
    EXPECT_EQ(2, Form->Go1->Game.Record.MoveCount);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(12, Form->Go1->Game.Record.MoveCount);
    Key(Qt::Key_End);
    EXPECT_EQ(29, Form->Go1->Game.Record.MoveCount) << "End ends the review";
    Form->Button4Click();
    // The review starts at move 1 again: PageDown goes to 11, Right to 12, Left back to 11 and
    // PageUp to 1. Home then changes nothing, since a review goes back to the first move and not
    // to the empty board.
    Key(Qt::Key_PageDown);
    Key(Qt::Key_Right);
    EXPECT_EQ(12, Form->Go1->Game.Record.MoveCount);
    Key(Qt::Key_Left);
    EXPECT_EQ(11, Form->Go1->Game.Record.MoveCount);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount);
    Key(Qt::Key_Home);
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount);

    const QPoint centre(200, 200);
    // An angle of 120 is one notch of a common wheel, and a negative one means turned towards the
    // user. The event is sent straight to the board, so the pointer's real position does not
    // matter.
    QWheelEvent down(centre, Form->Go1->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Form->Go1, &down);
    EXPECT_EQ(2, Form->Go1->Game.Record.MoveCount) << "the wheel turned down steps forward";
    QWheelEvent up(centre, Form->Go1->mapToGlobal(centre), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Form->Go1, &up);
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount);

    Key(Qt::Key_Space);
    EXPECT_TRUE(Form->CheckBox3->isChecked()) << "Space starts the timer";
    EXPECT_TRUE(TGoPlayProbe(*Form->Go1).ReviewTimer.isActive());
    Key(Qt::Key_Space);
    EXPECT_FALSE(TGoPlayProbe(*Form->Go1).ReviewTimer.isActive());

    // Typing into the move box keeps its keys.
    Form->Edit1->setFocus();
    // setText leaves the cursor at the end, so Left has a character to move over inside the box.
    Form->Edit1->setText(QStringLiteral("12"));
    QTest::keyClick(Form->Edit1, Qt::Key_Left);
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount);

    Form->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_EQ(psPlaying, Form->Go1->Game.Status) << "Esc ends the review";
    EXPECT_EQ(29, Form->Go1->Game.Record.MoveCount);
    EXPECT_FALSE(Form->Panel3->isVisible());

    // These two handlers bring the game to the counted state, to show that Esc leaves counting as
    // well as a review.
    Form->Button5Click();
    Form->Button16Click();
    ASSERT_EQ(psCounted, Form->Go1->Game.Status);
    Key(Qt::Key_Escape);
    EXPECT_EQ(psPlaying, Form->Go1->Game.Status) << "Esc ends counting";
    EXPECT_EQ(QString(), Form->StatusText(1));
}

TEST_F(DesktopTest, ReviewPanelStaysAfterTheAutomaticReviewEndsByItself)
{
    Prompt.FileNames = {WriteGame("three.sgf", 3)};
    Form->Button2Click();
    Form->Button4Click();
    // The review starts at move 1 of 3: the first tick reaches move 2, the second reaches move 3
    // and ends the review by itself.
    ReviewTick();
    ReviewTick();
    ASSERT_EQ(psPlaying, Form->Go1->Game.Status);
    EXPECT_TRUE(Form->ReviewLingers);
    // isHidden is used because this test does not show the form. isVisible would be false for both
    // panels, whereas isHidden tells whether the panel itself was hidden.
    EXPECT_FALSE(Form->Panel3->isHidden());
    EXPECT_TRUE(Form->Panel2->isHidden());

    // A click on the board played a stone before; now it does nothing.
    Form->Go1->HoverCol = 10;
    Form->Go1->HoverRow = 10;
    Form->Go1Click();
    EXPECT_EQ(3, Form->Go1->Game.Record.MoveCount);

    Form->Button11Click();
    EXPECT_EQ(psReviewing, Form->Go1->Game.Status) << "上一手 reviews again from the move before the last";
    EXPECT_EQ(2, Form->Go1->Game.Record.MoveCount);
    EXPECT_FALSE(Form->ReviewLingers);
    Form->Button7Click();
    EXPECT_FALSE(Form->ReviewLingers) << "ended by the user: the column comes back";
    EXPECT_FALSE(Form->Panel2->isHidden());

    // Lets the review run out again, now to show that Button7Click also closes a panel that
    // lingers after the review has ended.
    Form->Button4Click();
    ReviewTick();
    ReviewTick();
    ASSERT_TRUE(Form->ReviewLingers);
    Form->Button7Click();
    EXPECT_FALSE(Form->ReviewLingers);
    EXPECT_FALSE(Form->Panel2->isHidden());
    EXPECT_TRUE(Form->Panel3->isHidden());
}

TEST_F(DesktopTest, CommandLineOpensTheFirstFileAtStart)
{
    const QString first = WriteGame("first.sgf", 5);
    Form->OpenAtStart({first, WriteGame("second.sgf", 7)});
    Activate();
    // One message for two files, and it names the first. The games have 5 and 7 moves, so the
    // count below tells which was opened.
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(first));
    EXPECT_EQ(5, Form->Go1->Game.Record.MoveCount);
    EXPECT_EQ(first, Form->CurrentFileName);
    EXPECT_EQ(first, TRecentFiles::List().value(0));
}

TEST_F(DesktopTest, AGameWhoseNameIsNotUtf8OpensFromTheCommandLineAndFromADrop)
{
    // 棋谱.sgf and 棋谱2.sgf named in GBK.
    const std::string folder = QFile::encodeName(Dir.path()).toStdString();
    const std::string first = folder + "/\xC6\xE5\xC6\xD7.sgf";
    // The literal is split before the 2 because a hex escape takes as many hex digits as follow:
    // "\xD72" would be read as one number.
    const std::string second = folder + "/\xC6\xE5\xC6\xD7" "2.sgf";
    std::ofstream(first, std::ios::binary) << "(;GM[1]SZ[19];B[aa];W[ba];B[ca])";
    std::ofstream(second, std::ios::binary) << "(;GM[1]SZ[19];B[aa];W[ba])";
    // Laid out as main receives it: the count of 3 includes the program's name, and the closing
    // null is not counted.
    const char* const argv[] = {"tarvel-go", first.c_str(), second.c_str(), nullptr};
    Form->OpenAtStart(CommandLineFiles(3, argv));
    Activate();
    ASSERT_EQ(1u, Prompt.Messages.size());
    const QString r(QChar::ReplacementCharacter);
    // None of the four bytes forms valid UTF-8 with its neighbour, so the shown name has four
    // replacement characters. LocalName must still give back the original bytes, which the
    // following checks compare.
    EXPECT_TRUE(Prompt.Messages[0].Text.contains("/" + r + r + r + r + ".sgf"))
        << Prompt.Messages[0].Text.toStdString();
    EXPECT_EQ(3, Form->Go1->Game.Record.MoveCount);
    EXPECT_EQ(first, LocalName(Form->CurrentFileName));

    QMimeData data;
    // The raw bytes are percent-encoded, as %C6%E5 and so on, because a URL built from a QString
    // could not carry them. The slashes are exempt so that the path keeps its parts.
    data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(second).toPercentEncoding("/"))});
    Form->DropFiles(DroppedFiles(&data));
    EXPECT_EQ(2, Form->Go1->Game.Record.MoveCount);
    EXPECT_EQ(second, LocalName(Form->CurrentFileName));
    EXPECT_EQ(1u, Prompt.Messages.size());

    // The recent files keep the name's bytes too.
    Form->OpenRecent(TRecentFiles::List().value(1));
    EXPECT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(first, LocalName(Form->CurrentFileName));
    EXPECT_EQ(3, Form->Go1->Game.Record.MoveCount);
}

TEST_F(DesktopTest, UnreadableStartFileLeavesAnEmptyBoardWithTheError)
{
    Form->OpenAtStart({PathOf("missing.sgf")});
    Activate();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(TPromptIcon::Error, Prompt.Messages[0].Icon);
    EXPECT_EQ(0, Form->Go1->Game.Record.MoveCount);
    EXPECT_TRUE(Form->CurrentFileName.isEmpty());
    EXPECT_TRUE(TRecentFiles::List().isEmpty());
}

TEST_F(DesktopTest, DroppedGameOpensAsReadFileAfterTheSaveQuestion)
{
    const QString game = WriteGame("drop.sgf", 4);
    Form->Go1->PlayAt(3, 3);
    // One answer for each drop: the first is cancelled and keeps the game, the second discards the
    // change and opens the file.
    Prompt.Answers = {IdCancel, IdNo};
    Form->DropFiles({game});
    EXPECT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(1, Form->Go1->Game.Record.MoveCount) << "cancelled: the game stays";
    Form->DropFiles({game});
    EXPECT_EQ(4, Form->Go1->Game.Record.MoveCount);
    EXPECT_EQ(game, Form->CurrentFileName);

    Form->Button4Click();
    Form->DropFiles({WriteGame("other.sgf", 6)});
    EXPECT_EQ(psReviewing, Form->Go1->Game.Status) << "no drop while 读文件 is hidden";
}

TEST_F(DesktopTest, LibraryWindowOpensDroppedLibrariesAndImportsDroppedGames)
{
    const QString name = PathOf("games.dbf");
    Prompt.FileNames = {name};
    // Creates the library and closes it again, so that games.dbf exists on disk and can be dropped
    // later.
    Library.N2Click();
    Library.N10Click();
    ASSERT_FALSE(Library.TarvelDbf1.IsOpen);

    Library.DropFiles({WriteGame("a.sgf", 3)});
    ASSERT_EQ(1u, Prompt.Messages.size()) << "no library open: said so";

    Library.DropFiles({name});
    ASSERT_TRUE(Library.TarvelDbf1.IsOpen);
    // The second file holds no moves and still counts as a game, so the status must show 2.
    Library.DropFiles({WriteGame("b.sgf", 3), WriteGame("c.mgt", 0)});
    // qWaitFor keeps handling events while it waits, so the worker's results can reach the window.
    // The 30000 milliseconds are an upper limit, not a fixed delay.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Library.Working(); }, 30000)) << "the import runs on a worker";
    EXPECT_EQ(QStringLiteral("2"), Library.StatusText(1));
    EXPECT_EQ(QFileInfo(name).absoluteFilePath(), TSettings().Text(TSettings::LastLibrary));
}

TEST_F(DesktopTest, LibraryWindowOffersTheLastLibraryOnce)
{
    const QString name = PathOf("last.dbf");
    Prompt.FileNames = {name};
    Library.N2Click();
    Library.N10Click();

    // Stands for the next run of the program: it knows of the library through the stored settings,
    // not from the Library window.
    TForm2 later;
    Prompt.Answers = {IdYes};
    later.OfferLastLibrary();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QFileInfo(name).absoluteFilePath()));
    EXPECT_TRUE(later.TarvelDbf1.IsOpen);
    later.N10Click();
    later.OfferLastLibrary();
    EXPECT_EQ(1u, Prompt.Messages.size()) << "once a run";

    // The settings still name the file, so the unchanged message count shows that its existence is
    // checked before it is offered.
    QFile::remove(name);
    TForm2 afterRemoval;
    afterRemoval.OfferLastLibrary();
    EXPECT_EQ(1u, Prompt.Messages.size()) << "a library that has gone is not offered";
}

TEST_F(DesktopTest, SettingsLastAcrossWindows)
{
    // The switches and the stone style are set to the opposite of their defaults, which the test
    // of damaged settings lists. Otherwise a setting that was not restored would look the same as
    // one that was.
    Form->CheckBox2->setChecked(false);
    Form->CheckBox1->setChecked(true);
    Form->LastMoveAction->setChecked(false);
    EXPECT_FALSE(Form->Go1->ShowLastMove());
    Form->StoneStyleActions[0]->trigger();
    EXPECT_EQ(0, Form->Go1->ChessBitmapType());
    // The box is in seconds and the board in milliseconds: 30 is limited to 10 and gives 10000,
    // 0.1 is raised to 0.2 and gives 200, and 0.5 passes unchanged as 500.
    Form->SpinEdit1->setValue(30);
    EXPECT_EQ(10000, Form->Go1->AutoReviewTimes()) << "10 seconds at most";
    Form->SpinEdit1->setValue(0.1);
    EXPECT_EQ(200, Form->Go1->AutoReviewTimes()) << "0.2 seconds at least";
    Form->SpinEdit1->setValue(0.5);
    EXPECT_EQ(500, Form->Go1->AutoReviewTimes());
    // The size the user gave the window.
    Form->show();
    Form->resize(900, 700);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Form->close());

    // Both the controls and the board are checked, since a restored value has to reach the two of
    // them.
    TForm1 next;
    EXPECT_EQ(QSize(900, 700), next.size());
    EXPECT_EQ(500, next.Go1->AutoReviewTimes());
    EXPECT_DOUBLE_EQ(0.5, next.SpinEdit1->value());
    EXPECT_FALSE(next.CheckBox2->isChecked());
    EXPECT_FALSE(next.Go1->FlashDownChess());
    EXPECT_TRUE(next.CheckBox1->isChecked());
    EXPECT_TRUE(next.Go1->DisplayNo());
    EXPECT_FALSE(next.LastMoveAction->isChecked());
    EXPECT_FALSE(next.Go1->ShowLastMove());
    EXPECT_EQ(0, next.Go1->ChessBitmapType());
    EXPECT_TRUE(next.StoneStyleActions[0]->isChecked());
}

TEST_F(DesktopTest, DamagedSettingsGiveTheDefaultsSilently)
{
    {
        // Opened with the program's own names just to learn where its settings file lies. The
        // inner block closes the damaged file, and so flushes it, before the next window reads it.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarvel-go"),
                      QStringLiteral("tarvel-go"));
        const QString file = raw.fileName();
        raw.sync();
        // The folder may not exist yet, as the settings were cleared, and QFile does not create
        // folders.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // Several kinds of damage at once: a word where a switch is expected, control characters,
        // a style number out of range, a section without its closing bracket and a broken byte
        // array. The style must come out as 1, not 7.
        damaged.write("[board]\nflash=perhaps\nnumbers=\x01\x02\nstoneStyle=7\n[windows\nmain=@ByteArray(zz\n");
    }
    TForm1 next;
    EXPECT_TRUE(next.CheckBox2->isChecked());
    EXPECT_FALSE(next.CheckBox1->isChecked());
    EXPECT_TRUE(next.Go1->ShowLastMove());
    EXPECT_EQ(1, next.Go1->ChessBitmapType());
    EXPECT_TRUE(Prompt.Messages.empty());
}

TEST_F(DesktopTest, RecentFilesKeepEightAndDropAFileThatHasGone)
{
    // Ten names leave g9 down to g2. Adding g5 again moves it to the front without a second entry,
    // giving g5, g9, g8, g7, g6, g4, g3, g2. The files need not exist to be listed.
    for (int i = 0; i < 10; ++i)
        TRecentFiles::Add(PathOf(("g" + std::to_string(i) + ".sgf").c_str()));
    TRecentFiles::Add(PathOf("g5.sgf"));
    const QStringList names = TRecentFiles::List();
    ASSERT_EQ(8, names.size());
    EXPECT_EQ(PathOf("g5.sgf"), names[0]);
    EXPECT_EQ(PathOf("g9.sgf"), names[1]);
    EXPECT_FALSE(names.contains(PathOf("g1.sgf")));

    // g9.sgf was not written, so opening it must report the loss and take the name off the list.
    Form->OpenRecent(PathOf("g9.sgf"));
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("已不存在")));
    EXPECT_FALSE(TRecentFiles::List().contains(PathOf("g9.sgf")));

    const QString game = WriteGame("here.sgf", 2);
    TRecentFiles::Add(game);
    Form->OpenRecent(game);
    EXPECT_EQ(2, Form->Go1->Game.Record.MoveCount);
}

TEST_F(DesktopTest, BoardMenuOffersTheMarkButNotWhileARegionIsDrawn)
{
    Form->show();
    auto* menu = Form->Go1->findChild<QMenu*>();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->actions().contains(Form->LastMoveAction));
    // Raises the request as a right click would. The test goes on while the menu is open, so the
    // handler has to open it without blocking.
    emit Form->Go1->customContextMenuRequested(QPoint(50, 50));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // Armed, the overlay claims the right button for drawing a region, and the same request must
    // then leave the menu closed.
    TBoardOverlay overlay(Form->Go1, Form->Go1->GridOrigin(), Form->Go1->GridCell());
    overlay.SetArmed(true);
    emit Form->Go1->customContextMenuRequested(QPoint(50, 50));
    EXPECT_FALSE(menu->isVisible()) << "the right button draws the region then";
}

TEST_F(DesktopTest, ALibraryOnTheCommandLineOpensInTheLibraryWindow)
{
    const QString name = PathOf("start.dbf");
    Prompt.FileNames = {name};
    // Makes the library file and closes it, so that the command line below has an existing one to
    // open.
    Library.N2Click();
    Library.N10Click();
    Form->OpenAtStart({name});
    Activate();
    EXPECT_TRUE(Library.TarvelDbf1.IsOpen);
    EXPECT_TRUE(Library.isVisible()) << "the library window was shown";
    EXPECT_TRUE(Form->Button18->isEnabled());
}

TEST_F(DesktopTest, TheRightClickOnReadFileListsTheRecentFiles)
{
    const QString game = WriteGame("recent.sgf", 2);
    // The missing file is added first, so it comes second in the menu: the list shows it without
    // looking for it on disk.
    TRecentFiles::Add(PathOf("gone.sgf"));
    TRecentFiles::Add(game);
    Form->show();
    emit Form->Button2->customContextMenuRequested(QPoint(5, 5));
    const QList<QAction*> items = Form->RecentMenu->actions();
    ASSERT_EQ(2, items.size());
    EXPECT_EQ(QStringLiteral("recent.sgf"), items[0]->text());
    // Choosing an entry closes the menu before the action runs, and this repeats that order. The
    // entries must therefore outlive the hiding of the menu.
    Form->RecentMenu->hide();
    items[0]->trigger();
    EXPECT_EQ(2, Form->Go1->Game.Record.MoveCount);
    EXPECT_EQ(game, Form->CurrentFileName);
}
