/*
 * Runs the command line tool's engine commands (play, score, review and hint) as a user would, and
 * checks exit codes, printed text and the SGF files left behind. Most tests drive a Python script
 * that speaks GTP and whose options fix its moves, dead stones, values and failures, so the output
 * can be compared word for word. Two tests use GNU Go and are skipped where it is not installed.
 * Each test works in a temporary folder that its fixture makes before it and removes after it.
 */
#include "ToolRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tool's output with what it wrote to stderr after it.
ToolRun RunWithErrors(const std::string& words)
{
    return RunTool(words, true);
}

// A file that cannot be opened reads as an empty text, so a missing output file shows up as a
// failed search in the caller.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The interpreter, the script and its arguments are quoted together, because --engine takes a
// whole command line as one value.
std::string Fake(const std::string& arguments)
{
    return Quote("python3 " TARVEL_FIXTURES "/net/fake_gtp.py " + arguments);
}

// The process id in the folder's name keeps test processes that run side by side apart. Tests of
// one process get the same name in turn, which works because TearDown empties it before the next
// SetUp.
class EngineCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("tarvel-engine-tool-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    std::string PathOf(const char* name) const { return (Dir / name).string(); }

    fs::path Dir;
};

}  // namespace

// The fake engine's list of moves serves both colours in turn, so D4, Q16 and pass become black,
// white, black. In the file D4 is dp, the 4th column and the 16th row from the top, and a pass is
// written as tt.
TEST_F(EngineCommand, PlayStartsANewGameAndStopsAfterTwoPasses)
{
    const std::string game = PathOf("new.sgf");
    ToolRun run =
        RunWithErrors("engine play " + Quote(game) + " --engine " + Fake("--moves D4,Q16,pass") + " --moves 3");
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("B D4\nW Q16\nB pass\nmoves 3\n", run.Out);
    const std::string written = ReadAll(game);
    // No komi was given on the command line, so this is the one a new game starts with.
    EXPECT_NE(std::string::npos, written.find("KM[7.5]")) << written;
    EXPECT_NE(std::string::npos, written.find(";B[dp];W[pd];B[tt]")) << written;

    // Continued with white to move, into another file: white passes too and the game is over.
    const std::string out = PathOf("out.sgf");
    run = RunWithErrors("engine play " + Quote(game) + " --engine " + Fake("--moves pass,C3") + " --moves 5 --out "
                        + Quote(out));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    // The count includes the three moves already in the file. The game ends at the second pass in
    // a row, although --moves 5 and the engine's C3 would have allowed more.
    EXPECT_EQ("W pass\nmoves 4\n", run.Out);
    EXPECT_NE(std::string::npos, ReadAll(out).find(";B[tt];W[tt]"));
    EXPECT_EQ(written, ReadAll(game)) << "the file itself stays as it was";
}

// Exit code 1 stands for an engine that failed while running, 2 for a command line that lacks
// something. In the illegal move case black's D4 is fine and white's D4 is refused, and even then
// the good first move is not saved.
TEST_F(EngineCommand, PlayFailuresSayWhatFailedAndWriteNothing)
{
    struct Case {
        const char* Name;
        std::string Engine;
        int Exit;
        const char* Said;
    };
    const Case cases[] = {
        {"an engine that dies", Fake("--exit-on genmove"), 1, "退出码 3"},
        {"an illegal move", Fake("--moves D4,D4"), 1, "D4"},
        {"a program that is not there", Quote("no-such-engine --gtp"), 1, "找不到电脑引擎程序"},
        {"no engine given", "", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string game = PathOf("failed.sgf");
        // An empty Engine leaves the option out altogether, which is the usage case.
        const ToolRun run = RunWithErrors("engine play " + Quote(game)
                                          + (c.Engine.empty() ? "" : " --engine " + c.Engine) + " --moves 2");
        EXPECT_EQ(c.Exit, run.ExitCode) << run.Out;
        EXPECT_NE(std::string::npos, run.Out.find(c.Said)) << run.Out;
        EXPECT_FALSE(fs::exists(game));
    }
}

TEST_F(EngineCommand, ScorePrintsTheDeadStonesAndTheResultWithKomi)
{
    const std::string game = PathOf("score.sgf");
    std::ofstream(game) << "(;GM[1]FF[4]SZ[19]KM[7.5];B[dp];W[pd])";
    ToolRun run = RunWithErrors("engine score " + Quote(game) + " --engine " + Fake("--dead Q16"));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    // With white's Q16 dead the whole board is black's: 361 - 180.5 - 3.75 (half of komi 7.5) =
    // 176.75 stones, or 353.5 points.
    EXPECT_EQ("dead Q16\nblack 361 white 0 undecided 0\nresult B+353.5 黑胜176又3/4子\n", run.Out);

    // Points that hold no stone, and a stone named twice, are no dead stones of the count.
    run = RunWithErrors("engine score " + Quote(game) + " --engine " + Fake("--dead A1,Q16,T19,K10,q16"));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("dead Q16\nblack 361 white 0 undecided 0\nresult B+353.5 黑胜176又3/4子\n", run.Out);

    // Without this command the engine names no dead stones, so both stones live and the 359 empty
    // points between them stay undecided. Shared equally they give black 1 + 179.5 - 180.5 - 3.75
    // = -3.75 stones.
    run = RunWithErrors("engine score " + Quote(game) + " --engine " + Fake("--without final_status_list"));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_NE(std::string::npos, run.Out.find("dead\nblack 1 white 1 undecided 359\nresult W+7.5 白胜3又3/4子\n"))
        << run.Out;
}

TEST_F(EngineCommand, ScoreOfAFileThatIsNotThereIsAnError)
{
    // A mistyped name is not an empty board: only play starts a new game.
    const ToolRun run = RunWithErrors("engine score " + Quote(PathOf("missing.sgf")) + " --engine " + Fake(""));
    EXPECT_EQ(1, run.ExitCode) << run.Out;
    // The message must name the file, and no result line may appear that could be taken for a real
    // count.
    EXPECT_NE(std::string::npos, run.Out.find("missing.sgf")) << run.Out;
    EXPECT_EQ(std::string::npos, run.Out.find("result")) << run.Out;
}

TEST_F(EngineCommand, ScoreWithGnuGoAgreesWithItsOwnCount)
{
    if (system("command -v gnugo >/dev/null || test -x /usr/games/gnugo") != 0)
        GTEST_SKIP() << "gnugo is not installed";
    const ToolRun run = RunWithErrors("engine score " + Quote(TARVEL_FIXTURES "/net/gnugo_selfplay.sgf")
                                      + " --engine 'gnugo --mode gtp --chinese-rules --level 0'");
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    // White leads by 183 - 178 = 5 points on the board, and komi 7.5 makes it 12.5, which is 6 1/4
    // stones.
    EXPECT_EQ("dead O18 H16 H15 H14 O16 P16 Q16 B8 R8\nblack 178 white 183 undecided 0\nresult W+12.5 白胜6又1/4子\n",
              run.Out);
}

TEST_F(EngineCommand, AnEngineThatDoesNotAnswerByTheDeadlineIsEndedAndTheUserTold)
{
    const std::string game = PathOf("deadline.sgf");
    std::ofstream(game) << "(;GM[1]FF[4]SZ[19]KM[7.5];B[dp];W[pd])";
    struct Case {
        const char* Name;
        std::string Words;
        const char* Said;
    };
    // The first engine stays silent, the second keeps writing without ever answering. Both must
    // hit the deadline, so output alone must not count as an answer or put the deadline off.
    const Case cases[] = {
        {"play, an engine that thinks for ever", "engine play " + Quote(game) + " --engine " + Fake("--think 30"),
         "0.3秒内没有回答命令“genmove b”"},
        {"score, an engine that writes blank lines for ever",
         "engine score " + Quote(game) + " --engine " + Fake("--blank-lines final_status_list"),
         "0.3秒内没有回答命令“final_status_list dead”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ToolRun run = RunWithErrors(c.Words + " --timeout 0.3");
        EXPECT_EQ(1, run.ExitCode) << run.Out;
        EXPECT_NE(std::string::npos, run.Out.find(c.Said)) << run.Out;
        EXPECT_EQ(std::string::npos, run.Out.find("result")) << run.Out;
    }
    // These are refused as usage errors, including 1e9, which is a number but too large a timeout.
    for (const char* bad : {"0", "-1", "abc", "1e9", ""}) {
        SCOPED_TRACE(bad);
        const ToolRun run =
            RunWithErrors("engine score " + Quote(game) + " --engine " + Fake("") + " --timeout " + Quote(bad));
        EXPECT_EQ(2, run.ExitCode) << run.Out;
    }
}

// The fake engine's analysis: a stone is worth 1 point, D4 and Q16 9, Q4 10 and A19 nothing, and
// Q4 and D4 are its best moves wherever it is asked.
const char* const Analysing = "--values D4=9,Q16=9,Q4=10,A19=0 --top Q4,D4";

TEST_F(EngineCommand, ReviewJudgesEveryMoveAgainstTheBestOneOnAnyNumberOfEngines)
{
    const std::string game = PathOf("review.sgf");
    std::ofstream(game) << "(;GM[1]FF[4]SZ[19]KM[0];B[dp];W[pd];B[aa])";
    // A move among the best is judged by its value (D4's 9 against Q4's 10); any other against
    // the best move in its place, the same side having moved: white's Q16 leaves black's lead at
    // 0 where Q4 would have made it -1, a loss of 1 for white.
    const std::string review =
        "move 1 B D4 estimate +9.0 best Q4 +10.0 loss 1.0\n"
        "move 2 W Q16 estimate +0.0 best Q4 +10.0 loss 1.0\n"
        "move 3 B A19 estimate +0.0 best Q4 +10.0 loss 10.0\n"
        "mistakes 1\n"
        "mistake 3 B A19 loss 10.0 best Q4\n";
    struct Case {
        const char* Name;
        std::string Options;
    };
    // The fake engine gets this path with --exit-once. The file is in the test's own folder, so it
    // cannot be left over from an earlier run, and finding it afterwards proves that the engine
    // really died.
    const std::string once = PathOf("died-once");
    const Case cases[] = {
        {"one engine", ""},
        {"three engines, each a share of the positions", " --jobs 3"},
        {"more engines than positions", " --jobs 9"},
        {"an engine that dies once is started again",
         " --jobs 2 --engine " + Fake(std::string(Analysing) + " --exit-on top_moves_white --exit-once " + once)},
    };
    // The expected text is the same for every case: neither the number of engines nor a restart
    // may change the order of the lines or the figures.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case that brings its own --engine keeps it; the others get the plain analysing engine.
        const std::string engine =
            c.Options.find("--engine") == std::string::npos ? " --engine " + Fake(Analysing) : "";
        const ToolRun run = RunWithErrors("engine review " + Quote(game) + engine + c.Options);
        EXPECT_EQ(0, run.ExitCode) << run.Out;
        EXPECT_EQ(review, run.Out);
    }
    EXPECT_TRUE(fs::exists(once)) << "the engine did die once";

    // --out keeps the review in the record: estimates, comments and the mistake's best move.
    const std::string out = PathOf("reviewed.sgf");
    ASSERT_EQ(0, RunWithErrors("engine review " + Quote(game) + " --engine " + Fake(Analysing) + " --out " + Quote(out))
                     .ExitCode);
    const std::string written = ReadAll(out);
    EXPECT_NE(std::string::npos, written.find(";B[dp]V[9.0]C[Fake Engine")) << written;
    // pp is Q4, the best move in place of black's A19, kept as a variation beside the move that
    // was played.
    EXPECT_NE(std::string::npos, written.find("(;B[pp]N[Fake Engine]")) << written;
    EXPECT_EQ("(;GM[1]FF[4]SZ[19]KM[0];B[dp];W[pd];B[aa])", ReadAll(game)) << "FILE itself stays as it was";

    // Losses of 1.0 are no mistakes at the default threshold, but at 0.5 all three moves count,
    // with losses of 1.0, 1.0 and 10.0.
    const ToolRun strict =
        RunWithErrors("engine review " + Quote(game) + " --engine " + Fake(Analysing) + " --threshold 0.5");
    EXPECT_NE(std::string::npos, strict.Out.find("mistakes 3\n")) << strict.Out;
}

// Three moves make four positions, counting the one before the first move. The engine dies when
// asked for white's best moves, which first happens after move 1, so only the starting position
// gets reviewed. The command reports failure with exit code 1 and still prints a line for the
// moves.
TEST_F(EngineCommand, ReviewKeepsWhatTheEnginesGaveWhenOneFailsForGood)
{
    const std::string game = PathOf("failing.sgf");
    std::ofstream(game) << "(;GM[1]FF[4]SZ[19]KM[0];B[dp];W[pd];B[aa])";
    const ToolRun run = RunWithErrors("engine review " + Quote(game) + " --engine "
                                      + Fake(std::string(Analysing) + " --exit-on top_moves_white"));
    EXPECT_EQ(1, run.ExitCode) << run.Out;
    // The first position was reviewed before the engine died at the second, twice: the first
    // move is judged by its value, the estimate after it was never given.
    EXPECT_NE(std::string::npos, run.Out.find("move 1 B D4 estimate none best Q4 +10.0 loss 1.0\n")) << run.Out;
    EXPECT_NE(std::string::npos, run.Out.find("move 3 B A19 estimate none best none\n")) << run.Out;
    EXPECT_NE(std::string::npos, run.Out.find("退出码 3")) << run.Out;
    EXPECT_NE(std::string::npos, run.Out.find("3 of 4 positions were not reviewed")) << run.Out;
}

// --move N asks about the position after move N, so after move 1 it is white's turn. Without it
// the last position is used, here after move 3. The estimate is black's lead: D4 alone is worth 9,
// and after Q16 and A19 it is 9 - 9 + 0 = 0.
TEST_F(EngineCommand, HintGivesTheBestMovesAndTheEstimateOfAPosition)
{
    const std::string game = PathOf("hint.sgf");
    std::ofstream(game) << "(;GM[1]FF[4]SZ[19]KM[0];B[dp];W[pd];B[aa])";
    ToolRun run = RunWithErrors("engine hint " + Quote(game) + " --move 1 --engine " + Fake(Analysing));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("move 1 to play W\nestimate +9.0 (+8.0 to +10.0)\n1 Q4 +10.0\n2 D4 +9.0\n", run.Out);
    run = RunWithErrors("engine hint " + Quote(game) + " --engine " + Fake(Analysing));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ(0u, run.Out.find("move 3 to play W\nestimate +0.0 (-1.0 to +1.0)\n")) << run.Out;
    for (const char* bad : {"--move x", "--jobs 2", "--move -1"})
        EXPECT_EQ(2, RunWithErrors("engine hint " + Quote(game) + " " + bad).ExitCode) << bad;
}

TEST_F(EngineCommand, ReviewWithGnuGoFindsTheBlunder)
{
    if (system("command -v gnugo >/dev/null || test -x /usr/games/gnugo") != 0)
        GTEST_SKIP() << "gnugo is not installed";
    // Black answers white's atari on the corner stone elsewhere, on the first line.
    const std::string game = PathOf("blunder.sgf");
    std::ofstream(game) << "(;GM[1]FF[4]SZ[19]KM[7.5];B[dd];W[pp];B[dp];W[pd];B[cc];W[ed];B[aa])";
    const ToolRun run = RunWithErrors("engine review " + Quote(game) + " --jobs 2 --engine "
                                      + Quote("gnugo --mode gtp --chinese-rules --level 0"));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    // Only the move and its place among the mistakes are checked, as the figures depend on GNU
    // Go's own judgement.
    EXPECT_NE(std::string::npos, run.Out.find("move 7 B A19 estimate")) << run.Out;
    EXPECT_NE(std::string::npos, run.Out.find("mistake 7 B A19")) << run.Out;
}
