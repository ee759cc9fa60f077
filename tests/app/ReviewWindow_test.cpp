#include "app/ReviewWindow.h"

#include "PrivateSettings.h"
#include "WindowWait.h"
#include "app/MainWindow.h"
#include "record/Gb18030.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"
#include "view/ScoreGraph.h"
#include "view/Tones.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The fake engine's analysis: a stone is worth 1 point, D4 and Q16 9, Q4 10 and A19 nothing, and
// Q4 and D4 are its best moves wherever it is asked.
const std::string Engine = "python3 " TARVEL_FIXTURES "/net/fake_gtp.py --values D4=9,Q16=9,Q4=10,A19=0 --top Q4,D4";

// The window with a three-move game open and its review window shown, on the fake engine.
class ReviewWindowTest : public ::testing::Test {
protected:
    ReviewWindowTest() : FSavedSink(SetToneSink([](std::uint16_t, std::int32_t) {})) { ClearSettings(); }
    ~ReviewWindowTest() override { SetToneSink(FSavedSink); }

    void SetUp() override
    {
        const QString file = Folder.filePath(QStringLiteral("game.sgf"));
        std::ofstream(file.toStdString()) << "(;GM[1]FF[4]SZ[19]KM[0]C[开局];B[dp];W[pd];B[aa])";
        Form.OpenFile(file);
        ASSERT_EQ(3, Form.Game1.Record.MoveCount);
        Review = Form.ShowReviewWindow();
        Review->EngineCommand = Engine;
    }

    QTemporaryDir Folder;
    TForm1 Form;
    TReviewWindow* Review = nullptr;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(ReviewWindowTest, AReviewOfTheLineIsKeptInTheGameAndTheGraphGoesToAMove)
{
    Review->StartButton->click();
    EXPECT_FALSE(Review->StartButton->isEnabled()) << "one review at a time";
    ASSERT_TRUE(WaitUntil([&] { return !Review->Reviewing(); }, 10000));

    ASSERT_EQ(1, Review->Mistakes->count());
    EXPECT_EQ(QStringLiteral("第3手 黑 A19 损失10.0目，最佳 Q4"), Review->Mistakes->item(0)->text());
    ASSERT_EQ(4u, Review->Graph->Leads().size());
    EXPECT_EQ(9.0, Review->Graph->Leads()[1]);
    // The review is in the game's tree, beside what was there, and the game is changed.
    const TSgfTree& tree = Form.Game1.Sgf.Tree;
    const std::vector<std::uint32_t> line = tree.MainLine();
    EXPECT_EQ("9.0", tree.Value(line[1], "V"));
    EXPECT_EQ("开局", Gb18030::ToUtf8(tree.Comment(line[0])));
    EXPECT_EQ(2u, tree.ChildCount(line[2])) << "the mistake's best move beside it";
    EXPECT_TRUE(Form.Game1.Modified());

    // A click on the graph shows the position after that move.
    const QPoint at = Review->Graph->PointOf(1, 0).toPoint();
    QTest::mouseClick(Review->Graph, Qt::LeftButton, {}, at);
    EXPECT_EQ(1, Form.Game1.Record.MoveCount);
    EXPECT_EQ(1, Review->Graph->Current());
    Review->Mistakes->itemDoubleClicked(Review->Mistakes->item(0));
    EXPECT_EQ(3, Form.Game1.Record.MoveCount);
}

TEST_F(ReviewWindowTest, AnalysisFollowsThePositionOnTheBoard)
{
    Review->AnalyseBox->setChecked(true);
    Form.Button4->click();  // 复盘: the game's first move
    ASSERT_TRUE(WaitUntil([&] { return Form.Overlay1 != nullptr && !Form.Overlay1->Labels().empty(); }, 10000));
    const std::vector<TBoardOverlay::TLabel> labels = Form.Overlay1->Labels();
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ(QStringLiteral("1\n+10.0"), labels[0].Text);
    EXPECT_EQ(15, labels[0].Col);
    EXPECT_EQ(15, labels[0].Row);
    EXPECT_EQ(QStringLiteral("2\n+9.0"), labels[1].Text);
    EXPECT_EQ(QStringLiteral("黑领先约9.0目（8.0–10.0）"), Review->EstimateLabel->text());

    // Another position: the marks of the one before go at once, the new ones follow.
    Form.Go1->ReviewStep(1);
    EXPECT_TRUE(Form.Overlay1->Labels().empty());
    ASSERT_TRUE(WaitUntil([&] { return !Form.Overlay1->Labels().empty(); }, 10000));
    EXPECT_EQ(QStringLiteral("双方相当"), Review->EstimateLabel->text());

    // 地盘: each stone's point and the eight around it are its owner's, faintly.
    Review->TerritoryBox->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return !Form.Overlay1->Shades().empty(); }, 10000));
    const auto shaded = [&](int column, int row) {
        for (const TBoardOverlay::TShade& shade : Form.Overlay1->Shades())
            if (shade.Col == column && shade.Row == row)
                return shade.Colour;
        return 0;
    };
    EXPECT_EQ(1, shaded(2, 14)) << "beside black's D4";
    EXPECT_EQ(2, shaded(16, 4)) << "beside white's Q16";
    EXPECT_EQ(0, shaded(9, 9));
    EXPECT_EQ(18u, Form.Overlay1->Shades().size());

    Review->AnalyseBox->setChecked(false);
    EXPECT_TRUE(Form.Overlay1->Labels().empty());
    EXPECT_TRUE(Form.Overlay1->Shades().empty());
}
