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

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Fake(const std::string& arguments)
{
    return Quote("python3 " TARVEL_FIXTURES "/net/fake_gtp.py " + arguments);
}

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

TEST_F(EngineCommand, PlayStartsANewGameAndStopsAfterTwoPasses)
{
    const std::string game = PathOf("new.sgf");
    ToolRun run =
        RunWithErrors("engine play " + Quote(game) + " --engine " + Fake("--moves D4,Q16,pass") + " --moves 3");
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("B D4\nW Q16\nB pass\nmoves 3\n", run.Out);
    const std::string written = ReadAll(game);
    EXPECT_NE(std::string::npos, written.find("KM[7.5]")) << written;
    EXPECT_NE(std::string::npos, written.find(";B[dp];W[pd];B[tt]")) << written;

    // Continued with white to move, into another file: white passes too and the game is over.
    const std::string out = PathOf("out.sgf");
    run = RunWithErrors("engine play " + Quote(game) + " --engine " + Fake("--moves pass,C3") + " --moves 5 --out "
                        + Quote(out));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("W pass\nmoves 4\n", run.Out);
    EXPECT_NE(std::string::npos, ReadAll(out).find(";B[tt];W[tt]"));
    EXPECT_EQ(written, ReadAll(game)) << "the file itself stays as it was";
}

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
    EXPECT_EQ("dead Q16\nblack 361 white 0 undecided 0\nresult B+353.5 黑胜176又3/4子\n", run.Out);

    // Points that hold no stone, and a stone named twice, are no dead stones of the count.
    run = RunWithErrors("engine score " + Quote(game) + " --engine " + Fake("--dead A1,Q16,T19,K10,q16"));
    ASSERT_EQ(0, run.ExitCode) << run.Out;
    EXPECT_EQ("dead Q16\nblack 361 white 0 undecided 0\nresult B+353.5 黑胜176又3/4子\n", run.Out);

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
    for (const char* bad : {"0", "-1", "abc", "1e9", ""}) {
        SCOPED_TRACE(bad);
        const ToolRun run =
            RunWithErrors("engine score " + Quote(game) + " --engine " + Fake("") + " --timeout " + Quote(bad));
        EXPECT_EQ(2, run.ExitCode) << run.Out;
    }
}
