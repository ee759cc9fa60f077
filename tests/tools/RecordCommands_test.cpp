/*
 * Runs the replay, count, info, sgf and render commands of the tool and checks exit codes, printed
 * text and written files. Tests build a command line, with temporary paths passed through Quote,
 * hand it to RunTool and compare ExitCode and Out; the memory test starts the program itself so
 * that it can read its resource usage. Across the commands, 0 means success, 1 a file or line that
 * could not be handled, and 2 a malformed command line. Small SGF inputs are written just before a
 * run, and their streams must be closed by then, or the tool could read a partial file.
 */
#include "ToolRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Already quoted, so tests append it straight to a command. Where the tool prints the file's name
// back, the expected text is built from the bare path instead.
const std::string Fixture = Quote(std::string(TARVEL_FIXTURES) + "/tools/rejects.sgf");

// The fixture's moves: black captures in the corner, a move on an occupied point, an off-board
// move "zz", each move played by the colour the file gives it, and white's pass "tt" ends it (a
// pass is a move, not a rejected one).
const std::string ReplayOutput =
    "moves 6\n"
    "rejected 2\n"
    " 3,3\n"
    " 25,25\n"
    "to-move black\n"
    ".X.................\n"
    "X..................\n"
    "...................\n"
    "...O...............\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...............X...\n"
    "...................\n"
    "...................\n"
    "...................\n";

// Owns a fresh directory for one test and removes it with its contents at the end of the scope,
// also when an ASSERT returns early. Path stays empty if the directory could not be made.
class TempDir {
public:
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and Path is
    // set after the call to hold the final name.
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "tarvel-tool-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            Path = pattern;
    }
    // The overload taking an error_code reports failure without throwing, which matters in a
    // destructor. The check on Path avoids a removal when nothing was created.
    ~TempDir()
    {
        std::error_code ignored;
        if (!Path.empty())
            fs::remove_all(Path, ignored);
    }
    // A copy would own the same directory, and the first of the two to be destroyed would delete
    // it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path Path;
};

}  // namespace

TEST(RecordCommands, ReplayPrintsMovesRejectsSideAndBoard)
{
    // One file prints its result with no "file NAME" line before it; that line appears when
    // several files are given.
    const ToolRun run = RunTool("replay " + Fixture);
    EXPECT_EQ(0, run.ExitCode);
    EXPECT_EQ(ReplayOutput, run.Out);
}

// Points are column,row from 0 and name dead stones. With none dead, black has three stones and
// the corner point 0,0 they enclose, 4 in all, white has its single stone, and the other 356 of
// 361 points are shared. With white's 3,3 dead the whole board is black's; with all four stones
// dead nobody owns anything.
TEST(RecordCommands, CountMarksDeadChainsInOrder)
{
    // The points carry their own leading space because they are appended directly to the fixture's
    // name. The last row names an empty point and two off-board ones: they are well formed, so
    // they change nothing and the exit code stays 0.
    const struct {
        const char* Points;
        const char* Tally;
    } cases[] = {
        {"", "black 4 white 1 undecided 356\n"},
        {" 3,3", "black 361 white 0 undecided 0\n"},
        {" 3,3 1,0 0,1 15,15", "black 0 white 0 undecided 361\n"},
        {" 5,5 -1,4 30,2", "black 4 white 1 undecided 356\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Points);
        const ToolRun run = RunTool("count " + Fixture + c.Points);
        EXPECT_EQ(0, run.ExitCode);
        EXPECT_EQ(c.Tally, run.Out);
    }
}

// Several files: each result after a line "file NAME"; a file that fails says so in its place,
// the rest still run, and the exit code tells that one failed.
TEST(RecordCommands, ReplayCountAndInfoTakeSeveralFiles)
{
    TempDir dir;
    // The upper-case extension checks that all three commands take such a name as a file,
    // including count, which also accepts points after its files.
    const std::string copy = (dir.Path / "copy.SGF").string();
    fs::copy_file(std::string(TARVEL_FIXTURES) + "/tools/rejects.sgf", copy);
    const std::string missing = (dir.Path / "missing.sgf").string();
    // The missing file stands in the middle, so the result of the copy after it proves that the
    // run went on past the failure.
    const std::string files = Fixture + " " + Quote(missing) + " " + Quote(copy);
    const std::string fixtureLine = "file " + std::string(TARVEL_FIXTURES) + "/tools/rejects.sgf\n";
    // With several files the error is a line among the results, not the "tarvel-tool COMMAND:"
    // message that a single refused file gives.
    const std::string missingLines =
        "file " + missing + "\nerror Cannot open file \"" + missing + "\": No such file or directory\n";
    const std::string copyLine = "file " + copy + "\n";

    const ToolRun replay = RunTool("replay " + files);
    EXPECT_EQ(1, replay.ExitCode);
    EXPECT_EQ(fixtureLine + ReplayOutput + missingLines + copyLine + ReplayOutput, replay.Out);

    const std::string tally = "black 4 white 1 undecided 356\n";
    const ToolRun count = RunTool("count " + files);
    EXPECT_EQ(1, count.ExitCode);
    EXPECT_EQ(fixtureLine + tally + missingLines + copyLine + tally, count.Out);

    const ToolRun info = RunTool("info " + files);
    EXPECT_EQ(1, info.ExitCode);
    // The expected text comes from a run on the fixture alone, so this test need not repeat info's
    // layout. The check below keeps an empty result from matching another empty result.
    const std::string fixtureInfo = RunTool("info " + Fixture).Out;
    EXPECT_NE("", fixtureInfo);
    EXPECT_EQ(fixtureLine + fixtureInfo + missingLines + copyLine + fixtureInfo, info.Out);

    // Without the missing file the exit code returns to 0, which ties the 1 above to that file and
    // not to the number of files.
    const ToolRun good = RunTool("count " + Fixture + " " + Quote(copy));
    EXPECT_EQ(0, good.ExitCode);
    EXPECT_EQ(fixtureLine + tally + copyLine + tally, good.Out);
}

TEST(RecordCommands, SgfWritesARecordThatReplaysTheSame)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path.empty());
    const std::string out = (dir.Path / "copy.sgf").string();
    const ToolRun run = RunTool("sgf " + Fixture + " " + Quote(out));
    EXPECT_EQ(0, run.ExitCode);
    EXPECT_EQ("", run.Out);
    std::ifstream written(out, std::ios::binary);
    // The expected head is exactly 25 bytes: 2 for "(;", 7 for CA[GBK], 5 each for GM[1] and
    // FF[4], and 6 for SZ[19]. A shorter file would leave zero bytes in the buffer and fail the
    // comparison.
    std::string head(25, '\0');
    written.read(head.data(), 25);
    EXPECT_EQ("(;CA[GBK]GM[1]FF[4]SZ[19]", head) << "the file's own GM, FF and SZ keep their places";
    // The same output includes "rejected 2", so the copy must also hold the moves that cannot be
    // played, not just the resulting position.
    EXPECT_EQ(ReplayOutput, RunTool("replay " + Quote(out)).Out);
}

namespace {

// The lines of info's output that describe the games' trees and texts, not the charset and size
// that the writer names itself.
std::string TreeLines(const std::string& info)
{
    // A line is dropped if either word occurs anywhere in it, so player names or titles in a
    // test's input must not contain "charset" or "size", or they would go uncompared.
    std::istringstream in(info);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find("charset") == std::string::npos && line.find("size") == std::string::npos)
            out += line + "\n";
    return out;
}

// Without a newline, find gives npos and substr returns the whole text, so a message of one
// unfinished line works too.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(RecordCommands, SgfKeepsEveryGamesTreeAndTheMainLineSaysWhatItLeftOut)
{
    TempDir dir;
    const std::string in = (dir.Path / "tree.sgf").string();
    // The first game has 5 nodes: the root, pd, dd, pp and the second branch dp. Its two comments,
    // one name and one markup property give the counts checked below. The temporary stream is
    // destroyed at the end of the statement, which flushes the file before the tool reads it.
    std::ofstream(in, std::ios::binary) << "(;PB[a]C[root]XY[1];B[pd]C[good]TR[aa](;W[dd];B[pp])(;W[dp]N[var]))"
                                           "(;PB[b];B[aa](;W[bb])(;W[cc]LB[cc:A]))";
    const std::string out = (dir.Path / "out.sgf").string();
    const ToolRun whole = RunTool("sgf " + Quote(in) + " " + Quote(out));
    EXPECT_EQ(0, whole.ExitCode);
    EXPECT_EQ("", whole.Out);
    const std::string info = RunTool("info " + Quote(in)).Out;
    EXPECT_NE(std::string::npos, info.find("  nodes 5\n  variations 1\n  comments 2\n  node-names 1\n  markup 1\n"))
        << info;
    // Has to come before the --main-line run, which writes over the same output file.
    EXPECT_EQ(TreeLines(info), TreeLines(RunTool("info " + Quote(out)).Out));

    // Following the first branch leaves 4 nodes in the first game and 3 in the second. N and LB
    // sit on the dropped branches, so they go with the two variations and are not listed as
    // left-out properties.
    const ToolRun line = RunTool("sgf " + Quote(in) + " " + Quote(out) + " --main-line");
    EXPECT_EQ(0, line.ExitCode);
    // Both games, each its line of play, and what both lines left out together.
    EXPECT_EQ("left-out variations 2\nleft-out properties C XY TR\n", line.Out);
    const std::string lines = RunTool("info " + Quote(out)).Out;
    EXPECT_NE(std::string::npos, lines.find("games 2\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find("  nodes 4\n  variations 0\n  comments 0\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find("  nodes 3\n  variations 0\n  comments 0\n")) << lines;
}

// A line is a list of branch numbers from 0, one for each fork met, separated by dots; forks
// beyond the list take branch 0. So "1" plays pd, dp, qq for 3 moves, while "1.1" takes the second
// branch at the second fork and plays pd, dp, cc, cd for 4.
TEST(RecordCommands, ReplayTakesTheLineChosenAtEachFork)
{
    TempDir dir;
    const std::string in = (dir.Path / "tree.sgf").string();
    std::ofstream(in, std::ios::binary) << "(;B[pd](;W[dd];B[pp];W[dp])(;W[dp](;B[qq])(;B[cc];W[cd]))(;W[aa]))";
    // The first fork has branches 0 to 2, so "3" is readable but does not exist and exits 1, as
    // does "0.1", whose line meets one fork. Text that is not a list of numbers is bad usage and
    // exits 2.
    const struct {
        const char* Line;
        int ExitCode;
        const char* First;
    } cases[] = {
        {"", 0, "moves 4"},
        {"0", 0, "moves 4"},
        {"1", 0, "moves 3"},
        {"1.1", 0, "moves 4"},
        {"2", 0, "moves 2"},
        {"3", 1, "tarvel-tool replay: fork 1 of the line"},
        {"0.1", 1, "tarvel-tool replay: the line has 1 fork, not 2"},
        {"1.x", 2, "tarvel-tool replay: '1.x' is not a line"},
        {"-1", 2, "tarvel-tool replay: '-1' is not a line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        // An empty Line leaves the option out altogether, which must play the same 4 moves as "0".
        const std::string option = *c.Line != 0 ? std::string(" --line ") + c.Line : std::string();
        const ToolRun run = RunTool("replay " + Quote(in) + option, true);
        EXPECT_EQ(c.ExitCode, run.ExitCode) << run.Out;
        EXPECT_TRUE(FirstLine(run.Out).starts_with(c.First)) << run.Out;
    }
}

TEST(RecordCommands, InfoSaysWhatTheReaderMadeOfAFile)
{
    TempDir dir;
    const std::string file = (dir.Path / "two.sgf").string();
    // In the first game the main line is qp, oq, a pass written as B[] and dd: 4 moves, with oq
    // out of turn because white plays twice running. The branch with cc adds the sixth node and is
    // the dropped variation. The other games have no CA, so their charset is decided separately
    // from the first game's.
    std::ofstream(file, std::ios::binary) << "(;CA[UTF-8]PB[古力]PW[이창호]HA[2]AB[dp][pd]C[hi];W[qp];W[oq];B[]"
                                             "(;W[dd])(;W[cc]N[x]TR[aa]))\n(;SZ[9];B[cc])(;SZ[9:7])";
    // The third game's size is refused, yet it is still described and the exit code stays 0: info
    // reports a refusal where replay and sgf fail on one.
    const ToolRun run = RunTool("info " + Quote(file));
    EXPECT_EQ(0, run.ExitCode);
    EXPECT_EQ(
        "charset UTF-8 (CA[UTF-8])\n"
        "games 3\n"
        "game 1\n"
        "  size 19 (not given)\n"
        "  charset UTF-8 (CA[UTF-8])\n"
        "  setup-black 2 dp pd\n"
        "  setup-white 0\n"
        "  setup-empty 0\n"
        "  first-to-move white\n"
        "  moves 4\n"
        "  passes 1\n"
        "  out-of-turn 1\n"
        "  nodes 6\n"
        "  variations 1\n"
        "  comments 1\n"
        "  node-names 1\n"
        "  markup 1\n"
        "  variations-dropped 1\n"
        "  not-kept C\n"
        "  PB 古力\n"
        "  PW 이창호\n"
        "  HA 2\n"
        "game 2\n"
        "  size 9\n"
        "  charset GB18030 (no CA; ASCII only)\n"
        "  setup-black 0\n"
        "  setup-white 0\n"
        "  setup-empty 0\n"
        "  first-to-move black\n"
        "  moves 1\n"
        "  passes 0\n"
        "  out-of-turn 0\n"
        "  nodes 2\n"
        "  variations 0\n"
        "  comments 0\n"
        "  node-names 0\n"
        "  markup 0\n"
        "  variations-dropped 0\n"
        "  not-kept\n"
        "game 3\n"
        "  size 9:7 (refused: only square boards are supported: SZ[9:7])\n"
        "  charset GB18030 (no CA; ASCII only)\n"
        "  setup-black 0\n"
        "  setup-white 0\n"
        "  setup-empty 0\n"
        "  first-to-move black\n"
        "  moves 0\n"
        "  passes 0\n"
        "  out-of-turn 0\n"
        "  nodes 1\n"
        "  variations 0\n"
        "  comments 0\n"
        "  node-names 0\n"
        "  markup 0\n"
        "  variations-dropped 0\n"
        "  not-kept\n",
        run.Out);

    // The rule that decided, the handicap stones the reader added, a game of another kind.
    const std::string fox = (dir.Path / "fox.sgf").string();
    // The GN text ends after two bytes of a three-byte UTF-8 character. Both bytes count as
    // damaged, but a single ? takes their place. HA[2] comes without AB in the root, so the reader
    // places the two stones itself, and AB[aa] after the moves counts as later setup.
    std::ofstream(fox, std::ios::binary) << "(;GM[1]PB[蔡文驰]PW[柯洁]GN[第三届\xE5\xBC]HA[2];W[qd];B[dd];AB[aa])"
                                            "(;GM[2]PB[x])";
    const ToolRun foxRun = RunTool("info " + Quote(fox));
    EXPECT_EQ(0, foxRun.ExitCode);
    for (const char* line : {"charset UTF-8 (no CA; 2 damaged bytes)\n",
                             "  charset UTF-8 (no CA; 2 damaged bytes) (bytes that could not be decoded became ?)\n",
                             "  setup-black 2 pd dp (handicap stones added)\n", "  later-setup 1\n", "  GN 第三届?\n",
                             "  PB 蔡文驰\n", "  game-kind GM[2] (refused: not a game of Go)\n"})
        EXPECT_NE(std::string::npos, foxRun.Out.find(line)) << line << foxRun.Out;
    std::ofstream((dir.Path / "none.sgf").string()) << "no game";
    EXPECT_EQ(1, RunTool("info " + Quote((dir.Path / "none.sgf").string())).ExitCode);
}

TEST(RecordCommands, StonesSetUpLaterStandWithTheMoveBeforeThem)
{
    TempDir dir;
    const std::string file = (dir.Path / "later.sgf").string();
    // Black at aa, then a node that adds a black stone at cc and empties aa, then white at dd.
    std::ofstream(file, std::ios::binary) << "(;B[aa];AB[cc]AE[aa];W[dd])";
    const ToolRun run = RunTool("replay " + Quote(file));
    EXPECT_EQ(0, run.ExitCode);
    // Skips the move and reject counts. The length compared below is 14 characters for "to-move
    // black" with its newline, plus four rows of 19 points and a newline each; the rest of the
    // board is not checked.
    const std::string rows = run.Out.substr(run.Out.find("to-move"));
    EXPECT_EQ(
        "to-move black\n"
        "...................\n"
        "...................\n"
        "..X................\n"
        "...O...............\n",
        rows.substr(0, 14 + 4 * 20));
}

// A 9x9 game: the board printed is 9x9, a point beyond it is refused, the count covers 81 points
// (the stones and the shared rest) and the copy keeps SZ[9].
TEST(RecordCommands, SmallerBoardsAreReplayedCountedAndCopiedOnTheirSize)
{
    TempDir dir;
    const std::string file = (dir.Path / "nine.sgf").string();
    // Coordinates on this board run from 0 to 8, so jj, which is 9,9, is rejected although it
    // would be a legal point on 19x19. The three remaining moves end with white, which leaves
    // black to move.
    std::ofstream(file, std::ios::binary) << "(;SZ[9];B[ee];W[ii];B[jj];W[aa])";
    const ToolRun run = RunTool("replay " + Quote(file));
    EXPECT_EQ(0, run.ExitCode);
    EXPECT_EQ(
        "moves 3\n"
        "rejected 1\n"
        " 9,9\n"
        "to-move black\n"
        "O........\n"
        ".........\n"
        ".........\n"
        ".........\n"
        "....X....\n"
        ".........\n"
        ".........\n"
        ".........\n"
        "........O\n",
        run.Out);
    // The empty points form one region touching both colours, so neither side gets them: 81 less 3
    // stones is 78.
    EXPECT_EQ("black 1 white 2 undecided 78\n", RunTool("count " + Quote(file)).Out);
    const std::string copy = (dir.Path / "copy.sgf").string();
    EXPECT_EQ(0, RunTool("sgf " + Quote(file) + " " + Quote(copy)).ExitCode);
    std::ifstream written(copy, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("SZ[9]")) << text;
}

TEST(RecordCommands, RefusedFilesAreReportedInEnglish)
{
    TempDir dir;
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"(;SZ[25];B[cc])", "only boards from 5x5 to 19x19 are supported: SZ[25]"},
        {"(;GM[3];B[cc])", "not a game of Go: GM[3]"},
        {"no game", "no SGF game in the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string file = (dir.Path / "refused.sgf").string();
        std::ofstream(file, std::ios::binary) << c.Text;
        for (const std::string command : {"replay ", "sgf "}) {
            // For sgf the output path lies below /dev/null, which is not a directory, so nothing
            // could be written there. The expected message still names the input, which shows that
            // the input is refused first.
            const ToolRun run = RunTool(command + Quote(file) + (command == "sgf " ? " /dev/null/x.sgf" : ""), true);
            EXPECT_EQ(1, run.ExitCode);
            // The command's trailing space, needed to join it to the file name, is cut off to
            // match the name in the message.
            EXPECT_EQ("tarvel-tool " + command.substr(0, command.size() - 1) + ": Cannot open file \"" + file
                          + "\": " + c.Message + "\n",
                      run.Out);
        }
    }
}

namespace {

// The peak memory, in KB, of tarvel-tool run with words, its output thrown away.
long PeakKilobytesOf(const std::vector<std::string>& words)
{
    // The program is executed directly, without a shell between, so that the usage given by wait4
    // belongs to the tool's own process.
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // execv takes pointers to non-const characters, hence the casts. The strings belong to
        // words and must outlive the call, and the list must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(TARVEL_TOOL)};
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(TARVEL_TOOL, argv.data());
        ::_exit(127);
    }
    // When execv fails, the child leaves through _exit, which skips the exit handlers and stream
    // buffers inherited from the test program; the status 127 then becomes -1 here.
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux gives this value in kilobytes, the unit that the limit in the memory test relies on.
    return usage.ru_maxrss;
}

}  // namespace

TEST(RecordCommands, InfoOnACollectionTakesMemoryFlatInItsGames)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own bookkeeping hides the program's memory";
#endif
    // 20,000 and 200,000 small games: the larger file is 4.5 MB more to read, but a reader that
    // held every game would need some 300 MB more.
    TempDir dir;
    // Writes the games and returns the path. The stream is closed as the lambda returns, so the
    // file is complete when the tool starts.
    const auto collection = [&](int games) {
        const std::string file = (dir.Path / ("c" + std::to_string(games) + ".sgf")).string();
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < games; ++i)
            out << "(;PB[b" << i << "]PW[w];B[dd];W[pp])\n";
        return file;
    };
    const long small = PeakKilobytesOf({"info", collection(20000)});
    const long large = PeakKilobytesOf({"info", collection(200000)});
    // Without these checks two failed runs would both give -1, and their difference of 0 would
    // pass as flat memory.
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    // The limit is 30 MB: room for the larger file itself and for noise, but about a tenth of what
    // holding every game would add.
    EXPECT_LT(large - small, 30 * 1024) << small << " KB for 20,000 games, " << large << " KB for 200,000";
}

TEST(RecordCommands, BadUsageExitsTwoAndFailuresExitOne)
{
    // The second and third rows both name missing files, but a file name after a point breaks the
    // order count expects, so that row exits 2 as bad usage instead of 1.
    const struct {
        const char* Words;
        int ExitCode;
    } cases[] = {
        {"replay", 2},
        {"replay /nonexistent/a.sgf /nonexistent/b.sgf", 1},
        {"count /nonexistent/a.sgf 3,3 /nonexistent/b.sgf", 2},
        {"count", 2},
        {"sgf only-one", 2},
        {"replay /nonexistent/tarvel/none.sgf", 1},
        {"count /nonexistent/tarvel/none.sgf", 1},
        {"sgf /nonexistent/tarvel/none.sgf /nonexistent/tarvel/out.sgf", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Words);
        const ToolRun run = RunTool(c.Words, true);
        EXPECT_EQ(c.ExitCode, run.ExitCode);
        EXPECT_NE("", run.Out);
    }
    // Malformed points are refused, unlike well-formed ones off the board, which count ignores.
    // The last has a column too large for a 32-bit int and must not wrap round to a valid one.
    // Quoting keeps the semicolon of "3;3" from ending the shell command.
    for (const char* point : {"3;3", "3,", ",3", "a,b", "3,3,3", "99999999999,1"}) {
        SCOPED_TRACE(point);
        EXPECT_EQ(2, RunTool("count " + Fixture + " " + Quote(point)).ExitCode);
    }
    TempDir dir;
    // The directory "none" does not exist, and the tool is expected to fail rather than create it.
    const std::string out = (dir.Path / "none" / "x.sgf").string();
    const ToolRun run = RunTool("sgf " + Fixture + " " + Quote(out), true);
    EXPECT_EQ(1, run.ExitCode);
    EXPECT_FALSE(fs::exists(out));
}

TEST(RecordCommands, SgfUnderAFileSizeLimitFailsAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string in = (dir.Path / "long.sgf").string();
    {
        std::ofstream game(in, std::ios::binary);
        game << "(;GN[long]";
        // Each move takes 6 bytes, so 400 of them make 2,400 bytes, well over the limit set below.
        // The points run along the rows and start again at aa after 361 moves.
        for (int i = 0; i < 400; ++i)
            game << (i % 2 ? ";W[" : ";B[") << char('a' + i % 19) << char('a' + (i / 19) % 19) << "]";
        game << ")";
    }
    const std::string out = (dir.Path / "out.sgf").string();
    std::ofstream(out) << "old";
    // 1 block of 512 bytes: the new file cannot be written whole.
    const ToolRun run = RunTool("sgf " + Quote(in) + " " + Quote(out), true, "ulimit -f 1; ");
    // Writing past the limit raises SIGXFSZ, which by default ends the process; an exit code of 1
    // shows that the tool met the limit as an ordinary write error.
    EXPECT_EQ(1, run.ExitCode) << "killed instead of failing";
    EXPECT_NE(std::string::npos, run.Out.find("Cannot write file")) << run.Out;
    std::ifstream kept(out);
    EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(kept), {}));
    // Two entries are the input and the old output. A third would be a partly written file left
    // behind.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()))
        << "a temporary file stayed";
}

TEST(RecordCommands, RenderPicksTheFormatByTheOutputsExtension)
{
    // The process number in the name keeps test programs running at the same time out of each
    // other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tarvel-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string game = Quote(std::string(TARVEL_FIXTURES) + "/view/game.sgf");
    // Reads the first 4 bytes. If the file is missing or short, the zero bytes remain and the
    // comparison fails.
    auto head = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(4, '\0');
        in.read(bytes.data(), 4);
        return bytes;
    };
    // The extension counts in either case, and an unknown one such as .picture gives a BMP.
    for (const char* name : {"board.png", "board.PNG", "board.bmp", "board.picture"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, RunTool("render " + game + " " + Quote((dir / name).string())).ExitCode);
        const bool png = std::string(name).ends_with(".png") || std::string(name).ends_with(".PNG");
        // A PNG file starts with the byte 0x89 and "PNG", a BMP file with "BM", so the head is cut
        // to 4 or 2 bytes to match.
        EXPECT_EQ(png ? std::string("\x89PNG") : std::string("BM"), head(dir / name).substr(0, png ? 4 : 2));
    }
    fs::remove_all(dir);
}

// A file's texts cannot print terminal controls or lines of their own: control bytes are escaped.
TEST(RecordCommands, InfoEscapesTheControlBytesOfTexts)
{
    TempDir dir;
    const std::string file = (dir.Path / "controls.sgf").string();
    // ESC followed by [2J would clear a terminal and 0x07 would ring its bell. The file holds
    // PB[a\\b], which SGF reads as a\b.
    std::ofstream(file, std::ios::binary) << "(;CA[UTF-8]GN[x\x1b[2Jy\x07z]PB[a\\\\b]PC[line\nnext];B[aa])";
    const ToolRun run = RunTool("info " + Quote(file));
    EXPECT_EQ(0, run.ExitCode);
    EXPECT_NE(std::string::npos, run.Out.find("  GN x\\x1B[2Jy\\x07z\n")) << run.Out;
    // The single backslash is printed doubled, so a text that really contains \x1B cannot be
    // confused with an escaped control byte.
    EXPECT_NE(std::string::npos, run.Out.find("  PB a\\\\b\n")) << run.Out;
    EXPECT_EQ(std::string::npos, run.Out.find('\x1b'));
    EXPECT_EQ(std::string::npos, run.Out.find('\x07'));
    EXPECT_EQ(std::string::npos, run.Out.find("\nnext")) << "no line of the file's own";

    // A CA the reader does not know is named in the charset's rule, escaped as well.
    std::ofstream(file, std::ios::binary) << "(;CA[\x1b\x07\nforged]PB[x])";
    const ToolRun ca = RunTool("info " + Quote(file));
    EXPECT_EQ(0, ca.ExitCode);
    // Position 0 requires this to be the first line of the output, with the newline inside CA
    // shown as a backslash and an n.
    EXPECT_EQ(0u, ca.Out.find("charset GB18030 (CA[\\x1B\\x07\\nforged] unknown; ASCII only)\n")) << ca.Out;
    EXPECT_EQ(std::string::npos, ca.Out.find('\x1b'));
    EXPECT_EQ(std::string::npos, ca.Out.find("\nforged")) << "no line of the file's own";
}
