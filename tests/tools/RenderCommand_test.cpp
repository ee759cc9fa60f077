/*
 * Runs the built tool's render command in a shell and judges it by its exit code, its output and
 * the picture file it leaves. The fixture gives each test a fresh temporary folder for its
 * pictures. Where stones should lie is not written down here: a run of replay prints the board,
 * and the picture is then sampled at the matching points.
 */
#include "ToolRun.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Not quoted for the shell, so each use in a command line goes through Quote.
const std::string Game = std::string(TARVEL_FIXTURES) + "/view/game.sgf";

// The board picture at its own size, and where the centre of point (c, r) lies in it.
constexpr int PictureWidth = 462;
constexpr int PictureHeight = 441;
// In pixels of the unscaled picture: index 0 gives 31 and index 18 gives 409, for columns and rows
// alike.
constexpr double PointCentre(int index)
{
    return 21 + 21 * index + 10;
}

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tarvel-render-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change. A
        // failure here is fatal and skips the test body.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        Dir = pattern;
    }
    void TearDown() override
    {
        // The overload with an error code keeps a failed clean-up from throwing.
        std::error_code ignored;
        fs::remove_all(Dir, ignored);
    }
    std::string Out(const std::string& name) const { return (Dir / name).string(); }

    fs::path Dir;
};

// The first point of the replayed final position that holds the stone ('X' or 'O').
bool FindStone(char stone, int& column, int& row)
{
    std::istringstream lines(RunTool("replay " + Quote(Game)).Out);
    std::string line;
    int r = -1;
    while (std::getline(lines, line)) {
        // A board row is 19 characters of '.', 'X' and 'O'. Other output lines are passed over
        // without counting, so r stays the row's index from 0.
        if (line.size() != 19 || line.find_first_not_of(".XO") != std::string::npos)
            continue;
        ++r;
        const auto c = line.find(stone);
        if (c != std::string::npos) {
            column = static_cast<int>(c);
            row = r;
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(RenderCommand, SizeScalesTheBoardSoThatItsLongerSideFits)
{
    const struct {
        int Size;
        const char* Name;
    } cases[] = {{16, "tiny.png"}, {128, "normal.png"}, {256, "large.png"}, {1024, "xx-large.png"}, {231, "half.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const ToolRun run =
            RunTool("render --size " + std::to_string(c.Size) + " " + Quote(Game) + " " + Quote(Out(c.Name)));
        ASSERT_EQ(0, run.ExitCode);
        const QImage picture(QString::fromStdString(Out(c.Name)));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(c.Size, picture.width());
        // At size 231 the exact height is 220.5, so the tolerance of one pixel takes either
        // rounding.
        EXPECT_NEAR(double(c.Size) * PictureHeight / PictureWidth, picture.height(), 1.0);
    }
}

TEST_F(RenderCommand, ScaledPictureShowsTheFinalPositionsStones)
{
    int blackCol = 0, blackRow = 0, whiteCol = 0, whiteRow = 0;
    ASSERT_TRUE(FindStone('X', blackCol, blackRow));
    ASSERT_TRUE(FindStone('O', whiteCol, whiteRow));
    for (const int size : {PictureWidth, 231}) {
        SCOPED_TRACE(size);
        const std::string file = Out("board" + std::to_string(size) + ".png");
        ASSERT_EQ(0, RunTool("render --size " + std::to_string(size) + " " + Quote(Game) + " " + Quote(file)).ExitCode);
        const QImage picture(QString::fromStdString(file));
        // At size 231 the scale is 0.5, so a centre at 409 is sampled at pixel 204.
        const double scale = double(size) / PictureWidth;
        auto grey = [&](int c, int r) {
            return qGray(picture.pixel(int(PointCentre(c) * scale), int(PointCentre(r) * scale)));
        };
        // Greys from 80 to 180 satisfy neither check, so a middling sample can't pass for a stone.
        EXPECT_LT(grey(blackCol, blackRow), 80) << "no black stone at " << blackCol << "," << blackRow;
        EXPECT_GT(grey(whiteCol, whiteRow), 180) << "no white stone at " << whiteCol << "," << whiteRow;
    }
}

TEST_F(RenderCommand, BadSizeIsAUsageError)
{
    // Quote turns the empty size into a pair of quotes, so that the shell still passes it as an
    // argument.
    for (const char* size : {"0", "-3", "12x", "", "100000"}) {
        SCOPED_TRACE(size);
        const ToolRun run = RunTool("render --size " + Quote(size) + " " + Quote(Game) + " " + Quote(Out("x.png")));
        EXPECT_EQ(2, run.ExitCode);
        EXPECT_FALSE(fs::exists(Out("x.png")));
    }
    // Here the option comes last and has no value to take.
    EXPECT_EQ(2, RunTool("render " + Quote(Game) + " " + Quote(Out("x.png")) + " --size").ExitCode);
}

// A thumbnailer runs where no session set XDG_RUNTIME_DIR; the toolkit's start must say nothing.
TEST_F(RenderCommand, SaysNothingOnStandardErrorWithoutARuntimeFolder)
{
    const std::string file = Out("quiet.png");
    // The last argument goes in front of the tool's path. With stderr merged into Out, one stray
    // message breaks the exact comparison below.
    const ToolRun run = RunTool("render --size 64 " + Quote(Game) + " " + Quote(file), true, "env -u XDG_RUNTIME_DIR ");
    EXPECT_EQ(0, run.ExitCode);
    EXPECT_EQ(file + ": move 45\n", run.Out);
}
