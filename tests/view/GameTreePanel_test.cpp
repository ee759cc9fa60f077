/*
 * Checks the drawing of a game tree in two stages. LayOutTree turns a list of nodes into dots with
 * a column and a row, in the order of the list, and TGameTreePanel takes that layout, maps clicks
 * back to node numbers and scrolls to the current node. The layout tests need no window; the panel
 * test shows one and sends it mouse clicks.
 */
#include "view/GameTreePanel.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::uint32_t None = TTreeLayout::None;

// A tree of nine nodes: the main line 0-1-2-3-4, a variation 5-6 from node 1, 8 from node 5
// and 7 from node 1 (numbers as a tree edited after reading gives them, the list in the tree's
// order).
const std::vector<TTreeNodeInfo> Forked = {
    {None, 0, false, 0}, {0, 1, false, 1}, {1, 2, true, 2},  {2, 1, false, 3}, {3, 2, false, 4},
    {1, 2, false, 5},    {5, 1, false, 6}, {5, 1, false, 8}, {1, 2, false, 7},
};

}  // namespace

TEST(TreeLayout, TheMainLineRunsAlongTheTopAndVariationsTakeTheRowsBelow)
{
    const TTreeLayout layout = LayOutTree(Forked);
    const struct {
        std::int32_t Column, Row;
    } expected[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}};
    ASSERT_EQ(std::size(expected), layout.Dots.size());
    for (std::size_t i = 0; i < layout.Dots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].Column, layout.Dots[i].Column);
        EXPECT_EQ(expected[i].Row, layout.Dots[i].Row);
        // List position and node number part at the end of this tree: entry 7 is node 8 and entry
        // 8 is node 7.
        EXPECT_EQ(Forked[i].Node, layout.Dots[i].Node);
    }
    EXPECT_EQ(5, layout.Columns);
    EXPECT_EQ(3, layout.Rows);
    EXPECT_TRUE(layout.Dots[2].Comment);
    EXPECT_EQ(2, layout.Dots[4].Colour);
}

TEST(TreeLayout, ALineDownToAVariationKeepsItsColumnFree)
{
    // 0 - 1 - 2, with 6 from 1 and 3 - 4 from 0: each variation hangs right under the line it
    // leaves, and 4 goes below 6, whose column it shares.
    const std::vector<TTreeNodeInfo> nodes = {{None, 0, false, 0}, {0, 1, false, 1}, {1, 2, false, 2},
                                              {1, 2, false, 6},    {0, 1, false, 3}, {4, 2, false, 4}};
    // A node's first value is its parent's position in the list, not the parent's number: {4, 2,
    // false, 4} hangs from entry 4, which is node 3.
    const TTreeLayout layout = LayOutTree(nodes);
    EXPECT_EQ(1, layout.Dots[3].Row) << "the second child of 1 right below the main line";
    EXPECT_EQ(1, layout.Dots[4].Row) << "the second child of the root too";
    EXPECT_EQ(2, layout.Dots[5].Row) << "below 6 in its column";
}

TEST(TreeLayout, ADamagedParentIsTakenForARoot)
{
    const std::vector<TTreeNodeInfo> nodes = {{None, 0, false, 0}, {7, 1, false, 1}, {1, 1, false, 2}};
    const TTreeLayout layout = LayOutTree(nodes);
    // Position 7 lies past the end of this list of three, so the node starts afresh at column 0
    // and its child follows at column 1.
    EXPECT_EQ(None, layout.Dots[1].Parent);
    EXPECT_EQ(0, layout.Dots[1].Column);
    EXPECT_EQ(1, layout.Dots[2].Column);
}

TEST(GameTreePanel, AClickOnADotNamesItsNodeAndTheCurrentNodeIsScrolledIntoSight)
{
    TGameTreePanel panel;
    panel.resize(200, 120);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.SetLayout(LayOutTree(Forked));
    std::vector<std::uint32_t> clicked;
    panel.OnNodeClicked = [&](std::uint32_t node) { clicked.push_back(node); };
    // Nodes 8 and 7 would come back swapped if the panel reported list positions. The small offset
    // shows that a click need not hit the exact centre.
    for (const std::uint32_t node : {0u, 3u, 8u, 7u}) {
        QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.DotCentre(node) + QPoint(2, -1));
    }
    EXPECT_EQ((std::vector<std::uint32_t>{0, 3, 8, 7}), clicked);
    clicked.clear();
    // Node 4 is at column 4, row 0, and the tree has no dot at row 1 of that column.
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.DotCentre(4) + QPoint(0, TGameTreePanel::Spacing));
    EXPECT_TRUE(clicked.empty()) << "no dot under the click";

    panel.SetCurrent({0, 1, 5, 6}, 6);
    EXPECT_TRUE(panel.OnCurrentLine(5));
    EXPECT_FALSE(panel.OnCurrentLine(2));

    // A long line: its far end is brought into sight.
    std::vector<TTreeNodeInfo> line{{None, 0, false, 0}};
    for (std::uint32_t i = 1; i < 400; ++i)
        line.push_back({i - 1, std::uint8_t(1 + i % 2), false, i});
    panel.SetLayout(LayOutTree(line));
    panel.SetCurrent({}, 399);
    // DotCentre follows the scroll position, so it is asked again after SetCurrent, and lying
    // inside the viewport means that the dot is visible.
    EXPECT_TRUE(panel.viewport()->rect().contains(panel.DotCentre(399)));
    EXPECT_EQ(399u, panel.NodeAt(panel.DotCentre(399)));
    panel.SetCurrent({}, 0);
    EXPECT_EQ(0, panel.horizontalScrollBar()->value());
}
