/*
 * Plays games between a user and a Go engine through the main window and checks the board, the
 * record, the status line and the reports of failure. StartGame fills in the engine dialog from a
 * scripted handler and runs a fake engine whose options fix its moves, its delay and its failures;
 * other tests run GNU Go itself and are skipped where it is not installed. The engine is a process
 * of its own, so the tests wait for Ready before the first click and for EngineWaits after a move.
 * The fake engine's Log file shows which commands reached it and in which order.
 */
#include "app/EngineMatch.h"

#include "PrivateSettings.h"
#include "ScriptedPrompt.h"
#include "WindowWait.h"
#include "app/EngineDialog.h"
#include "app/MainWindow.h"
#include "gtp/GtpEngine.h"
#include "record/Gb18030.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Needs python3 on the path. Options are appended to this string, so each addition has to begin
// with a blank.
const QString FakeEngine = QStringLiteral("python3 " TARVEL_FIXTURES "/net/fake_gtp.py");

std::string ReadAll(const QString& fileName)
{
    // A file that cannot be opened gives an empty string, so a search in it fails the test instead
    // of passing unnoticed.
    std::ifstream in(fileName.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window, from the default settings (kept in the tests' own folder), without tones.
class EngineMatchTest : public ::testing::Test {
protected:
    // The former tone sink is kept and put back by the destructor, because the sink is shared by
    // the whole process and would otherwise stay silent for later tests.
    EngineMatchTest() : FSavedSink(SetToneSink([](std::uint16_t, std::int32_t) {})) { ClearSettings(); }
    ~EngineMatchTest() override { SetToneSink(FSavedSink); }

    // Starts a game against the fake engine with the given arguments; the user plays colour.
    void StartGame(const QString& arguments, int colour = 1, int handicap = 0)
    {
        // The handler runs inside the click on Button21 below and takes the place of the user at
        // the dialog. It captures by value because it stays in Prompt after this method has
        // returned.
        Prompt.OnDialog = [=, this](QDialog& dialog) {
            auto& form = dynamic_cast<TEngineForm&>(dialog);
            form.ComboEngine->setCurrentIndex(1);
            // The folder's name has blanks: the command line quotes it as a shell would.
            form.EditCommand->setText(FakeEngine + " --log '" + Log + "' " + arguments);
            form.ComboColour->setCurrentIndex(colour == 2 ? 1 : 0);
            // The list has no entry for one stone: index 0 is an even game, 2 stones are index 1
            // and 5 stones are index 4. A handicap of 1 therefore also selects the even game.
            form.ComboHandicap->setCurrentIndex(handicap > 0 ? handicap - 1 : 0);
            form.EditName->setText(QStringLiteral("张三"));
            return QDialog::Accepted;
        };
        Form.Button21->click();
        // The game counts as playing at once, before the engine has answered its first commands. A
        // failed assertion here leaves only StartGame, and the calling test goes on.
        ASSERT_TRUE(Match().Playing());
    }

    TEngineMatch& Match() { return *Form.EngineMatch1; }
    // Useful only after a move: the click has to set Thinking before it returns, or a wait on this
    // would end before the engine was asked.
    bool EngineWaits() { return !Match().Game.Thinking; }

    // Columns count from the left and rows from the top, both from 0, so (3, 15) is D4 in the
    // engine's notation: the fourth letter, and 19 - 15 = 4. The 10 pixels move the click off the
    // corner of the point's cell. The sizes are those of the 19x19 board.
    void ClickPoint(int column, int row)
    {
        const QPoint at(TGoPlay::BoardOrigin + column * TGoPlay::CellSize + 10,
                        TGoPlay::BoardOrigin + row * TGoPlay::CellSize + 10);
        QTest::mouseMove(Form.Go1, at);
        QTest::mouseClick(Form.Go1, Qt::LeftButton, {}, at);
    }

    // Reads the position of play. The board on which dead stones are cleared for the count is
    // Rules.WorkBoard, which the counting tests read themselves.
    std::uint8_t At(int column, int row) const { return Form.Go1->Game.Rules.Board[TGoManager::Index(column, row)]; }

    // The order of these members matters. Log is made from Dir, and Prompt is built before Form
    // and destroyed after it, so a message or dialog raised by the window meets the script for the
    // window's whole life.
    QTemporaryDir Dir;
    QString Log = Dir.filePath(QStringLiteral("commands"));
    TScriptedPrompt Prompt;
    TForm1 Form;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(EngineMatchTest, TheDialogStartsWithGnuGoAndRemembersTheChoice)
{
    TEngineForm form;
    form.SetSettings(TEngineSettings::Load());
    TEngineSettings s = form.Settings();
    EXPECT_TRUE(s.GnuGo);
    EXPECT_EQ(QStringLiteral("gnugo --mode gtp --chinese-rules --level 10"), s.EngineCommandLine());
    EXPECT_EQ(1, s.UserColour);
    EXPECT_EQ(0, s.Handicap);
    EXPECT_EQ(7.5, s.Komi);
    EXPECT_EQ(60, s.MoveSeconds);
    EXPECT_EQ(19, s.BoardSize);
    EXPECT_EQ(3, form.ComboSize->count());
    EXPECT_FALSE(form.EditCommand->isEnabled());

    // The komi follows the handicap in both directions: choosing stones sets half a point, and
    // going back to an even game brings 7.5 again.
    form.ComboHandicap->setCurrentIndex(3);
    EXPECT_EQ(0.5, form.SpinKomi->value()) << "a handicap game has half a point";
    form.ComboHandicap->setCurrentIndex(0);
    EXPECT_EQ(7.5, form.SpinKomi->value());
    form.ComboEngine->setCurrentIndex(1);
    EXPECT_TRUE(form.EditCommand->isEnabled());
    EXPECT_FALSE(form.SpinLevel->isEnabled());
    // The blanks at both ends are there to be trimmed; the command line loaded below has none.
    form.EditCommand->setText(QStringLiteral("  /opt/engine --gtp  "));
    form.ComboColour->setCurrentIndex(1);
    form.ComboHandicap->setCurrentIndex(4);
    // The field is disabled while another engine is chosen, yet its value is still saved, so a
    // return to GNU Go finds the level as it was left.
    form.SpinLevel->setValue(3);
    form.SpinMoveSeconds->setValue(5);
    form.ComboSize->setCurrentIndex(1);
    form.Settings().Save();

    // Loaded afresh from the stored settings, so the values below have passed through Save and are
    // not the dialog's own.
    s = TEngineSettings::Load();
    EXPECT_FALSE(s.GnuGo);
    EXPECT_EQ(QStringLiteral("/opt/engine --gtp"), s.EngineCommandLine());
    EXPECT_EQ(2, s.UserColour);
    EXPECT_EQ(5, s.Handicap);
    EXPECT_EQ(0.5, s.Komi);
    EXPECT_EQ(3, s.Level);
    EXPECT_EQ(5, s.MoveSeconds);
    EXPECT_EQ(13, s.BoardSize);
}

TEST_F(EngineMatchTest, TheEngineAnswersAMoveWhileTheWindowGoesOn)
{
    // The delay of 0.3 seconds leaves time for the second click below to fall while the engine is
    // thinking.
    StartGame(QStringLiteral("--think 0.3 --moves Q16,R4"));
    EXPECT_TRUE(Form.Panel2->isHidden());
    EXPECT_FALSE(Match().Panel9->isHidden());
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }));
    // The engine's name is known only once it is ready, and goes to White because the user plays
    // Black here.
    EXPECT_EQ("Fake Engine 0.1", Form.Go1->Game.Record.PlayerWhite);
    EXPECT_EQ("张三", Gb18030::ToUtf8(Form.Go1->Game.Record.PlayerBlack));
    EXPECT_EQ("7.5", Form.Go1->Game.Record.Komi);
    EXPECT_EQ(QDate::currentDate().toString(Qt::ISODate).toStdString(), Form.Go1->Game.Record.Date);

    ClickPoint(3, 15);
    EXPECT_EQ(TGoManager::Black, At(3, 15));
    EXPECT_EQ(QStringLiteral("电脑思考中…"), Form.StatusText(1));
    ClickPoint(5, 5);
    EXPECT_EQ(TGoManager::Empty, At(5, 5)) << "clicks wait while the engine thinks";
    ASSERT_TRUE(WaitUntil([&] { return EngineWaits(); }));
    EXPECT_EQ(TGoManager::White, At(15, 3));
    EXPECT_EQ(2, Form.Go1->Game.Record.MoveCount);
    // The status counts columns from 1 and names rows by letters from the top: Q16 is column 15
    // and row 3 on the board, shown as 16 and d.
    EXPECT_EQ(QStringLiteral("已下2手 白(16,d)"), Form.StatusText(1));
    // The user's move has to reach the engine before it is asked for its own, or it would answer
    // from an older position.
    EXPECT_NE(std::string::npos, ReadAll(Log).find("play b D4\ngenmove w\n")) << ReadAll(Log);

    // The user resigns: the status says the game is over and who won.
    Prompt.Answers = {IdYes};
    Match().Button27->click();
    EXPECT_EQ("W+R", Form.Go1->Game.Record.Result);
    EXPECT_EQ(QStringLiteral("对局结束 白中盘胜"), Form.StatusText(1));
}

TEST_F(EngineMatchTest, TakeBackUndoesTheUserAndTheEngineTogether)
{
    StartGame(QStringLiteral("--moves Q16,R4,C3"));
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }));
    ClickPoint(3, 15);
    ASSERT_TRUE(WaitUntil([&] { return EngineWaits(); }));
    ClickPoint(3, 3);
    ASSERT_TRUE(WaitUntil([&] { return EngineWaits(); }));
    ASSERT_EQ(4, Form.Go1->Game.Record.MoveCount);
    // One press removes two moves, the engine's answer and the user's move before it, so the count
    // goes from 4 to 2 and the user is to move again.
    Match().Button26->click();
    EXPECT_EQ(2, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(TGoManager::Empty, At(3, 3));
    EXPECT_EQ(TGoManager::Empty, At(17, 15));
    EXPECT_EQ(1, Form.Go1->Game.Rules.SideToMove);
    // Taken back while the engine thinks: the user's move now, the engine's when it comes.
    ClickPoint(2, 2);
    // The engine's reply is still due after this press. It has to be awaited and then undone as
    // well, or the engine's board would hold moves the window has dropped.
    Match().Button26->click();
    ASSERT_TRUE(WaitUntil([&] { return EngineWaits(); }));
    EXPECT_EQ(2, Form.Go1->Game.Record.MoveCount);
    EXPECT_EQ(TGoManager::Empty, At(2, 2));
    EXPECT_EQ(TGoManager::Empty, At(2, 16));
    // The reply has come, but the undo commands may still be on their way; the log is complete
    // only when the engine has nothing left to answer.
    ASSERT_TRUE(WaitUntil([&] { return !Match().Engine1.Engine.Busy(); }));
    const std::string log = ReadAll(Log);
    // The first pair of undo belongs to the press between moves, the second to the press during
    // thought, where both come after the genmove they cancel. Point (2, 2) is C17, since 19 - 2 =
    // 17.
    EXPECT_NE(std::string::npos, log.find("genmove w\nundo\nundo\nplay b C17\ngenmove w\nundo\nundo\n")) << log;
}

TEST_F(EngineMatchTest, TwoPassesEndTheGameAndTheEngineMarksTheDeadStones)
{
    StartGame(QStringLiteral("--moves Q16,pass --dead Q16"));
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }));
    ClickPoint(3, 15);
    ASSERT_TRUE(WaitUntil([&] { return EngineWaits(); }));
    // The user passes, and the fake engine's second scripted move is a pass too, which ends the
    // play.
    Match().Button25->click();
    // Counting alone is not enough to wait for: the engine is still needed to name the dead
    // stones, and has done so when it is no longer running.
    ASSERT_TRUE(WaitUntil([&] { return Form.Go1->Game.Status == psCounting && !Match().Engine1.Engine.Running(); }));
    EXPECT_FALSE(Match().Playing());
    EXPECT_TRUE(Match().Panel9->isHidden());
    EXPECT_EQ(TGoManager::Empty, Form.Go1->Game.Rules.WorkBoard[TGoManager::Index(15, 3)]) << "the engine's word";
    EXPECT_TRUE(Form.DeadMarked);

    const TGoInOut& record = Form.Go1->Game.Record;
    // D4, Q16 and the two passes. Moves are numbered from 0, so the passes are 2 and 3.
    ASSERT_EQ(4, record.MoveCount);
    EXPECT_TRUE(record.IsPass(2));
    EXPECT_TRUE(record.IsPass(3));
    EXPECT_EQ(TGoInOut::White, record.MoveColour(3));
    Form.Button16->click();
    // Black holds the whole board: 361 against 180.5 + 3.75.
    EXPECT_EQ(QStringLiteral("黑胜\n176又3/4子"), Form.Label8->text());
    Form.Button20->click();
    // In quarter stones the margin is 4 * 361 - 722 - 15 = 707, which is 176 stones and 3
    // quarters, or 707 halves of a point, 353.5.
    EXPECT_EQ("B+353.5", Form.Go1->Game.Record.Result);
    EXPECT_EQ("黑胜176又3/4子", Gb18030::ToUtf8(Form.Go1->Game.Record.ResultText));
    EXPECT_NE(std::string::npos, Form.Go1->Game.Record.SgfText().find("RE[B+353.5]"));
}

TEST_F(EngineMatchTest, AFailingEngineIsReportedAndTheGameStays)
{
    StartGame(QStringLiteral("--exit-on genmove"));
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }));
    ClickPoint(3, 15);
    // The engine exits on being asked for its move, so the end of the game arrives some time after
    // the click.
    ASSERT_TRUE(WaitUntil([&] { return !Match().Playing(); }));
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("人机对战"), Prompt.Messages[0].Caption);
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("退出码 3"))) << Prompt.Messages[0].Text.toStdString();
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("fake engine gives up")));
    // The user's D4 stays on the record and still counts as an unsaved change, and the ordinary
    // panel comes back in place of the engine's.
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount);
    EXPECT_TRUE(Form.Go1->Game.Modified());
    EXPECT_FALSE(Form.Panel2->isHidden());
}

TEST_F(EngineMatchTest, AnEngineThinkingPastTheTimeOfAMoveIsEndedAndTheUserTold)
{
    Prompt.OnDialog = [this](QDialog& dialog) {
        auto& form = dynamic_cast<TEngineForm&>(dialog);
        form.ComboEngine->setCurrentIndex(1);
        form.EditCommand->setText(FakeEngine + " --think 30");
        form.SpinMoveSeconds->setValue(1);
        return QDialog::Accepted;
    };
    Form.Button21->click();
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }));
    ClickPoint(3, 15);
    // Four seconds are more than the one second allowed for a move and far less than the 30 the
    // engine would think, so only the time limit can end the game within this wait.
    ASSERT_TRUE(WaitUntil([&] { return !Match().Playing(); }, 4000));
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("1秒内没有回答命令“genmove w”")))
        << Prompt.Messages[0].Text.toStdString();
    EXPECT_EQ(1, Form.Go1->Game.Record.MoveCount);
}

TEST_F(EngineMatchTest, ACommandThatDoesNotStartIsReported)
{
    // StartGame would not do here, as it asserts that a game is being played right after the
    // click.
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& form = dynamic_cast<TEngineForm&>(dialog);
        form.ComboEngine->setCurrentIndex(1);
        form.EditCommand->setText(QStringLiteral("no-such-engine --gtp"));
        return QDialog::Accepted;
    };
    Form.Button21->click();
    ASSERT_TRUE(WaitUntil([&] { return !Prompt.Messages.empty(); }));
    EXPECT_TRUE(Prompt.Messages[0].Text.contains(QStringLiteral("找不到电脑引擎程序“no-such-engine”")));
    EXPECT_FALSE(Match().Playing());
}

TEST_F(EngineMatchTest, CountingAnyGameAsksGnuGoForTheDeadStones)
{
    if (!TEngineMatch::EngineAvailable(TEngineSettings()))
        GTEST_SKIP() << "gnugo is not installed";
    // Saved, not entered in a dialog: counting a loaded game opens none and takes the engine from
    // the stored settings. The low level keeps GNU Go quick.
    TEngineSettings settings;
    settings.Level = 1;
    settings.Save();
    // A game GNU Go finished against itself; nine of its stones are dead.
    TGoInOut game;
    game.LoadSgfFile(TARVEL_FIXTURES "/net/gnugo_selfplay.sgf");
    Form.Go1->LoadRecord(game);
    Form.Button5->click();
    ASSERT_EQ(psCounting, Form.Go1->Game.Status);
    // Counting begins at once, and the dead stones are cleared later, when GNU Go has judged the
    // position. The three points below are a sample of them.
    ASSERT_TRUE(WaitUntil([&] { return Form.DeadMarked; }, 30000));
    EXPECT_EQ(QStringLiteral("电脑已标出死棋，点击棋盘可以再清除。"), Form.StatusText(1));
    for (const auto& [c, r] : {std::pair{14, 1}, std::pair{7, 3}, std::pair{1, 11}})
        EXPECT_EQ(TGoManager::Empty, Form.Go1->Game.Rules.WorkBoard[TGoManager::Index(c, r)]);
    Form.Button16->click();
    // With 178 points for Black, 4 * 178 - 722 - 15 = -25 quarter stones at a komi of 7.5: White
    // wins by 6 and a quarter, which is 12.5 points.
    EXPECT_EQ(QStringLiteral("对局结束 白胜6又1/4子（黑178 白183 未定0）"), Form.StatusText(1));
    EXPECT_EQ(QStringLiteral("白胜\n6又1/4子"), Form.Label8->text());
    Form.Button20->click();
    EXPECT_EQ("W+12.5", Form.Go1->Game.Record.Result) << "the file's own result stays";
}

TEST_F(EngineMatchTest, GnuGoAnswersInTheWindow)
{
    if (!TEngineMatch::EngineAvailable(TEngineSettings()))
        GTEST_SKIP() << "gnugo is not installed";
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& form = dynamic_cast<TEngineForm&>(dialog);
        form.SpinLevel->setValue(1);
        return QDialog::Accepted;
    };
    Form.Button21->click();
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }, 10000));
    // The full name and version are compared, so another release of GNU Go fails here.
    EXPECT_EQ("GNU Go 3.8", Form.Go1->Game.Record.PlayerWhite);
    ClickPoint(3, 15);
    // Both conditions are needed: the second move has to be on the record and the engine has to be
    // done with its turn.
    ASSERT_TRUE(WaitUntil([&] { return Form.Go1->Game.Record.MoveCount == 2 && EngineWaits(); }, 20000));
    EXPECT_EQ(TGoInOut::White, Form.Go1->Game.Record.MoveColour(1));
    EXPECT_TRUE(Prompt.Messages.empty());
    Match().Button29->click();
    EXPECT_FALSE(Match().Playing());
    EXPECT_EQ(2, Form.Go1->Game.Record.MoveCount) << "leaving keeps the game";
}

// A 9x9 game against GNU Go: the board is 9x9, GNU Go answers on it, and the record says so.
TEST_F(EngineMatchTest, GnuGoPlaysOnTheBoardChosen)
{
    if (!TEngineMatch::EngineAvailable(TEngineSettings()))
        GTEST_SKIP() << "gnugo is not installed";
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& form = dynamic_cast<TEngineForm&>(dialog);
        form.SpinLevel->setValue(1);
        form.ComboSize->setCurrentIndex(2);
        return QDialog::Accepted;
    };
    Form.Button21->click();
    ASSERT_TRUE(WaitUntil([&] { return Match().Engine1.Engine.Ready(); }, 10000));
    EXPECT_EQ(9, Form.Go1->Game.Rules.Size);
    EXPECT_EQ(9, Match().Engine1.Engine.BoardSize());
    // E5, the centre, in the 9x9 board's points of 44 pixels from (22, 22).
    const QPoint centre(22 + 44 * 4 + 20, 22 + 44 * 4 + 20);
    QTest::mouseMove(Form.Go1, centre);
    QTest::mouseClick(Form.Go1, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(WaitUntil([&] { return Form.Go1->Game.Record.MoveCount == 2 && EngineWaits(); }, 20000));
    EXPECT_EQ(TGoManager::Black, At(4, 4));
    // Begun off the board, so that a move that was not filled in cannot be taken for a point on
    // it.
    std::int32_t column = -1, row = -1;
    Form.Go1->Game.Record.GetMove(1, column, row);
    EXPECT_TRUE(Form.Go1->Game.Rules.OnBoard(column, row)) << column << "," << row;
    EXPECT_TRUE(Prompt.Messages.empty());
    Match().Button29->click();
    EXPECT_NE(std::string::npos, Form.Go1->Game.Record.SgfText().find("SZ[9]"));
}
