/*
 * Tests the link to a Go engine that runs as a child process and speaks GTP over its pipes,
 * together with the vertex and command line helpers it relies on. Most tests start a scripted
 * Python engine whose options make it slow, refuse, flood, hang or exit, and two play against GNU
 * Go when it is installed. TLoggedEngine writes the link's events down as text lines, and the
 * tests wait on the event loop until a line appears. The link works asynchronously: commands are
 * queued, answers and errors arrive later through the loop, and a closed engine's process is ended
 * in the background.
 */
#include "gtp/GtpEngine.h"

#include "gtp/GtpPosition.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"
#include "rules/StonesResult.h"
#include "tests/net/NetTestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// TARVEL_FIXTURES is a string literal joined to its neighbours by the compiler. Tests append
// options to this line, each starting with a space.
const std::string FakeEngine = "python3 " TARVEL_FIXTURES "/net/fake_gtp.py";

// An engine link whose events are written down as lines.
struct TLoggedEngine {
    TGtpEngine Engine;
    Lines Log;

    // The handlers capture this, so the object must stay where it was built and must not be copied
    // or moved.
    TLoggedEngine()
    {
        Engine.OnReady = [this](TGtpEngine*) { Log.push_back("ready"); };
        Engine.OnMove = [this](TGtpEngine*, int colour, int c, int r) {
            Log.push_back("move " + std::to_string(colour) + " " + std::to_string(c) + "," + std::to_string(r));
        };
        Engine.OnPass = [this](TGtpEngine*, int colour) { Log.push_back("pass " + std::to_string(colour)); };
        Engine.OnResign = [this](TGtpEngine*, int colour) { Log.push_back("resign " + std::to_string(colour)); };
        Engine.OnError = [this](TGtpEngine*, const std::string& m) { Log.push_back("error " + m); };
        Engine.OnClosed = [this](TGtpEngine*) { Log.push_back("closed"); };
    }
    bool Has(const std::string& line) const { return std::find(Log.begin(), Log.end(), line) != Log.end(); }
    // The first logged line that starts with prefix, or "".
    std::string Starting(const std::string& prefix) const
    {
        for (const std::string& line : Log)
            if (line.rfind(prefix, 0) == 0)
                return line;
        return {};
    }
    // Lines are never removed from the log, so this returns at once if the event has already
    // happened. After a second Start, "ready" would match the first one.
    bool WaitFor(const std::string& line, int ms = 5000)
    {
        return WaitUntil([&] { return Has(line); }, ms);
    }
    bool WaitForPrefix(const std::string& prefix, int ms = 5000)
    {
        return WaitUntil([&] { return !Starting(prefix).empty(); }, ms);
    }
};

bool ProcessExists(long long pid)
{
    // Signal 0 delivers nothing and only checks the process. A failure other than ESRCH, such as a
    // lack of permission, still means that it exists, and so does a zombie. The pid > 0 guard
    // matters because kill treats zero and negative numbers as process groups.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// The process runs: it exists and is not a zombie waiting for a parent (which, for a process
// whose parent has gone, may be an init that never reaps).
bool ProcessRuns(long long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The stat line reads like "123 (python3) S 1", with the state two characters after the
    // closing parenthesis. The last parenthesis is searched for because the program's name may
    // contain some itself. If the process is gone the text is empty and the answer is false.
    const auto paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

std::string ReadAll(const std::string& fileName)
{
    std::ifstream in(fileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(GtpVertex, CornersAndTheColumnWithoutI)
{
    struct Case {
        int Column;
        int Row;
        const char* Vertex;
    };
    const Case cases[] = {
        {0, 0, "A19"}, {18, 0, "T19"}, {0, 18, "A1"}, {18, 18, "T1"}, {7, 3, "H16"}, {8, 3, "J16"}, {9, 9, "K10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Vertex);
        EXPECT_EQ(c.Vertex, GtpVertex(c.Column, c.Row));
        // Starting at -1 ensures that the values compared below were really written by the parser.
        int column = -1;
        int row = -1;
        ASSERT_TRUE(ParseGtpVertex(c.Vertex, column, row));
        EXPECT_EQ(c.Column, column);
        EXPECT_EQ(c.Row, row);
    }
    int column = -1;
    int row = -1;
    EXPECT_TRUE(ParseGtpVertex("t1", column, row));
    EXPECT_EQ(18, column);
    // The words pass and resign are refused as well, so a caller has to handle them before asking
    // for a point.
    for (const char* bad : {"I5", "A0", "A20", "U1", "A01", "", "pass", "resign", "A", "19", "B2x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseGtpVertex(bad, column, row));
    }
    // A smaller board counts its rows from its own bottom line and ends at its own last column.
    EXPECT_EQ("A9", GtpVertex(0, 0, 9));
    EXPECT_EQ("J1", GtpVertex(8, 8, 9));
    // Column 9 is one past the last on a 9x9 board, and such a point is written as a pass.
    EXPECT_EQ("pass", GtpVertex(9, 0, 9));
    EXPECT_EQ("G7", GtpVertex(6, 6, 13));
    ASSERT_TRUE(ParseGtpVertex("j1", column, row, 9));
    EXPECT_EQ(8, column);
    EXPECT_EQ(8, row);
    for (const char* bad : {"K1", "A10", "T19"})
        EXPECT_FALSE(ParseGtpVertex(bad, column, row, 9)) << bad;
}

// Quoted and unquoted pieces that touch form one word, so 'it''s' gives its. Shell operators and
// $( ) stay ordinary text, which is why they come out as words of their own. An unclosed quote or
// a final backslash throws, and a blank line gives no words.
TEST(SplitCommandLine, SplitsAsAShellWouldWithoutRunningOne)
{
    struct Case {
        const char* Line;
        Lines Words;
    };
    const Case cases[] = {
        {"gnugo --mode gtp --level 10", {"gnugo", "--mode", "gtp", "--level", "10"}},
        {"  '/opt/my engine/run'  -w \"a b\" c\\ d  ", {"/opt/my engine/run", "-w", "a b", "c d"}},
        {"engine \"say \\\"hi\\\"\" 'it''s'", {"engine", "say \"hi\"", "its"}},
        {"engine $(rm -rf ~) ; echo | cat > x", {"engine", "$(rm", "-rf", "~)", ";", "echo", "|", "cat", ">", "x"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(c.Words, SplitCommandLine(c.Line));
    }
    for (const char* bad : {"engine 'open", "engine \"open", "engine \\"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SplitCommandLine(bad), std::invalid_argument);
    }
}

TEST(GtpEngine, StartsWithTheCommandListAndPlaysFromTheTable)
{
    TLoggedEngine e;
    // The fake engine answers genmove from the --moves list in order. --without takes a command
    // out of its list, which is what Has looks in.
    e.Engine.Start(FakeEngine + " --moves Q16,pass,RESIGN --without undo");
    ASSERT_TRUE(e.WaitFor("ready")) << e.Log.size();
    EXPECT_EQ("Fake Engine", e.Engine.Name);
    EXPECT_EQ("0.1", e.Engine.Version);
    EXPECT_TRUE(e.Engine.Has("final_status_list"));
    EXPECT_FALSE(e.Engine.Has("undo"));
    // All three are queued without waiting for an answer. Colour 1 is black and 2 is white, Q16
    // arrives as column 15, row 3, and RESIGN is understood in capitals.
    e.Engine.GenMove(1);
    e.Engine.GenMove(2);
    e.Engine.GenMove(1);
    ASSERT_TRUE(e.WaitFor("resign 1"));
    EXPECT_EQ((Lines{"ready", "move 1 15,3", "pass 2", "resign 1"}), e.Log);
}

// Commands sent right after Start wait behind the link's own start-up commands. The engine's log
// shows this order: list_commands through boardsize first, then the three sent here.
TEST(GtpEngine, QueuesCommandsAndTakesOneAnswerAtATimeWhileTheLoopRuns)
{
    QTemporaryDir dir;
    const std::string log = dir.filePath("commands").toStdString();
    TLoggedEngine e;
    e.Engine.Start(FakeEngine + " --slow 0.05 --no-ids --log " + log);
    Lines answers;
    e.Engine.Send("komi 7.5", [&](const TGtpAnswer& a) { answers.push_back("komi " + std::to_string(a.Ok)); });
    e.Engine.Send("play b D4", [&](const TGtpAnswer& a) { answers.push_back("play " + std::to_string(a.Ok)); });
    e.Engine.Send("final_score", [&](const TGtpAnswer& a) { answers.push_back("score " + a.Text); });
    EXPECT_TRUE(e.Engine.Busy());
    int ticks = 0;
    QTimer tick;
    // This timer shares the event loop with the link. If the link blocked while waiting for an
    // answer, the timer would hardly fire.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    ASSERT_TRUE(WaitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ((Lines{"komi 1", "play 1", "score B+7.5"}), answers);
    EXPECT_GT(ticks, 5) << "the event loop went on while the engine thought";
    // The start-up commands were answered on the way, in their order.
    EXPECT_TRUE(e.Has("ready"));
    EXPECT_EQ("list_commands\nprotocol_version\nname\nversion\nboardsize 19\nkomi 7.5\nplay b D4\nfinal_score\n",
              ReadAll(log));
    EXPECT_FALSE(e.Engine.Busy());
    // An engine started for 9x9 is told that board.
    e.Engine.Start(FakeEngine + " --no-ids --log " + log, 9);
    // Ready() is polled here because the log still holds the "ready" line of the first start.
    ASSERT_TRUE(WaitUntil([&] { return e.Engine.Ready(); }));
    EXPECT_EQ(9, e.Engine.BoardSize());
    EXPECT_NE(std::string::npos, ReadAll(log).find("boardsize 9\n"));
}

// A handler receives the refusal as an answer with Ok false, and the engine keeps running. Without
// a handler nobody would notice, so the link raises an error that names the command and stops the
// engine.
TEST(GtpEngine, ARefusedCommandGoesToItsHandlerOrIsAFailure)
{
    TLoggedEngine e;
    e.Engine.Start(FakeEngine + " --refuse komi --refuse play");
    // Ok starts as true so that the wait below ends only when the handler has stored a refusal.
    TGtpAnswer refused{true, ""};
    e.Engine.Send("komi 7.5", [&](const TGtpAnswer& a) { refused = a; });
    ASSERT_TRUE(WaitUntil([&] { return !refused.Ok; }));
    EXPECT_EQ("refused", refused.Text);
    EXPECT_TRUE(e.Engine.Running());

    e.Engine.Send("play b D4");
    ASSERT_TRUE(e.WaitForPrefix("error "));
    EXPECT_NE(std::string::npos, e.Starting("error ").find("play b D4")) << e.Starting("error ");
    EXPECT_NE(std::string::npos, e.Starting("error ").find("refused"));
    EXPECT_FALSE(e.Engine.Running());
}

// Each failure must give an error with a useful detail, stop the engine and report no move. The
// two rows with the same arguments check two parts of one message: the exit code and the engine's
// last words.
TEST(GtpEngine, FailuresNameWhatFailedAndLeaveNoEngineRunning)
{
    struct Case {
        const char* Name;
        std::string Arguments;
        const char* Said;  // a part of the error message
        bool Closed;       // the engine went by itself
    };
    const Case cases[] = {
        {"garbage", " --garbage genmove", "hello, I am not GTP", false},
        {"sudden exit", " --exit-on genmove", "退出码 3", true},
        {"what it said on leaving", " --exit-on genmove", "fake engine gives up", true},
        {"a move that is no vertex", " --moves Z99", "Z99", false},
        {"a refused genmove", " --refuse genmove", "genmove b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoggedEngine e;
        e.Engine.Start(FakeEngine + c.Arguments);
        e.Engine.GenMove(1);
        ASSERT_TRUE(e.WaitForPrefix("error "));
        EXPECT_NE(std::string::npos, e.Starting("error ").find(c.Said)) << e.Starting("error ");
        EXPECT_FALSE(e.Engine.Running());
        // Closed is raised only when the engine left by itself. In the other rows the wait is
        // expected to run out, so it is kept to 100 ms.
        EXPECT_EQ(c.Closed, e.WaitFor("closed", c.Closed ? 3000 : 100));
        EXPECT_EQ("", e.Starting("move"));
    }
}

namespace {
// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local counter.
int QtWarnings = 0;
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++QtWarnings;
}
}  // namespace

// A bare name that is not found and a path that cannot be run give different messages. A command
// line that cannot be split is reported through OnError too, not thrown out of Start.
TEST(GtpEngine, AProgramThatCannotStartIsReportedFromTheEventLoop)
{
    struct Case {
        const char* Line;
        const char* Said;
    };
    const Case cases[] = {
        {"no-such-engine-program --mode gtp", "找不到电脑引擎程序“no-such-engine-program”"},
        {"/no/such/folder/engine", "无法启动电脑引擎“/no/such/folder/engine”"},
        {"engine 'open", "单引号"},
        {"", "没有给出电脑引擎的命令行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        TLoggedEngine e;
        e.Engine.Start(c.Line);
        EXPECT_TRUE(e.Log.empty()) << "nothing is raised inside Start";
        // A caller queues its set-up at once: nothing is written to a process that never ran,
        // so no toolkit warning lands on the error output before our message.
        QtWarnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
        e.Engine.Send("clear_board");
        ASSERT_TRUE(e.WaitForPrefix("error "));
        qInstallMessageHandler(previous);
        EXPECT_EQ(0, QtWarnings);
        EXPECT_NE(std::string::npos, e.Starting("error ").find(c.Said)) << e.Starting("error ");
        EXPECT_FALSE(e.Engine.Running());
    }
}

// sleep starts normally but never writes, so only the start deadline of 200 ms can end it.
TEST(GtpEngine, AnEngineSilentAtStartIsAFailure)
{
    TLoggedEngine e;
    e.Engine.StartTimeoutMs = 200;
    e.Engine.Start("sleep 30");
    const long long pid = e.Engine.ProcessId();
    ASSERT_TRUE(e.WaitForPrefix("error ", 3000));
    EXPECT_NE(std::string::npos, e.Starting("error ").find("没有回答")) << e.Starting("error ");
    // ClosingCount is shared by all links and counts the processes still being ended. The process
    // is checked only once it is zero, since the error comes before the process is gone.
    ASSERT_TRUE(WaitUntil([] { return TGtpEngine::ClosingCount() == 0; }, 3000));
    EXPECT_FALSE(ProcessExists(pid));
}

// Close returns at once: Running is already false while the process is still counted as closing.
// The unanswered genmove must leave no trace in the log.
TEST(GtpEngine, CloseEndsAnEngineThatIgnoresQuitWithinASecond)
{
    TLoggedEngine e;
    e.Engine.Start(FakeEngine + " --ignore-quit");
    ASSERT_TRUE(e.WaitFor("ready"));
    const long long pid = e.Engine.ProcessId();
    ASSERT_TRUE(ProcessExists(pid));
    e.Engine.GenMove(1);
    e.Engine.Close();
    EXPECT_FALSE(e.Engine.Running());
    EXPECT_EQ(1, TGtpEngine::ClosingCount());
    ASSERT_TRUE(WaitUntil([] { return TGtpEngine::ClosingCount() == 0; }, 3000));
    // Gone and reaped: no zombie is left.
    EXPECT_FALSE(ProcessExists(pid));
    EXPECT_EQ((Lines{"ready"}), e.Log) << "no event after Close";
}

namespace {

// The GNU Go program, or "" when it is not installed (the tests then skip).
std::string GnuGo()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("gnugo"));
    // The second lookup covers systems that keep gnugo in /usr/games, a folder that need not be on
    // PATH.
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("gnugo"), {QStringLiteral("/usr/games")});
    return found.toStdString();
}

}  // namespace

TEST(GtpEngineGnuGo, PlaysAFewMovesAtItsLowestLevel)
{
    const std::string gnugo = GnuGo();
    if (gnugo.empty())
        GTEST_SKIP() << "gnugo is not installed";
    TLoggedEngine e;
    e.Engine.Start(gnugo + " --mode gtp --chinese-rules --level 0");
    ASSERT_TRUE(e.WaitFor("ready", 10000));
    EXPECT_EQ("GNU Go", e.Engine.Name);
    EXPECT_TRUE(e.Engine.Has("final_status_list"));
    e.Engine.Send("clear_board");
    e.Engine.Send("komi 7.5");
    e.Engine.GenMove(1);
    // White's move is dictated rather than generated, so the engine chooses for black both times
    // and has to respect the stone on D4.
    e.Engine.Send("play w D4");
    e.Engine.GenMove(1);
    // Three lines are "ready" and two moves. An error line would count as well, but it then fails
    // the prefix check below.
    ASSERT_TRUE(WaitUntil([&] { return e.Log.size() >= 3; }, 20000)) << e.Log.back();
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(e.Log[i]);
        EXPECT_EQ(0u, e.Log[i].rfind("move 1 ", 0));
        EXPECT_NE("move 1 3,15", e.Log[i]) << "D4 is white's";
    }
    EXPECT_NE(e.Log[1], e.Log[2]);
}

// Compares two independent counts of one finished game: GNU Go's own score, and this program's
// area count after the engine's dead stones are marked on its board.
TEST(GtpEngineGnuGo, FindsTheDeadStonesOfAFinishedGameAndAgreesWithTheCount)
{
    const std::string gnugo = GnuGo();
    if (gnugo.empty())
        GTEST_SKIP() << "gnugo is not installed";
    // A game GNU Go played against itself to two passes; it gives W+12.5 with these dead stones.
    TGoInOut record;
    record.LoadSgfFile(TARVEL_FIXTURES "/net/gnugo_selfplay.sgf");
    TLoggedEngine e;
    e.Engine.Start(gnugo + " --mode gtp --chinese-rules --level 0");
    // These are sent without a handler, so a position command that the engine refuses shows up as
    // an error instead of quietly leaving a different board.
    for (const std::string& command : GtpPositionCommands(record, record.MoveCount))
        e.Engine.Send(command);
    std::string dead;
    std::string score;
    e.Engine.Send("final_status_list dead", [&](const TGtpAnswer& a) { dead = a.Text; });
    e.Engine.Send("final_score", [&](const TGtpAnswer& a) { score = a.Text; });
    // Answers come in the order of the commands, so once the score is there the dead list has been
    // stored too.
    ASSERT_TRUE(WaitUntil([&] { return !score.empty() || !e.Starting("error").empty(); }, 30000));
    ASSERT_EQ("", e.Starting("error"));
    EXPECT_EQ("W+12.5", score);

    TGoManager manager;
    manager.Rebuild(record, record.MoveCount);
    manager.BeginCount();
    std::istringstream vertices(dead);
    std::string vertex;
    Lines deadPoints;
    while (vertices >> vertex) {
        int column = 0;
        int row = 0;
        ASSERT_TRUE(ParseGtpVertex(vertex, column, row)) << vertex;
        // Dead stones must be stones: an empty point here would mean that the engine's board and
        // this one differ.
        ASSERT_NE(TGoManager::Empty, manager.Board[TGoManager::Index(column, row)]) << vertex;
        manager.MarkDead(column, row);
        deadPoints.push_back(vertex);
    }
    EXPECT_EQ((Lines{"O18", "H16", "H15", "H14", "O16", "P16", "Q16", "B8", "R8"}), deadPoints);
    manager.CountArea();
    const TCountTally tally = manager.Tally();
    // The exact text is compared, so the winner, the margin and the way it is written must all
    // agree with the engine.
    EXPECT_EQ(score, StonesResult(tally.Black, tally.Undecided, RecordKomi(record), 0, 19).Points);
}

// The engine's output has no natural bound, so the link must stop reading at some point and must
// shorten what it quotes. A bad move of 100000 letters still has to give a message under 1500
// bytes.
TEST(GtpEngine, AnAnswerWithoutEndIsCutAtItsLimitAndMessagesQuoteLittleOfIt)
{
    struct Case {
        const char* Name;
        std::string Arguments;
        const char* Said;
    };
    const Case cases[] = {
        {"lines that never end", " --flood genmove", "太长"},
        {"a long line that is no answer", " --garbage genmove --garbage-bytes 500000", "无法理解"},
        {"a long move that is no vertex", " --moves " + std::string(100000, 'Z'), "无法理解"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoggedEngine e;
        e.Engine.Start(FakeEngine + c.Arguments);
        e.Engine.GenMove(1);
        ASSERT_TRUE(e.WaitForPrefix("error ", 10000));
        const std::string error = e.Starting("error ");
        // The failure text is cut as well, so that a message which quotes everything does not
        // flood the test output.
        EXPECT_NE(std::string::npos, error.find(c.Said)) << error.substr(0, 400);
        EXPECT_LT(error.size(), 1500u);
        EXPECT_FALSE(e.Engine.Running());
    }
}

// genmove has its own limit, MoveTimeoutMs, and other commands have CommandTimeoutMs. The message
// gives the limit in seconds, so 200 ms reads 0.2秒. Blank lines are not an answer and do not keep
// the engine alive.
TEST(GtpEngine, ACommandNotAnsweredByItsDeadlineEndsTheEngine)
{
    struct Case {
        const char* Name;
        std::string Arguments;
        std::string Command;  // genmove when empty
        const char* Said;
    };
    const Case cases[] = {
        {"a genmove that takes for ever", " --think 30", "", "0.2秒内没有回答命令“genmove b”"},
        {"blank lines for ever", " --blank-lines genmove", "", "没有回答命令“genmove b”"},
        {"another command", " --blank-lines final_score", "final_score", "0.1秒内没有回答命令“final_score”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoggedEngine e;
        e.Engine.MoveTimeoutMs = 200;
        e.Engine.CommandTimeoutMs = 100;
        e.Engine.Start(FakeEngine + c.Arguments);
        // Start-up is waited for first, so that the deadline tested is that of the command and not
        // of the launch.
        ASSERT_TRUE(e.WaitFor("ready"));
        const long long pid = e.Engine.ProcessId();
        // The plain command is given a handler, yet a missed deadline still raises an error event:
        // a handler takes over refusals, not silence.
        if (c.Command.empty())
            e.Engine.GenMove(1);
        else
            e.Engine.Send(c.Command, [](const TGtpAnswer&) {});
        ASSERT_TRUE(e.WaitForPrefix("error ", 3000));
        EXPECT_NE(std::string::npos, e.Starting("error ").find(c.Said)) << e.Starting("error ");
        EXPECT_FALSE(e.Engine.Running());
        ASSERT_TRUE(WaitUntil([] { return TGtpEngine::ClosingCount() == 0; }, 3000));
        EXPECT_FALSE(ProcessRuns(pid));
    }
    // An answer in time is no failure.
    TLoggedEngine e;
    // The engine thinks for 0.2 s against a limit of 2 s, which leaves room for a slow machine.
    e.Engine.MoveTimeoutMs = 2000;
    e.Engine.Start(FakeEngine + " --think 0.2 --moves D4");
    e.Engine.GenMove(1);
    ASSERT_TRUE(e.WaitFor("move 1 3,15"));
    EXPECT_EQ("", e.Starting("error "));
}

// Ending only the process that was started would leave its children running, so each case checks a
// second process by the pid it wrote to a file. This has to hold when the link closes the engine
// and also when the engine exits first.
TEST(GtpEngine, NothingTheEngineStartedOutlivesIt)
{
    QTemporaryDir dir;
    const std::string pidFile = dir.filePath("pid").toStdString();
    struct Case {
        const char* Name;
        std::string Line;
        bool ExitsByItself;  // asked for a move, the engine exits; else the link closes it
    };
    const std::string fake = "python3 " TARVEL_FIXTURES "/net/fake_gtp.py";
    // The trailing "; true" keeps the shell alive as the engine's parent; with a single command
    // some shells replace themselves by it, and there would be no wrapper to test.
    const Case cases[] = {
        {"a wrapper whose engine ignores quit", "sh -c '" + fake + " --ignore-quit --pid-file " + pidFile + "; true'",
         false},
        {"an engine that leaves a child behind", fake + " --spawn " + pidFile, false},
        {"an engine that exits and leaves a child behind", fake + " --spawn " + pidFile + " --exit-on genmove", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removed before each case so that a pid left by the previous one cannot be read.
        std::remove(pidFile.c_str());
        TLoggedEngine e;
        e.Engine.Start(c.Line);
        ASSERT_TRUE(e.WaitFor("ready"));
        // A missing or empty file gives 0, which is no running process, so the next line fails
        // instead of testing nothing.
        const long long left = std::atoll(ReadAll(pidFile).c_str());
        ASSERT_TRUE(ProcessRuns(left)) << left;
        if (c.ExitsByItself) {
            e.Engine.GenMove(1);
            ASSERT_TRUE(e.WaitFor("closed", 3000));
        } else {
            e.Engine.Close();
        }
        ASSERT_TRUE(WaitUntil([] { return TGtpEngine::ClosingCount() == 0; }, 3000));
        // ProcessRuns is used rather than ProcessExists because an orphan that has ended may stay
        // behind as a zombie.
        EXPECT_TRUE(WaitUntil([&] { return !ProcessRuns(left); }, 1000)) << left;
    }
}
