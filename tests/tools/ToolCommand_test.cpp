/*
 * Starts the built tool with good and bad command lines and compares its exit status and text. The
 * fixture's Run first changes into a fresh folder, so tests can use bare file names, and it merges
 * stderr into the text that is checked. Tests that call RunTool directly work outside that folder
 * and see stderr only if they ask for it. Status 0 stands for success, 1 for a missing input file
 * and 2 for a wrong command line.
 */
#include "ToolRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>

// The manners of tarvel-tool's command line, shared by every command: options anywhere, "--",
// unknown options named, help for each command, the version and the exit status.

namespace {

namespace fs = std::filesystem;

// Already quoted for the shell, so it is pasted into command lines as it stands. Where a plain
// path is needed, the tests build it anew.
const std::string Game = Quote(std::string(TARVEL_FIXTURES) + "/view/game.sgf");

// gtest makes a new fixture object for each test, so a library or picture left by one test is not
// seen by the next.
class ToolCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tarvel-tool-line-XXXXXX").string();
        // The X's are replaced in place, hence the writable data(). A fatal failure keeps the test
        // body from running with an empty Dir.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        Dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(Dir, ignored);
    }
    std::string In(const std::string& name) const { return Quote((Dir / name).string()); }
    // Runs the tool in the folder, stderr after stdout.
    ToolRun Run(const std::string& words) const { return RunTool(words, true, "cd " + Quote(Dir.string()) + " && "); }

    fs::path Dir;
};

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(ToolCommandLine, OptionsMayStandAnywhereAmongTheOperands)
{
    // The steps up to the --force line share this library and depend on their order.
    ASSERT_EQ(0, Run("lib create games").ExitCode);
    // Once "--keep-duplicates" was taken for the library's name.
    ToolRun run = Run("lib import --keep-duplicates games " + Game);
    EXPECT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("imported 1\n", run.Out);
    // The library already holds this game, so "imported 1" again shows that the option was also
    // read after the library's name.
    run = Run("lib import games --keep-duplicates " + Game);
    EXPECT_EQ("imported 1\n", run.Out);
    // Without the option the same game is counted as a duplicate and left out.
    EXPECT_EQ("imported 0\nduplicates 1\n", Run("lib import games " + Game).Out);
    // The library exists by now, and --force lets create succeed all the same.
    EXPECT_EQ(0, Run("lib create --force games").ExitCode);

    // Both spellings of a value, "--move=3" and "--move 3", in different places. The game has 45
    // moves, so "move 3" in the output shows that the option took effect.
    for (const std::string& words :
         {"render --size 64 --move=3 " + Game + " a.png", "render " + Game + " --size=64 a.png --move 3",
          "render " + Game + " a.png --move 3 --size 64"}) {
        SCOPED_TRACE(words);
        // Removing a file that isn't there is no error, as in the first round.
        fs::remove(Dir / "a.png");
        run = Run(words);
        EXPECT_EQ(0, run.ExitCode) << run.Out;
        EXPECT_EQ("a.png: move 3\n", run.Out);
    }
}

TEST_F(ToolCommandLine, DoubleDashEndsTheOptions)
{
    // An absolute path begins with a slash, so a name that begins with a dash has to be relative.
    // The copies therefore lie in the folder Run changes into.
    fs::copy_file(std::string(TARVEL_FIXTURES) + "/view/game.sgf", Dir / "--game.sgf");
    fs::copy_file(std::string(TARVEL_FIXTURES) + "/view/game.sgf", Dir / "-g.sgf");
    ToolRun run = Run("replay -- --game.sgf");
    EXPECT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_TRUE(Holds(run.Out, "moves 45\n")) << run.Out;
    // --size stands before "--" and still counts as an option; --help.png stands after it and is
    // the picture's name, not a request for help.
    run = Run("render --size 32 -- -g.sgf --help.png");
    EXPECT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_TRUE(fs::exists(Dir / "--help.png"));
    // The same file without "--" before it is taken for an option and refused.
    run = Run("replay --game.sgf");
    EXPECT_EQ(2, run.ExitCode);
    EXPECT_TRUE(Holds(run.Out, "unknown option '--game.sgf'")) << run.Out;
}

TEST_F(ToolCommandLine, AWrongLineNamesWhatIsWrongAndExitsWithTwo)
{
    // Said needs only to occur somewhere in the output. Messages name the command as far as it was
    // understood: "lib create" for a bad option, just "lib" for a bad subcommand. An option given
    // as "--bogus=1" is named without its value.
    const struct {
        std::string Words;
        const char* Said;
    } cases[] = {
        {"replay --bogus " + Game, "tarvel-tool replay: unknown option '--bogus'"},
        {"replay -x " + Game, "unknown option '-x'"},
        {"render " + Game + " a.png --bogus", "tarvel-tool render: unknown option '--bogus'"},
        {"render " + Game + " a.png --move", "option '--move' needs a value"},
        {"render " + Game + " a.png --numbers=yes", "option '--numbers' takes no value"},
        {"lib create games --keep-duplicates", "tarvel-tool lib create: unknown option '--keep-duplicates'"},
        {"lib list games --bogus=1", "unknown option '--bogus'"},
        {"lib frobnicate games", "tarvel-tool lib: unknown subcommand 'frobnicate'"},
        {"lib", "tarvel-tool lib: which subcommand?"},
        {"engine score " + Game + " --out x.sgf", "tarvel-tool engine score: unknown option '--out'"},
        {"link serve --host x", "tarvel-tool link serve: unknown option '--host'"},
        {"frobnicate", "tarvel-tool: unknown command 'frobnicate'"},
        {"--bogus", "tarvel-tool: unknown option '--bogus'"},
        {"", "usage: tarvel-tool COMMAND"},
        {"sgf " + Game, "usage: tarvel-tool sgf IN OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Words);
        const ToolRun run = Run(c.Words);
        EXPECT_EQ(2, run.ExitCode);
        EXPECT_TRUE(Holds(run.Out, c.Said)) << run.Out;
        // A wrong line must be refused before the picture is written, even where the mistake comes
        // after both file names.
        EXPECT_FALSE(fs::exists(Dir / "a.png"));
    }
}

TEST_F(ToolCommandLine, EachCommandHasItsHelp)
{
    // Where Options is empty, the exit code and the usage line are the checks on the help.
    const struct {
        const char* Name;
        std::vector<std::string> Options;
    } cases[] = {
        {"replay", {}},
        {"count", {}},
        {"sgf", {}},
        {"info", {}},
        {"render", {"--numbers", "--move N", "--style 0|1", "--size N"}},
        {"lib", {"create", "import", "list", "export", "copy", "delete", "search"}},
        {"lib create", {"--force"}},
        {"lib import", {"--keep-duplicates"}},
        {"lib list", {"--filter TEXT", "--search WORDS", "--sort COLUMN"}},
        {"lib export", {}},
        {"lib copy", {}},
        {"lib delete", {}},
        {"lib search", {"--move N", "--region REGION", "--swap-colours"}},
        {"link", {"serve", "connect"}},
        {"link serve", {"--port P"}},
        {"link connect", {"--port P"}},
        {"engine", {"play", "score"}},
        {"engine play", {"--engine CMD", "--moves N", "--out OUT"}},
        {"engine score", {"--engine CMD"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Three ways to ask for help, then a line in which "--help" is an operand and must not
        // bring it.
        for (const std::string& asked : {std::string(c.Name) + " --help", std::string(c.Name) + " -h",
                                         "help " + std::string(c.Name), std::string(c.Name) + " x -- y --help"}) {
            SCOPED_TRACE(asked);
            // stderr is dropped here, so the help has to arrive on stdout.
            const ToolRun run = RunTool(asked);
            const bool help = !asked.ends_with(" -- y --help");
            if (!help) {
                // After "--" the word is an operand like any other.
                EXPECT_FALSE(run.Out.starts_with("usage:")) << run.Out;
                continue;
            }
            EXPECT_EQ(0, run.ExitCode);
            EXPECT_TRUE(run.Out.starts_with("usage: tarvel-tool " + std::string(c.Name))) << run.Out;
            // The newline and two spaces tie the match to the start of an indented line, so an
            // option merely mentioned in running text doesn't count.
            for (const std::string& option : c.Options)
                EXPECT_TRUE(Holds(run.Out, "\n  " + option)) << option << " in\n" << run.Out;
        }
    }
    const ToolRun all = RunTool("--help");
    EXPECT_EQ(0, all.ExitCode);
    // The space after the name keeps it from matching the start of a longer word.
    for (const char* name : {"replay", "count", "sgf", "info", "render", "lib", "link", "engine"})
        EXPECT_TRUE(Holds(all.Out, std::string("\n  ") + name + " ")) << name;
    EXPECT_EQ(2, RunTool("help frobnicate").ExitCode);
}

TEST_F(ToolCommandLine, VersionAndExitStatus)
{
    // regex_match has to cover the whole text with stderr merged in: a line "1.2" or "1.2.3" after
    // the name fits, while "1" or an extra message doesn't.
    const ToolRun version = RunTool("--version", true);
    EXPECT_EQ(0, version.ExitCode);
    EXPECT_TRUE(std::regex_match(version.Out, std::regex("tarvel-tool [0-9]+\\.[0-9]+(\\.[0-9]+)?\n"))) << version.Out;

    EXPECT_EQ(0, Run("replay " + Game).ExitCode);
    // The line is well formed but its file is missing, which gives 1; leaving the operand out
    // altogether, as in the last check, gives 2.
    EXPECT_EQ(1, Run("replay none.sgf").ExitCode);
    EXPECT_EQ(1, Run("render none.sgf a.png").ExitCode);
    EXPECT_EQ(2, Run("replay").ExitCode);
}
