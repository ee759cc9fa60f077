/*
 * Drives whole TForm1 windows through the network game: entering network mode, challenging,
 * playing, chatting, agreeing on a setup, counting and losing the link. Most tests use
 * NetMatchTest, which holds two windows in one process: a click or a direct call on one window
 * goes through a real local socket, and the test runs the event loop with WaitUntil until the
 * other window shows the effect. The rest open one window and, where they need a rival, play it
 * over a raw socket. Prompts, tones and settings are shared by the whole process, so tests script
 * them before the step that uses them and put them back afterwards.
 */
#include "PrivateSettings.h"
#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/ChallengeDialog.h"
#include "app/GameInfoDialog.h"
#include "app/MainWindow.h"
#include "app/NetPanel.h"
#include "net/NetGo.h"
#include "net/OnlineIP.h"
#include "net/SocketErrors.h"
#include "record/Gb18030.h"
#include "tests/net/NetTestSupport.h"
#include "ui/Settings.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <utility>
#include <vector>

namespace {

// The frequencies, in order, that the sink records when a rival's move comes in while CheckBox4 is
// checked. A move the board refuses puts a 40 in front of them.
const std::vector<std::uint16_t> OpponentTone{2093, 1976, 1857};

// Asks for the widget's own hidden flag. isVisible() would also need every ancestor on screen, so
// it would be false for a panel of a window that has not been shown.
bool Shown(const QWidget* widget)
{
    return !widget->isHidden();
}

// The split keeps empty parts, so the blank line of the opening text counts as a line, and an
// empty memo gives one empty string rather than an empty list.
QStringList MemoLines(const TForm1& form)
{
    return form.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// constLast() needs a list that is not empty, which MemoLines guarantees.
QString LastMemoLine(const TForm1& form)
{
    return MemoLines(form).constLast();
}

// A left click on the board at point (column, row), as the mouse gives it.
void ClickPoint(TForm1& form, int column, int row)
{
    // The middle of the point's cell, as the board of the game is drawn (a smaller one has larger
    // cells).
    const qreal cell = form.Go1->GridCell();
    // Adding 0.5 aims at the middle of the cell, so rounding to whole pixels cannot reach a
    // neighbour. With a cell of 20 pixels, column 3 is clicked 70 pixels right of the grid's
    // origin.
    const QPoint at = (form.Go1->GridOrigin() + QPointF((column + 0.5) * cell, (row + 0.5) * cell)).toPoint();
    QTest::mouseMove(form.Go1, at);
    QTest::mouseClick(form.Go1, Qt::LeftButton, {}, at);
}

// Reads the array of the rules, not the picture: 1 stands for a black stone, 2 for a white one.
int StoneAt(const TForm1& form, int column, int row)
{
    return form.Go1->Game.Rules.Board[TGoManager::Index(column, row)];
}

// Closes a raw socket when the test ends, however it ends.
struct TRawPeer {
    // -1 means that no descriptor is held. A test that closes early must put -1 back, as
    // std::exchange does, or the destructor would close a number the process may have given to
    // something else by then.
    int Fd = -1;
    ~TRawPeer()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// A prompt whose user takes a while: each message box first runs Meanwhile (once), then answers
// No. Installed for its lifetime.
class TSlowPrompt final : public TPrompt {
public:
    // Runs inside MessageBox(), while the window that asked is still waiting for its answer. It
    // may run the event loop, so the other window can go on playing.
    std::function<void()> Meanwhile;
    int Asked = 0;

    // Prompts nest like a stack: the one found here is put back by the destructor, so a later
    // prompt must be destroyed before an earlier one.
    TSlowPrompt() : FPrevious(SetPrompt(this)) {}
    ~TSlowPrompt() override { SetPrompt(FPrevious); }
    // A copy would put the previous prompt back on its own destruction, while the first object is
    // still meant to be installed.
    TSlowPrompt(const TSlowPrompt&) = delete;
    TSlowPrompt& operator=(const TSlowPrompt&) = delete;

    int MessageBox(QWidget*, const QString&, const QString&, TPromptIcon, TPromptButtons) override
    {
        ++Asked;
        // The member is emptied before the call, so a message box opened by Meanwhile itself is
        // answered at once instead of running it again.
        if (const std::function<void()> meanwhile = std::exchange(Meanwhile, nullptr))
            meanwhile();
        return IdNo;
    }
    // An empty name is what a cancelled file dialog gives.
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    // 0 equals QDialog::Rejected, so a dialog opened under this prompt ends as if dismissed.
    int ShowModal(QDialog&) override { return 0; }

private:
    // Not owned; it must outlive this object.
    TPrompt* FPrevious;
};

// Two windows of one process on one port of 127.0.0.1: Master waits as ring master, Rival
// enters network mode too and then challenges it. Tones are recorded, not played.
class NetMatchTest : public ::testing::Test {
protected:
    // FSavedSink is declared last, so it is initialised last: Tones already exists when the sink
    // that writes to it is installed. The sink serves both windows and drops the duration.
    NetMatchTest()
        : FSavedSink(SetToneSink([this](std::uint16_t frequency, std::int32_t) { Tones.push_back(frequency); }))
    {
        // Port 0 lets the system pick a free port on listening, so tests do not collide with each
        // other or with a running program. It has to be set before network mode is entered.
        for (TForm1* form : {&Master, &Rival})
            form->NetGo1->SetPort("0");
    }

    // Master enters network mode and waits as ring master on a port the system chose; both
    // windows then use that port, as two players who agreed on one.
    void MasterWaits()
    {
        // The click starts the listening, so the port chosen by the system can be read right after
        // it.
        Master.Button19->click();
        Port = Master.NetGo1->Server->ListeningPort();
        ASSERT_GT(Port, 0);
        // Rival needs the number to find Master. Master gets it too, so that listening again after
        // a link is given up takes the same port and not a new one.
        for (TForm1* form : {&Master, &Rival})
            form->NetGo1->SetPort(std::to_string(Port));
    }
    ~NetMatchTest() override { SetToneSink(FSavedSink); }

    // Both windows in network mode, the rival's challenge answered: the game has begun.
    void Link()
    {
        // A failed ASSERT inside a helper returns from the helper alone; the test that called it
        // carries on.
        MasterWaits();
        Rival.Button19->click();
        Rival.Edit3->setText(QStringLiteral("127.0.0.1"));
        Rival.Button22->click();
        // Each window learns of the link in its own event, so one side may be linked while the
        // other is not yet; tests need both.
        ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Linked() && Rival.NetGame1->Linked(); }));
    }

    // Runs events until the window has MoveCount moves.
    static bool WaitForMoves(const TForm1& form, int moves)
    {
        return WaitUntil([&] { return form.Go1->Game.Record.MoveCount == moves; });
    }

    // Sends a chat line from the rival and waits until the master shows it: everything the rival
    // sent before has then been handled by the master.
    void Flush(const QString& marker = QStringLiteral("同步"))
    {
        // Works because the link keeps the order of what is sent. It is the way to test that
        // something has no effect, where there is no change to wait for. If the same line is
        // already the last one in Master's memo the wait ends at once, so a second flush needs
        // another marker.
        Rival.Edit2->setText(marker);
        Rival.Button24->click();
        // The prefix is the speaker's colour, so this holds for a linked game in which Rival plays
        // white.
        ASSERT_TRUE(WaitUntil([&] { return LastMemoLine(Master) == QStringLiteral("白：") + marker; }));
    }

    int Port = 0;
    // Declared before the windows, so it is built before them and outlives them.
    TScriptedPrompt Prompt;
    TForm1 Master;
    TForm1 Rival;
    // Destroyed before the windows, which is why the fixture's destructor puts the old sink back
    // in its body: a tone after that point must not reach this vector.
    std::vector<std::uint16_t> Tones;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(NetMatchTest, EnteringAndLeavingNetworkModeMovesThePanels)
{
    // Taken before the mode changes, because both the new layout and the exact return to the old
    // one are measured against these values.
    const QSize size = Master.size();
    const QPoint column = Master.Panel2->pos();
    const int sideLeft = Master.Panel8->x();
    EXPECT_FALSE(Master.OnlineIP1->Enabled());
    EXPECT_EQ(QStringLiteral("挑战"), Master.Button22->text());
    EXPECT_FALSE(Shown(Master.Panel6));
    EXPECT_FALSE(Shown(Master.Panel5));
    EXPECT_TRUE(Master.CheckBox4->isChecked());

    MasterWaits();
    EXPECT_FALSE(Shown(Master.Panel2));
    EXPECT_TRUE(Shown(Master.Panel4));
    EXPECT_EQ(column, Master.Panel4->pos());
    EXPECT_EQ(QSize(size.width() + 78, size.height()), Master.size());
    EXPECT_EQ(Master.width(), Master.StatusBar1->width());
    // The window grows by 78 and Panel8 moves by half of that, so it keeps its place relative to
    // the window's middle.
    EXPECT_EQ(sideLeft + 39, Master.Panel8->x());
    EXPECT_TRUE(Master.OnlineIP1->Enabled());
    EXPECT_TRUE(Shown(Master.Panel6));
    EXPECT_FALSE(Shown(Master.Panel5));
    EXPECT_EQ(QStringLiteral("正在接受挑战..."), Master.Label2->text());
    EXPECT_TRUE(Master.Animate1->Active());
    EXPECT_EQ(QStringLiteral("挑战"), Master.Button22->text());
    EXPECT_TRUE(Master.NetGo1->Active);
    EXPECT_TRUE(Master.NetGo1->IsServer);
    EXPECT_EQ(wsListening, Master.NetGo1->Server->State);
    // findChildren() also returns nested widgets, and geometry() is relative to the direct parent.
    // Each child is therefore compared with its own parent and not with Panel4.
    for (QWidget* child : Master.Panel4->findChildren<QWidget*>()) {
        SCOPED_TRACE(child->metaObject()->className());
        EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry()));
    }

    ClickPoint(Master, 3, 3);
    EXPECT_EQ(0, Master.Go1->Game.Record.MoveCount) << "no game while waiting";

    Master.Button23->click();
    EXPECT_TRUE(Shown(Master.Panel2));
    EXPECT_FALSE(Shown(Master.Panel4));
    // Entering and leaving must cancel out exactly; a leftover of some pixels would add up each
    // time the user switches.
    EXPECT_EQ(size, Master.size());
    EXPECT_EQ(sideLeft, Master.Panel8->x());
    EXPECT_FALSE(Master.OnlineIP1->Enabled());
    EXPECT_FALSE(Master.Animate1->Active());
    EXPECT_EQ(8, Master.Animate1->Frame());
    EXPECT_FALSE(Master.NetGo1->Active);
    EXPECT_EQ(wsIdle, Master.NetGo1->Server->State);
    // The board was empty throughout, so there was nothing to ask about saving.
    EXPECT_TRUE(Prompt.Messages.empty());
}

TEST_F(NetMatchTest, ANetworkGameIsNotSavedOverTheFileOfTheGameBefore)
{
    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("earlier.sgf"));
    const QString saved = dir.filePath(QStringLiteral("saved.sgf"));
    // PlayAt() puts the move on the board directly, without a click or a network turn, to give the
    // game something worth saving.
    Master.Go1->PlayAt(3, 3);
    // Answers the file dialog that Button10 opens next.
    Prompt.FileNames = {earlier};
    Master.Button10->click();
    // Set by hand so that the return to the program's own title on entering network mode can be
    // seen.
    Master.setWindowTitle(QStringLiteral("earlier"));
    MasterWaits();
    // With the old name kept, the next save would write the network game over earlier.sgf.
    EXPECT_TRUE(Master.CurrentFileName.isEmpty());
    EXPECT_EQ(QStringLiteral("Tarvel围棋 0.99 测试版"), Master.windowTitle());

    // The game saved at the save question of a new link is not the one that follows.
    Master.Go1->PlayAt(4, 4);
    // The move just played makes the record modified, so the coming link raises the save question.
    // The answer and the file name must be in place before the event loop runs, since the question
    // comes up inside it.
    Prompt.Answers = {IdYes};
    Prompt.FileNames = {saved};
    Rival.Button19->click();
    Rival.Edit3->setText(QStringLiteral("127.0.0.1"));
    Rival.Button22->click();
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Linked() && Rival.NetGame1->Linked(); }));
    EXPECT_TRUE(QFile::exists(saved));
    // The file was written, yet its name belongs to the game that has just been replaced and must
    // not pass to the new one.
    EXPECT_TRUE(Master.CurrentFileName.isEmpty());
}

TEST_F(NetMatchTest, CancellingTheSaveQuestionStaysOutOfNetworkMode)
{
    // One unsaved move is enough to raise the question. Cancel has to take effect before anything
    // changes: panels, record, socket and address watcher are all checked to be as before.
    Master.Go1->PlayAt(3, 3);
    Prompt.Answers = {IdCancel};
    Master.Button19->click();
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_TRUE(Shown(Master.Panel2));
    EXPECT_FALSE(Shown(Master.Panel4));
    EXPECT_EQ(1, Master.Go1->Game.Record.MoveCount);
    EXPECT_FALSE(Master.NetGo1->Active);
    EXPECT_FALSE(Master.OnlineIP1->Enabled());
}

TEST_F(NetMatchTest, ChallengeStartsTheGameOnBothSides)
{
    MasterWaits();
    Rival.Button19->click();
    // Both windows are on one machine and one port: the second cannot wait as ring master, and
    // says so in place of the waiting text.
    EXPECT_EQ(QStringLiteral("无法接受挑战：端口已被另一个程序占用(10048)"), Rival.Label2->text());
    EXPECT_FALSE(Rival.Animate1->Active());

    // The spaces test the trimming: RivalIPAddress below holds the bare address.
    Rival.Edit3->setText(QStringLiteral(" 127.0.0.1 "));
    Rival.Button22->click();
    EXPECT_EQ(QStringLiteral("正在挑战擂主..."), Rival.Label2->text());
    // The caption names what the next click does: 挑战 while waiting, 擂主 while challenging, 断线 once
    // linked. Several tests click this button repeatedly and depend on that cycle.
    EXPECT_EQ(QStringLiteral("擂主"), Rival.Button22->text());
    EXPECT_EQ("127.0.0.1", Rival.NetGo1->RivalIPAddress);
    ClickPoint(Rival, 3, 3);
    EXPECT_EQ(0, Rival.Go1->Game.Record.MoveCount) << "no game while challenging";
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Linked() && Rival.NetGame1->Linked(); }));

    struct Side {
        const char* name;
        TForm1& form;
        int turn;
        QString colourLine;
        QString turnText;
    };
    // The ring master takes black and the challenger white unless a setup agrees otherwise.
    const Side sides[] = {
        {"ring master", Master, 1, QStringLiteral("你执黑，先下..."), QStringLiteral("该你下...")},
        {"challenger", Rival, 2, QStringLiteral("你执白，对方先下..."), QStringLiteral("该对方下...")},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        // NetTurn is relative to its window, not a colour: 1 means this side is to move, 2 that
        // the rival is. Right after the link the two windows hold 1 and 2.
        EXPECT_EQ(s.turn, s.form.NetGame1->NetTurn);
        // These four lines, the third one blank, are the base for the line counts in other tests:
        // one chat line makes five.
        EXPECT_EQ((QStringList{QStringLiteral("---==开局==---"), s.colourLine, QString(),
                               QStringLiteral("请告诉对方你的姓名")}),
                  MemoLines(s.form));
        EXPECT_EQ(s.turnText, s.form.Label3->text());
        EXPECT_EQ(QStringLiteral("断线"), s.form.Button22->text());
        EXPECT_FALSE(s.form.Button23->isEnabled());
        EXPECT_TRUE(Shown(s.form.Panel5));
        EXPECT_FALSE(Shown(s.form.Panel6));
        // Panel5 takes over the spot of Panel6, so just one of the two may be shown at a time.
        EXPECT_EQ(s.form.Panel6->pos(), s.form.Panel5->pos());
        EXPECT_FALSE(s.form.Animate1->Active());
        EXPECT_EQ(0, s.form.Go1->Game.Record.MoveCount);
    }
    EXPECT_TRUE(Prompt.Messages.empty());
}

TEST_F(NetMatchTest, RoleButtonSwitchesBetweenWaitingAndChallenging)
{
    MasterWaits();
    // Nobody listens on the address: the challenge just waits.
    const int closedPort = FreePort();
    // The address typed below carries no port, so the challenge goes to the port set here.
    Master.NetGo1->SetPort(std::to_string(closedPort));
    Master.Edit3->setText(QStringLiteral("127.0.0.1"));
    Master.Button22->click();
    EXPECT_FALSE(Master.NetGo1->IsServer);
    // Gives a refused connection time to be reported. The text must still say that the challenge
    // is running, and leaving must stay possible.
    RunEventsFor(50);
    EXPECT_EQ(QStringLiteral("正在挑战擂主..."), Master.Label2->text());
    EXPECT_TRUE(Master.Button23->isEnabled());

    // Has to come before the click: going back to ring master listens on the port set at that
    // moment.
    Master.NetGo1->SetPort(std::to_string(Port));
    Master.Button22->click();
    EXPECT_TRUE(Master.NetGo1->IsServer);
    EXPECT_EQ(wsListening, Master.NetGo1->Server->State);
    EXPECT_EQ(QStringLiteral("挑战"), Master.Button22->text());
    EXPECT_EQ(QStringLiteral("正在接受挑战..."), Master.Label2->text());
    EXPECT_TRUE(Master.Animate1->Active());
    EXPECT_FALSE(Master.NetGame1->Linked());
}

TEST_F(NetMatchTest, MovesGoBothWaysAndFollowTheTurn)
{
    Link();
    // Rival's NetTurn is 2 here, so the click is dropped in its own window and nothing is sent.
    ClickPoint(Rival, 15, 15);
    EXPECT_EQ(0, Rival.Go1->Game.Record.MoveCount) << "the challenger waits for black";

    ClickPoint(Master, 3, 3);
    ClickPoint(Master, 4, 4);
    EXPECT_EQ(1, Master.Go1->Game.Record.MoveCount) << "the second click comes while the rival is to move";
    EXPECT_EQ(2, Master.NetGame1->NetTurn);
    EXPECT_EQ(QStringLiteral("该对方下..."), Master.Label3->text());
    ASSERT_TRUE(WaitForMoves(Rival, 1));
    EXPECT_EQ(1, StoneAt(Rival, 3, 3));
    EXPECT_EQ(1, Rival.NetGame1->NetTurn);
    EXPECT_EQ(QStringLiteral("该你下..."), Rival.Label3->text());
    // The sink hears both windows, so this also shows that Master's own move made no sound and
    // that the tones came from Rival's side alone.
    EXPECT_EQ(OpponentTone, Tones);

    Tones.clear();
    // The turn must stay with Rival after a refused click. If it passed on, both windows would
    // wait for each other.
    ClickPoint(Rival, 3, 3);
    EXPECT_EQ(1, Rival.Go1->Game.Record.MoveCount) << "an occupied point sends nothing";
    EXPECT_EQ(1, Rival.NetGame1->NetTurn);
    EXPECT_EQ(std::vector<std::uint16_t>{40}, Tones);

    // The switch is turned off in Master because the receiving window is the one that sounds the
    // tones.
    Master.CheckBox4->setChecked(false);
    Tones.clear();
    ClickPoint(Rival, 15, 15);
    ASSERT_TRUE(WaitForMoves(Master, 2));
    EXPECT_EQ(2, StoneAt(Master, 15, 15));
    EXPECT_EQ(1, Master.NetGame1->NetTurn);
    EXPECT_EQ(QStringLiteral("该你下..."), Master.Label3->text());
    EXPECT_TRUE(Tones.empty()) << "no tone with the switch off";
    // The status counts from one and gives the row as a letter: column 15 is shown as 16, and row
    // 15 as p, the sixteenth letter.
    EXPECT_EQ(QStringLiteral("已下2手 白(16,p)"), Master.StatusText(1));
}

// SendPlay() goes straight to the link and skips the turn check of Rival's window, so the
// receiving side has to defend itself.
TEST_F(NetMatchTest, RivalMovesOutOfTurnOrRefusedByTheBoard)
{
    Link();
    // White sends a move before black has moved: the ring master ignores it.
    Rival.NetGo1->SendPlay(10, 10);
    // An ignored move leaves nothing to wait for. The chat line sent behind it shows that Master
    // has dealt with the move before the checks run.
    Flush();
    EXPECT_EQ(0, Master.Go1->Game.Record.MoveCount);
    EXPECT_EQ(1, Master.NetGame1->NetTurn);

    ClickPoint(Master, 3, 3);
    ASSERT_TRUE(WaitForMoves(Rival, 1));
    // A move on the occupied point: the board refuses it, the user is told and may move again.
    Tones.clear();
    Rival.NetGo1->SendPlay(3, 3);
    // Master's own move had set its NetTurn to 2, so this waits for a real change. A refused move
    // still hands the turn back, otherwise the game would stand still.
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->NetTurn == 1; }));
    EXPECT_EQ(1, Master.Go1->Game.Record.MoveCount);
    EXPECT_EQ(QStringLiteral("对方的落子无法下：坐标(4,d)"), LastMemoLine(Master));
    EXPECT_EQ(QStringLiteral("该你下..."), Master.Label3->text());
    // First the 40 of the refusing board, then the usual three tones of a rival's move.
    EXPECT_EQ((std::vector<std::uint16_t>{40, 2093, 1976, 1857}), Tones);
    ClickPoint(Master, 5, 5);
    // Black moves twice running here: the refused move never entered the record, so this is move
    // 2.
    EXPECT_EQ(2, Master.Go1->Game.Record.MoveCount);
}

TEST_F(NetMatchTest, ChatTravelsAsPlainLines)
{
    Link();
    // Sends with an empty entry. The line count below, four opening lines plus one chat line,
    // proves that nothing was added.
    Rival.Button24->click();
    Flush(QStringLiteral("第一句"));
    EXPECT_EQ(QStringLiteral("白：第一句"), LastMemoLine(Rival)) << "a chat line starts with its speaker";
    const int masterLines = static_cast<int>(MemoLines(Master).size());
    EXPECT_EQ(5, masterLines) << "an empty entry sends nothing and adds no line";

    // Tags in the text would vanish or turn bold if the memo took the line as rich text; the
    // comparison of the stored block below would then fail.
    Master.Edit2->setText(QStringLiteral("<b>你好</b>"));
    QTest::keyClick(Master.Edit2, Qt::Key_Return);
    EXPECT_TRUE(Master.Edit2->text().isEmpty()) << "Enter sends the entry";
    EXPECT_EQ(QStringLiteral("黑：<b>你好</b>"), LastMemoLine(Master));
    ASSERT_TRUE(WaitUntil([this] { return LastMemoLine(Rival) == QStringLiteral("黑：<b>你好</b>"); }));
    EXPECT_EQ(QStringLiteral("黑：<b>你好</b>"), Rival.Memo1->document()->lastBlock().text()) << "shown as it stands";
}

// One window faces a raw socket, so the exact bytes can be checked. A message is a slash, two
// letters, the byte 7 and then its content, with text in GBK.
TEST(NetMatchWire, ChatMovesAndNamesAreGbkOnTheWire)
{
    TScriptedPrompt prompt;
    const TToneSink saved = SetToneSink(SilentTone);
    ClearSettings();
    // Must be stored before the link is made, because the name is sent at that moment.
    TSettings().SetText(TSettings::PlayerName, QStringLiteral("老王"));
    TForm1 master;
    master.NetGo1->SetPort("0");
    // Shortens the time the rival has for its hello, so that the test does not sit through the
    // normal wait.
    master.NetGo1->HelloWaitMs = 20;
    master.Button19->click();
    const int port = master.NetGo1->Server->ListeningPort();
    ASSERT_GT(port, 0);
    TRawPeer peer;
    peer.Fd = ConnectPlain(port);
    ASSERT_GE(peer.Fd, 0);
    ASSERT_TRUE(WaitUntil([&] { return master.NetGame1->Linked(); }));
    // A peer of today takes each read as one message: the name sent as the link is made comes
    // alone, and the hello, a head it does not know and drops, after it.
    char first[64];
    // One plain read on purpose: it must return the name and nothing more. Reading an exact number
    // of bytes would hide a second message joined to the first.
    EXPECT_EQ("/CM\x07" + Gb18030::FromUtf8("老王"), std::string(first, ::read(peer.Fd, first, sizeof first)));
    // 16 bytes: four for the head and twelve for the text after it.
    EXPECT_EQ("/GC\x07hello 1 size", ReadWhenCome(peer.Fd, 16));
    // It never says hello: the buttons that finish a game stay off, and once it had its time to
    // say it they say why.
    ASSERT_TRUE(WaitUntil([&] { return master.NetGo1->RivalSilent(); }));
    // The four buttons need the rival's program to take part, so they depend on its hello and not
    // just on the link.
    for (QPushButton* b : {master.ButtonPass, master.ButtonResign, master.ButtonUndo, master.ButtonCount}) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_EQ(QStringLiteral("对方的程序不支持此功能"), b->toolTip());
    }

    master.Edit2->setText(QStringLiteral("你好"));
    master.Button24->click();
    // Four bytes of head and two characters of two bytes each. A UTF-8 text would have six bytes
    // after the head.
    EXPECT_EQ(std::string("/MS\x07\xC4\xE3\xBA\xC3", 8), ReadExactly(peer.Fd, 8));

    ClickPoint(master, 3, 15);
    // Coordinates travel as letters counted from a: column 3 is d (0x64) and row 15 is p (0x70),
    // which makes six bytes with the head.
    EXPECT_EQ(std::string("/PL\x07\x64\x70", 6), ReadExactly(peer.Fd, 6));

    ASSERT_TRUE(WriteAll(peer.Fd, "/MS\x07" + Gb18030::FromUtf8("大家好 <i>")));
    ASSERT_TRUE(WaitUntil([&] { return LastMemoLine(master) == QStringLiteral("白：大家好 <i>"); }));

    // The rival's name arrives as a command and goes into white's field.
    ASSERT_TRUE(WriteAll(peer.Fd, "/CM\x07" + Gb18030::FromUtf8("李四")));
    ASSERT_TRUE(WaitUntil([&] { return master.Go1->Game.Record.PlayerWhite == Gb18030::FromUtf8("李四"); }));

    // The user may change only their own name; it is sent, the rival's stays.
    prompt.OnDialog = [](QDialog& dialog) {
        // The cast to a reference throws if another dialog comes up, so the script cannot act on
        // the wrong one.
        auto& form = dynamic_cast<TEditSgfInfo&>(dialog);
        EXPECT_EQ(QStringLiteral("李四"), form.EditWhitePalyer->text());
        form.EditBlackPalyer->setText(QStringLiteral("张三"));
        // An attempt on the rival's field. White's name in the record must still be the one that
        // came over the link.
        form.EditWhitePalyer->setText(QStringLiteral("无名"));
        form.Button1->click();
        return dialog.result();
    };
    master.Button15->click();
    // Eight bytes are the head and the two characters of black's new name.
    EXPECT_EQ("/CM\x07" + Gb18030::FromUtf8("张三"), ReadExactly(peer.Fd, 8));
    EXPECT_EQ(Gb18030::FromUtf8("张三"), master.Go1->Game.Record.PlayerBlack);
    EXPECT_EQ(Gb18030::FromUtf8("李四"), master.Go1->Game.Record.PlayerWhite);
    // Accepting the dialog changes names and must not rebuild the record: the move played before
    // it is still there.
    EXPECT_EQ(1, master.Go1->Game.Record.MoveCount);
    SetToneSink(saved);
    ClearSettings();
}

// Rival opens the game information as white, and the game goes on behind the dialog. On OK the
// window must take just its own name from the dialog, since the rest of what the dialog shows may
// be out of date by then.
TEST_F(NetMatchTest, NamesAreExchangedOnlyWhileLinked)
{
    Link();
    Prompt.OnDialog = [this](QDialog& dialog) {
        auto& form = dynamic_cast<TEditSgfInfo&>(dialog);
        form.EditWhitePalyer->setText(QStringLiteral("白方"));
        form.EditBlackPalyer->setText(QStringLiteral("改掉黑方"));
        // The game goes on while the dialog is open: black moves and gives a name.
        ClickPoint(Master, 3, 3);
        // Sent directly on the link, so black's new name reaches Rival while its dialog is still
        // open.
        Master.NetGo1->SendCommand(Gb18030::FromUtf8("黑方"));
        // EXPECT and not ASSERT: the lambda returns a value, and ASSERT contains a plain return,
        // which does not compile there.
        EXPECT_TRUE(WaitUntil([this] { return Rival.Go1->Game.Record.PlayerBlack == Gb18030::FromUtf8("黑方"); }));
        form.Button1->click();
        return dialog.result();
    };
    Rival.Button15->click();
    EXPECT_EQ(Gb18030::FromUtf8("白方"), Rival.Go1->Game.Record.PlayerWhite);
    EXPECT_EQ(Gb18030::FromUtf8("黑方"), Rival.Go1->Game.Record.PlayerBlack) << "the challenger cannot rename black";
    EXPECT_EQ(1, Rival.Go1->Game.Record.MoveCount) << "the move made meanwhile stays in the record";
    ASSERT_TRUE(WaitUntil([this] { return Master.Go1->Game.Record.PlayerWhite == Gb18030::FromUtf8("白方"); }));
    ClickPoint(Rival, 15, 15);
    ASSERT_TRUE(WaitForMoves(Master, 2));

    // Once the link is given up the names stay as they are.
    Master.Button22->click();
    EXPECT_FALSE(Master.NetGame1->Linked());
    // Calls the handler directly, as if a name arrived after the link was given up. Without a link
    // it has to be ignored.
    Master.NetGo1NetCommand(Gb18030::FromUtf8("后来的"));
    EXPECT_EQ(Gb18030::FromUtf8("白方"), Master.Go1->Game.Record.PlayerWhite);
}

TEST_F(NetMatchTest, LinkLossIsReportedAndTheRingMasterTakesTheNextChallenger)
{
    Link();
    ClickPoint(Master, 3, 3);
    ASSERT_TRUE(WaitForMoves(Rival, 1));

    // The challenger gives up: it waits as ring master again (its port is taken by the master).
    Rival.Button22->click();
    EXPECT_FALSE(Rival.NetGame1->Linked());
    EXPECT_TRUE(Rival.Button23->isEnabled());
    EXPECT_TRUE(Shown(Rival.Panel6));
    EXPECT_FALSE(Shown(Rival.Panel5));
    EXPECT_EQ(QStringLiteral("挑战"), Rival.Button22->text());

    ASSERT_TRUE(WaitUntil([this] { return LastMemoLine(Master) == QStringLiteral("【对方已经断线！】"); }));
    // Linked() stays true on the side that was left: the network game is still on the board, with
    // its turn and its 断线 button. LinkLost() is the call that tells this state from a live link.
    EXPECT_TRUE(Master.NetGame1->Linked());
    EXPECT_EQ(2, Master.NetGame1->NetTurn);
    EXPECT_EQ(QStringLiteral("断线"), Master.Button22->text());
    EXPECT_EQ(1, Master.Go1->Game.Record.MoveCount) << "the game stays on the board";
    EXPECT_FALSE(Master.Button23->isEnabled());

    // The ring master still listens: a new challenger starts a new game after the save question.
    Master.Go1->Game.Record.Modified = true;
    // With Master's record marked as modified and Rival's not, exactly one save question comes up,
    // and the single scripted answer goes to Master.
    Rival.Go1->Game.Record.Modified = false;
    Prompt.Answers = {IdNo};
    Rival.Button22->click();
    // Master.NetGame1->Linked() would be true already and prove nothing. Three line breaks mean
    // four lines, which is the memo of a game that has just begun.
    ASSERT_TRUE(WaitUntil(
        [this] { return Rival.NetGame1->Linked() && Master.Memo1->toPlainText().count(QLatin1Char('\n')) == 3; }));
    EXPECT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(0, Master.Go1->Game.Record.MoveCount);
    EXPECT_EQ(1, Master.NetGame1->NetTurn);

    // The ring master gives up: the challenger is told.
    Master.Button22->click();
    ASSERT_TRUE(WaitUntil([this] { return LastMemoLine(Rival) == QStringLiteral("【对方已经断线！】"); }));
    EXPECT_EQ(QStringLiteral("正在接受挑战..."), Master.Label2->text());
    EXPECT_TRUE(Master.Button23->isEnabled());
}

TEST_F(NetMatchTest, ChallengersThatComeAndGoLeaveNoDescriptorBehind)
{
    // A connects, B connects and becomes the rival, B closes, A sends a byte and closes.
    MasterWaits();
    // Counted after the listening socket is open, so it belongs to the base. The count covers the
    // whole process; a leak of one descriptor per round would show as ten too many at the end.
    const int before = OpenDescriptorCount();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        TRawPeer a;
        TRawPeer b;
        a.Fd = ConnectPlain(Port);
        ASSERT_TRUE(WaitUntil([&] { return Master.NetGo1->Linked; }));
        b.Fd = ConnectPlain(Port);
        ASSERT_TRUE(WaitUntil([&] { return Master.NetGo1->Server->Clients.Count() == 2; }));
        ::close(std::exchange(b.Fd, -1));
        // The link ends although A is still connected, which shows that B had become the rival in
        // its place.
        ASSERT_TRUE(WaitUntil([&] { return !Master.NetGo1->Linked; }));
        // A is no longer the rival but its connection is still held. Data and a close from such a
        // client have to be dealt with too, or its entry would stay in the list.
        ASSERT_TRUE(WriteAll(a.Fd, "x"));
        ::close(std::exchange(a.Fd, -1));
        ASSERT_TRUE(WaitUntil([&] { return Master.NetGo1->Server->Clients.Count() == 0; }, 2000));
    }
    EXPECT_EQ(before, OpenDescriptorCount());
}

TEST_F(NetMatchTest, ARivalThatNeverReadsIsCutOffWithAClearMessage)
{
    MasterWaits();
    TRawPeer rival;
    rival.Fd = ConnectPlain(Port);
    ASSERT_TRUE(WaitUntil([&] { return Master.NetGo1->Linked; }));
    // Large pieces fill the system's socket buffers quickly. The loop stops as soon as the link is
    // cut, and the limit of 64 rounds, 64 MiB in all, keeps the test finite if it is not.
    const std::string chat(1024 * 1024, 'm');
    for (int k = 0; k < 64 && Master.NetGo1->Linked; ++k)
        Master.NetGo1->SendMessage(chat);
    EXPECT_FALSE(Master.NetGo1->Linked);
    const QStringList lines = MemoLines(Master);
    // Guards the access to the second last line just below.
    ASSERT_GE(lines.size(), 2);
    // The reason comes first and the usual line about the lost link after it, so the user sees why
    // it ended.
    EXPECT_EQ(QStringLiteral("对方没有接收数据，连接已断开：缓冲区已满，数据发不出去(10055)"), lines[lines.size() - 2]);
    EXPECT_EQ(QStringLiteral("【对方已经断线！】"), lines.back());
    EXPECT_EQ(wsListening, Master.NetGo1->Server->State) << "the next challenger is still taken";
}

TEST(NetMatchAddresses, WatcherShowsTheAddressesOnceAndLabelsFillTheEntry)
{
    TScriptedPrompt prompt;
    TForm1 form;
    const std::string started = form.NetGo1->IPAddress();
    // Picks an address that differs from the one the machine really has, whatever that is, so that
    // the watcher always sees a change.
    const std::string now = started == "192.0.2.7" ? "192.0.2.8" : "192.0.2.7";
    // Replaces the real lookup. The loopback address comes first in the list to show that it is
    // passed over.
    form.OnlineIP1->LookupAddresses = [&] { return std::vector<std::string>{"127.0.0.1", now}; };
    form.OnlineIP1->SetEnabled(true);
    // Called directly, so the test does not wait for a timer.
    form.OnlineIP1->Tick();
    EXPECT_FALSE(form.OnlineIP1->Enabled()) << "one change, then the watcher stops";
    // A machine without a network has no address at the start, so the new one goes into the first
    // label; otherwise the first label keeps the old address and the second takes the new one.
    if (started.empty()) {
        EXPECT_EQ(QString::fromStdString(now), form.Label6->text());
        EXPECT_EQ(QString(), form.Label7->text());
    } else {
        EXPECT_EQ(QString::fromStdString(started), form.Label6->text());
        EXPECT_EQ(QString::fromStdString(now), form.Label7->text());
    }

    // A value that no label holds, so an unwanted copy would be noticed.
    form.Edit3->setText(QStringLiteral("kept"));
    form.Label7->setText(QString());
    QTest::mouseDClick(form.Label7, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("kept"), form.Edit3->text()) << "an empty label copies nothing";
    QTest::mouseDClick(form.Label6, Qt::LeftButton);
    EXPECT_EQ(form.Label6->text(), form.Edit3->text());
    form.Label7->setText(QStringLiteral("10.1.2.3"));
    QTest::mouseDClick(form.Label7, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("10.1.2.3"), form.Edit3->text());

    // The same address seen again fills only the first label.
    TForm1 second;
    const std::string same = second.NetGo1->IPAddress().empty() ? "192.0.2.9" : second.NetGo1->IPAddress();
    // The watcher skips loopback, so on a machine that reports nothing else this part would have
    // no address to show.
    if (same != "127.0.0.1") {
        second.OnlineIP1->LookupAddresses = [&] { return std::vector<std::string>{same}; };
        second.OnlineIP1->Tick();
        EXPECT_EQ(QString::fromStdString(same), second.Label6->text());
        EXPECT_EQ(QString(), second.Label7->text());
    }
}

// Rival is held in its save question while Master already plays the new game. What arrives
// meanwhile must neither touch the old record nor get lost, and must be applied once the question
// is answered.
TEST_F(NetMatchTest, WhatTheRivalSendsDuringTheSaveQuestionWaitsForTheNewGame)
{
    Link();
    ClickPoint(Master, 3, 3);
    ASSERT_TRUE(WaitForMoves(Rival, 1));
    Rival.Button22->click();
    ASSERT_TRUE(WaitUntil([this] { return LastMemoLine(Master) == QStringLiteral("【对方已经断线！】"); }));
    // Master may not ask, so that its new game starts at once. Rival has to ask, and its record is
    // modified by the move it received.
    Master.Go1->Game.Record.Modified = false;
    ASSERT_TRUE(Rival.Go1->Game.Record.Modified);

    // Takes over from the fixture's prompt until the end of the test, so Rival's question runs the
    // script below.
    TSlowPrompt slow;
    slow.Meanwhile = [this] {
        // The ring master has no question: its new game stands at once, and black moves and writes.
        ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Linked() && MemoLines(Master).size() == 4; }));
        ClickPoint(Master, 10, 10);
        Master.Edit2->setText(QStringLiteral("快点"));
        Master.Button24->click();
        const int fd = Rival.NetGo1->Client->Handle;
        // FIONREAD gives the number of bytes still waiting in the socket. Zero means that Rival
        // has read Master's move and chat line while its question is open, so from here on they
        // exist only in the program.
        ASSERT_TRUE(WaitUntil([fd] {
            int waiting = 0;
            return ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0;
        }));
        EXPECT_EQ(1, Rival.Go1->Game.Record.MoveCount) << "the old game is left alone";
    };
    Rival.Button22->click();
    ASSERT_TRUE(WaitUntil([this] { return Rival.NetGame1->Linked(); }));
    EXPECT_EQ(1, slow.Asked);
    // The old game also had one move, so the count alone proves little; the stone at 10, 10
    // belongs to the new game.
    EXPECT_EQ(1, Rival.Go1->Game.Record.MoveCount);
    EXPECT_EQ(1, StoneAt(Rival, 10, 10));
    EXPECT_EQ(1, Rival.NetGame1->NetTurn);
    EXPECT_EQ(QStringLiteral("该你下..."), Rival.Label3->text());
    EXPECT_TRUE(WaitUntil([this] { return LastMemoLine(Rival) == QStringLiteral("黑：快点"); }));
    // Four opening lines and the chat line: what was held back is shown once, and after the
    // opening.
    EXPECT_EQ(5, MemoLines(Rival).size());
}

TEST(NetMatchSave, AFailedSaveIsReportedAndTheGameStartsAnyway)
{
    TScriptedPrompt prompt;
    QTemporaryDir dir;
    TForm1 master;
    master.NetGo1->SetPort("0");
    master.Button19->click();
    const int port = master.NetGo1->Server->ListeningPort();
    ASSERT_GT(port, 0);
    master.Go1->PlayAt(3, 3);
    prompt.Answers = {IdYes};
    // The folder does not exist, so writing the file has to fail.
    prompt.FileNames = {dir.filePath(QStringLiteral("missing-folder/game"))};
    TRawPeer peer;
    peer.Fd = ConnectPlain(port);
    ASSERT_TRUE(WaitUntil([&] { return master.NetGame1->Linked(); }));
    // The first message is the save question, the second reports the failure. The challenger is
    // already connected, so the new game begins regardless.
    ASSERT_EQ(2u, prompt.Messages.size());
    EXPECT_EQ(TPromptIcon::Error, prompt.Messages[1].Icon);
    EXPECT_EQ(0, master.Go1->Game.Record.MoveCount);
    EXPECT_EQ(4, MemoLines(master).size());
    EXPECT_EQ(1, master.NetGame1->NetTurn);
}

// The network panel's addresses and port on today's machines.
TEST_F(NetMatchTest, ChallengesTakeAddressesWithAPortAndNamesLookedUpWithoutWaiting)
{
    ClearSettings();
    MasterWaits();
    Rival.Button19->click();
    // The rival's own port is another; the port typed after the address is the challenge's.
    Rival.EditPort->setText(QString::number(FreePort()));
    // Called directly because setText() does not emit editingFinished.
    Rival.EditPortChanged();
    Rival.Edit3->setText(QStringLiteral("localhost:%1").arg(Port));
    Rival.Button22->click();
    // Checked right after the click, before events run: looking up a name has to happen in the
    // background.
    EXPECT_EQ(QStringLiteral("正在查找地址…"), Rival.Label2->text()) << "the window does not wait for the name";
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Linked() && Rival.NetGame1->Linked(); }));
    // The port typed with the address counts for this challenge alone and must not replace Rival's
    // own.
    EXPECT_NE(std::to_string(Port), Rival.NetGo1->Port());

    Rival.Button22->click();  // 断线
    Rival.Button22->click();  // 挑战 from waiting
    ASSERT_EQ(QStringLiteral("擂主"), Rival.Button22->text());
    // Back from challenging to waiting, so that the next click starts a challenge with the broken
    // address.
    Rival.Button22->click();
    Rival.Edit3->setText(QStringLiteral("[127.0.0.1"));
    Rival.Button22->click();
    // Time for a wrong link to come up, since there is no event to wait for when nothing happens.
    RunEventsFor(50);
    EXPECT_FALSE(Rival.NetGame1->Linked()) << "a broken address links to nothing";
    ClearSettings();
}

TEST_F(NetMatchTest, ThePortIsCheckedTakenAtOnceAndRemembered)
{
    ClearSettings();
    {
        // Built with empty settings to see the default, in a block of its own so that it is gone
        // before the ports are used.
        TForm1 fresh;
        EXPECT_EQ(QStringLiteral("800"), fresh.EditPort->text()) << "the peers' port unless changed";
        EXPECT_EQ("800", fresh.NetGo1->Port());
    }
    MasterWaits();
    ASSERT_EQ(wsListening, Master.NetGo1->Server->State);
    // Three kinds of bad entry: not a number, below the range and above 65535. Each gives one
    // message, in this order, and leaves the port in use alone.
    for (const char* bad : {"abc", "0", "70000"}) {
        Master.EditPort->setText(QString::fromUtf8(bad));
        // setText() does not emit this signal; it stands for the user leaving the field.
        emit Master.EditPort->editingFinished();
    }
    ASSERT_EQ(3u, Prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("'abc' 不是有效的整数"), Prompt.Messages[0].Text);
    EXPECT_TRUE(Prompt.Messages[2].Text.contains(QStringLiteral("70000")));
    EXPECT_EQ(std::to_string(Port), Master.NetGo1->Port());

    const int other = FreePort();
    Master.EditPort->setText(QString::number(other));
    emit Master.EditPort->editingFinished();
    EXPECT_EQ(std::to_string(other), Master.NetGo1->Server->Port);
    EXPECT_EQ(wsListening, Master.NetGo1->Server->State) << "the ring master waits on the new port";
    // Connects for real: a state of wsListening alone would not show that the new port is open.
    const int fd = ConnectPlain(other);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        ::close(fd);
    // A new window reads the port back from the settings. They are cleared afterwards, so that
    // later tests start from the default.
    TForm1 later;
    EXPECT_EQ(QString::number(other), later.EditPort->text());
    ClearSettings();
}

TEST_F(NetMatchTest, LocalAddressesAreNeverLoopback)
{
    MasterWaits();
    Master.OnlineIP1->LookupAddresses = [] { return std::vector<std::string>{"192.168.1.20", "2001:db8::42"}; };
    Master.OnlineIP1->Tick();
    EXPECT_EQ(QStringLiteral("2001:db8::42"), Master.Label7->text());
    // What this label holds depends on the machine, so the test checks just that it is no loopback
    // address.
    EXPECT_FALSE(Master.Label6->text().startsWith(QStringLiteral("127."))) << Master.Label6->text().toStdString();
    EXPECT_FALSE(Master.OnlineIP1->Enabled());
}

TEST_F(NetMatchTest, TheOwnNameOfTheLastNetworkGameIsGivenAndSent)
{
    ClearSettings();
    // Both windows belong to one process and share its settings, so both players bear the same
    // name here.
    TSettings().SetText(TSettings::PlayerName, QStringLiteral("王小明"));
    Link();
    EXPECT_EQ(Gb18030::FromUtf8("王小明"), Master.Go1->Game.Record.PlayerBlack);
    EXPECT_EQ(Gb18030::FromUtf8("王小明"), Rival.Go1->Game.Record.PlayerWhite);
    // A window fills in its own name when the link is made, but the rival's has to travel first,
    // hence the wait.
    ASSERT_TRUE(WaitUntil([this] { return Rival.Go1->Game.Record.PlayerBlack == Gb18030::FromUtf8("王小明"); }));
    ClearSettings();
}

TEST_F(NetMatchTest, TwoWindowsPlayOnTheNineBoardTheChallengerProposes)
{
    // Plays the challenger's user in the setup dialog. It has to be set before Link(), because the
    // events run there may already open the dialog.
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& d = dynamic_cast<TChallengeDialog&>(dialog);
        // Looks the entry up by its value, so the test does not depend on the order of the list.
        const int nine = d.ComboSize->findData(9);
        EXPECT_EQ(QStringLiteral("9路"), d.ComboSize->itemText(nine));
        d.ComboSize->setCurrentIndex(nine);
        d.ComboHandicap->setCurrentIndex(1);  // 2 stones
        return int(QDialog::Accepted);
    };
    // Yes from the ring master's user to the proposed setup.
    Prompt.Answers = {IdYes};
    Link();
    ASSERT_TRUE(WaitUntil([this] { return Master.Go1->Game.Rules.Size == 9 && Rival.Go1->Game.Rules.Size == 9; }));
    ASSERT_TRUE(WaitUntil([this] { return Rival.ButtonPass->isEnabled(); })) << "white moves first after the handicap";
    const struct {
        bool ByMaster;
        int Col, Row;
    } moves[] = {{false, 4, 4}, {true, 8, 8}, {false, 2, 4}};
    // The number of moves the other window must reach. Waiting for it after each click matters, as
    // a click made before the rival's move has arrived is dropped.
    int played = 0;
    for (const auto& m : moves) {
        ClickPoint(m.ByMaster ? Master : Rival, m.Col, m.Row);
        ++played;
        ASSERT_TRUE(WaitForMoves(m.ByMaster ? Rival : Master, played));
    }
    EXPECT_EQ(TGoManager::Black, StoneAt(Rival, 8, 8));
    EXPECT_EQ(TGoManager::White, StoneAt(Master, 2, 4));
    for (TForm1* form : {&Master, &Rival}) {
        const std::string saved = form->Go1->Game.SgfText();
        EXPECT_NE(std::string::npos, saved.find("SZ[9]")) << saved;
        EXPECT_NE(std::string::npos, saved.find("HA[2]")) << saved;
        // Handicap stones are kept as setup, apart from the moves, so the move counts above start
        // from zero.
        EXPECT_EQ(2u, form->Go1->Game.Record.SetupBlack.size());
    }
    EXPECT_EQ(Master.Go1->Game.SgfText(), Rival.Go1->Game.SgfText()) << "both records are the same";
}

TEST_F(NetMatchTest, ARingMasterWithoutBoardSizesIsOfferedNoBoardAndSentNoSize)
{
    // The ring master's program says hello without the size: as a program of today does.
    Master.NetGo1->Features.clear();
    // The ring master's list of features is emptied before the link, because the hello that
    // carries it goes out as the link is made.
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& d = dynamic_cast<TChallengeDialog&>(dialog);
        EXPECT_FALSE(d.ComboSize->isVisibleTo(&d));
        // Chooses 9 although the box is hidden: Setup() must still return 19, whatever the box
        // holds.
        d.ComboSize->setCurrentIndex(d.ComboSize->findData(9));
        EXPECT_EQ(19, d.Setup().BoardSize);
        // The changed komi serves as the sign that the setup itself still goes through without a
        // size.
        d.SpinKomi->setValue(0.5);
        return int(QDialog::Accepted);
    };
    Prompt.Answers = {IdYes};
    Link();
    ASSERT_TRUE(
        WaitUntil([this] { return Master.Go1->Game.Record.Komi == "0.5" && Rival.Go1->Game.Record.Komi == "0.5"; }));
    EXPECT_EQ(1u, Prompt.Dialogs.size());
    EXPECT_EQ(19, Master.Go1->Game.Rules.Size);
    EXPECT_EQ(19, Rival.Go1->Game.Rules.Size);
    // Each side knows the other's features, not its own: Master's list is empty, while Rival's
    // still has the board size.
    EXPECT_FALSE(Rival.NetGo1->RivalHas(BoardSizeFeature));
    EXPECT_TRUE(Master.NetGo1->RivalHas(BoardSizeFeature));

    // Even asked straight, the link sends no setup with a size to that rival.
    TGameSetup sized;
    sized.BoardSize = 9;
    TGameControl control;
    control.Kind = TControlKind::Setup;
    control.Setup = sized;
    const qsizetype before = MemoLines(Master).size();
    // Goes past the dialog, straight to the link, which has to hold the setup back itself.
    Rival.NetGo1->SendControl(control);
    Flush();
    // Everything added since the count was taken: just the marker line of Flush(), so Master saw
    // no setup at all.
    const QStringList after = MemoLines(Master).mid(before);
    EXPECT_EQ(QStringList{QStringLiteral("白：同步")}, after) << "no refusal, no question";
    EXPECT_EQ(TNetAsk::None, Master.NetGame1->RivalAsked());
}

TEST_F(NetMatchTest, TwoWindowsPlayAWholeGameWithSetupUndoPassesAndACount)
{
    // The challenger proposes to play white with two handicap stones, komi 0.5 and ten minutes
    // with three periods of 30 seconds; the ring master agrees.
    Prompt.OnDialog = [](QDialog& dialog) {
        auto& d = dynamic_cast<TChallengeDialog&>(dialog);
        d.ComboHandicap->setCurrentIndex(1);  // 2 stones
        d.SpinKomi->setValue(0.5);
        d.CheckTime->setChecked(true);
        d.SpinMinutes->setValue(10);
        d.SpinByoYomi->setValue(30);
        d.SpinPeriods->setValue(3);
        return int(QDialog::Accepted);
    };
    Prompt.Answers = {IdYes};
    Link();
    // The handicap is empty in a plain game, so its value in both records shows that proposal and
    // consent have gone both ways.
    ASSERT_TRUE(WaitUntil(
        [this] { return Master.Go1->Game.Record.Handicap == "2" && Rival.Go1->Game.Record.Handicap == "2"; }));
    EXPECT_EQ(1u, Prompt.Dialogs.size());
    EXPECT_TRUE(Rival.ButtonPass->isEnabled()) << "white moves first after the handicap";
    EXPECT_TRUE(Rival.ButtonPass->toolTip().isEmpty());
    EXPECT_FALSE(Master.ButtonPass->isEnabled());
    EXPECT_TRUE(Master.LabelClocks->text().contains(QStringLiteral("10:00 +3×30")))
        << Master.LabelClocks->text().toStdString();

    const struct {
        bool ByMaster;
        int Col, Row;
    } moves[] = {{false, 5, 5}, {true, 0, 0}, {false, 16, 16}, {true, 9, 9}, {false, 10, 10}};
    int played = 0;
    for (const auto& m : moves) {
        ClickPoint(m.ByMaster ? Master : Rival, m.Col, m.Row);
        ++played;
        ASSERT_TRUE(WaitForMoves(m.ByMaster ? Rival : Master, played));
    }
    // Black asks to take back; white's window asks its user, who agrees: the pair goes.
    Prompt.Answers = {IdYes};
    // Five moves stand, the last one white's, and black is to move. Taking back white's fifth and
    // black's fourth leaves three, and black is to move again.
    Master.ButtonUndo->click();
    ASSERT_TRUE(
        WaitUntil([this] { return Master.Go1->Game.Record.MoveCount == 3 && Rival.Go1->Game.Record.MoveCount == 3; }));
    // The button follows the turn, so waiting for it makes sure that the click on the next line
    // counts.
    ASSERT_TRUE(WaitUntil([this] { return Master.ButtonPass->isEnabled(); }));
    Master.ButtonPass->click();
    ASSERT_TRUE(WaitUntil([this] { return Rival.ButtonPass->isEnabled(); }));
    EXPECT_TRUE(MemoLines(Rival).contains(QStringLiteral("【对方停一手。】")));
    EXPECT_EQ(QStringLiteral("已下4手 黑停一手"), Rival.StatusText(1)) << "beside the move count on both boards";
    EXPECT_EQ(QStringLiteral("已下4手 黑停一手"), Master.StatusText(1));
    // A pass is a move in the record: three moves and black's pass make four, and this one makes
    // five.
    Rival.ButtonPass->click();
    ASSERT_TRUE(WaitForMoves(Master, 5));

    // White asks to count, black agrees; white marks black's corner stone dead, both agree.
    Prompt.Answers = {IdYes};
    Rival.ButtonCount->click();
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Counting() && Rival.NetGame1->Counting(); }));
    EXPECT_EQ(QStringLiteral("同意"), Master.ButtonCount->text());
    // The count is the two sides': the counting panel, whose buttons and Esc would end it on one
    // board alone, stays away.
    for (TForm1* form : {&Master, &Rival}) {
        EXPECT_FALSE(Shown(form->Panel7));
        EXPECT_FALSE(Shown(form->Panel2));
        EXPECT_TRUE(Shown(form->Panel5));
    }
    // Sent to see that Esc does not end the count in Master alone, which would leave the two
    // boards in different states.
    QTest::keyClick(&Master, Qt::Key_Escape);
    EXPECT_EQ(psCounting, Master.Go1->Game.Status);
    ClickPoint(Rival, 0, 0);
    // The mark is set in Rival's window and read from Master's WorkBoard, so it has crossed the
    // link.
    ASSERT_TRUE(
        WaitUntil([this] { return Master.Go1->Game.Rules.WorkBoard[TGoManager::Index(0, 0)] == TGoManager::Empty; }));
    // One side's consent is not enough; the game is over when both have given it.
    Master.ButtonCount->click();
    Rival.ButtonCount->click();
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Over() && Rival.NetGame1->Over(); }));
    EXPECT_FALSE(Master.Go1->Game.Record.Result.empty());
    EXPECT_EQ(Master.Go1->Game.Record.SgfText(), Rival.Go1->Game.Record.SgfText()) << "both records are the same";
    EXPECT_EQ(Master.Go1->Game.SgfText(), Rival.Go1->Game.SgfText()) << "and what 保存 writes";
    EXPECT_NE(std::string::npos, Master.Go1->Game.SgfText().find("RE[W+2.5]")) << Master.Go1->Game.SgfText();
    EXPECT_TRUE(Master.Label3->text().startsWith(QStringLiteral("对局结束："))) << Master.Label3->text().toStdString();
    EXPECT_EQ(QStringLiteral("对局结束"), Master.StatusText(0));
    EXPECT_FALSE(Master.ButtonResign->isEnabled());
    EXPECT_TRUE(Master.Go1->Game.Record.SgfText().find("HA[2]") != std::string::npos);
    EXPECT_TRUE(Master.Go1->Game.Record.SgfText().find("KM[0.5]") != std::string::npos);
    // Main time is written in seconds: 10 minutes are 600.
    EXPECT_TRUE(Master.Go1->Game.Record.SgfText().find("TM[600]") != std::string::npos);

    // The link goes: the status says so and nothing more is played.
    Rival.Button22->click();
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->LinkLost(); }));
    EXPECT_EQ(QStringLiteral("已断线，对局结束"), Master.Label3->text());
    EXPECT_EQ(psCounted, Master.Go1->Game.Status) << "the count stays shown";

    // The next challenger's game is played, not counted.
    Prompt.OnDialog = nullptr;
    // With no dialog script left, this game has no handicap, so Master plays black and moves first
    // again.
    Rival.Button22->click();
    // Linked() was still true from the finished game, so LinkLost() has to turn false as well
    // before the new link is certain.
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGame1->Linked() && !Master.NetGame1->LinkLost(); }));
    EXPECT_EQ(psPlaying, Master.Go1->Game.Status);
    EXPECT_FALSE(Shown(Master.Panel2));
    ClickPoint(Master, 3, 3);
    EXPECT_EQ(1, StoneAt(Master, 3, 3));
    ASSERT_TRUE(WaitForMoves(Rival, 1));
}

TEST_F(NetMatchTest, APortThatNeedsPrivilegeSaysWhatToDoAndOffersAnother)
{
    MasterWaits();
    // Listening on port 800 refused for lack of privilege, as an ordinary user's listen is.
    Master.NetGo1->Close();
    // The error handler is called directly further down, since a real refusal would depend on the
    // rights of the user who runs the tests.
    Master.NetGo1->SetPort("800");
    Prompt.Messages.clear();
    Master.NetGo1Error(10013, ErrorText(10013));
    EXPECT_EQ(QStringLiteral("无法在端口800上等待挑战：该端口需要管理员权限。"), Master.Label2->text());
    EXPECT_EQ(QStringLiteral("8000"), Master.EditPort->text()) << "offered, for the user to confirm";
    // The offer stands in the entry field alone; the port in use changes when the user confirms
    // it.
    EXPECT_EQ("800", Master.NetGo1->Port());
    // The message box may come after the handler has returned, so events must run first. front()
    // below also needs the list not to be empty.
    ASSERT_TRUE(WaitUntil([this] { return !Prompt.Messages.empty(); }));
    EXPECT_EQ(
        QStringLiteral(
            "无法在端口800上等待挑战：该端口需要管理员权限。请在“端口”中改用1024以上的端口（对方也须使用该端口），"
            "或安装软件包（它允许本程序使用端口800）。"),
        Prompt.Messages.front().Text);

    // Another failure keeps the plain line with the reason.
    Master.NetGo1Error(10048, ErrorText(10048));
    EXPECT_EQ(QStringLiteral("无法接受挑战：端口已被另一个程序占用(10048)"), Master.Label2->text());
}

TEST_F(NetMatchTest, AWindowWithoutTheExtensionPlaysAsToday)
{
    // The challenger speaks the link of older programs; the ring master gives it little time.
    Rival.NetGo1->Extension = false;
    // Set before Link(), because the wait for the hello belongs to the new link.
    Master.NetGo1->HelloWaitMs = 20;
    Link();
    // From here on Master has stopped waiting for a hello, so moves and chat are tested in the
    // state that lasts for the rest of such a game.
    ASSERT_TRUE(WaitUntil([this] { return Master.NetGo1->RivalSilent(); }));
    ClickPoint(Master, 3, 3);
    ASSERT_TRUE(WaitForMoves(Rival, 1));
    ClickPoint(Rival, 15, 15);
    ASSERT_TRUE(WaitForMoves(Master, 2));
    Flush();
    for (TForm1* form : {&Master, &Rival}) {
        for (QPushButton* b : {form->ButtonPass, form->ButtonResign, form->ButtonUndo, form->ButtonCount})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // Four opening lines and the marker of Flush(): neither window shows an extra line because
        // the hello is absent.
        EXPECT_EQ(5, MemoLines(*form).size()) << form->Memo1->toPlainText().toStdString();
    }
    EXPECT_EQ(QStringLiteral("对方的程序不支持此功能"), Master.ButtonPass->toolTip());
    EXPECT_TRUE(Prompt.Dialogs.empty()) << "no setup is offered without the ring master's hello";
    EXPECT_EQ(Master.Go1->Game.Record.SgfText(), Rival.Go1->Game.Record.SgfText());
}
