/*
 * Checks the graph of the lead over a game, both as drawn and as a control for choosing a move.
 * PointOf gives the place of a move and a lead, which the tests use to find pixels in a grabbed
 * picture and to aim the mouse.
 */
#include "view/ScoreGraph.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// A game of ten moves: black leads by 8 after move 3, white by 8 after move 7, move 5 has no
// estimate, and move 7 was a mistake.
TScoreGraph& Graph()
{
    // Shared by the tests and set up again on each call, except for OnMoveChosen. Being local, it
    // is built at the first call, when the QApplication that a widget needs can already exist.
    static TScoreGraph graph;
    graph.resize(204, 60);
    graph.SetLeads({0.0, 1.0, 2.0, 8.0, 4.0, std::nullopt, -2.0, -8.0, -3.0, -1.0, 0.5});
    graph.SetMistakes({7});
    graph.SetCurrent(0);
    return graph;
}

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

}  // namespace

TEST(ScoreGraph, BlacksLeadRisesAboveTheMiddleAndWhitesFallsBelow)
{
    TScoreGraph& graph = Graph();
    const QImage picture = graph.grab().toImage();
    const int middle = graph.height() / 2;
    const auto column = [&](int move) { return static_cast<int>(graph.PointOf(move, 0).x()); };
    auto darkBetween = [&](int move, int top, int bottom) {
        // The bottom row is excluded. At a height of 60 the calls below search rows 0 to 26 and 33
        // to 59, leaving out the band around the middle.
        for (int y = top; y < bottom; ++y)
            if (Dark(picture.pixel(column(move), y)))
                return true;
        return false;
    };
    EXPECT_TRUE(darkBetween(3, 0, middle - 3)) << "black's lead of 8 drawn high";
    EXPECT_FALSE(darkBetween(3, middle + 3, graph.height()));
    EXPECT_FALSE(darkBetween(7, 0, middle - 3));
    // The mistake's dot is red on the curve.
    const QPoint dot = graph.PointOf(7, -8).toPoint();
    const QRgb red = picture.pixel(dot);
    EXPECT_GT(qRed(red), 150);
    EXPECT_LT(qGreen(red), 100);
}

TEST(ScoreGraph, AClickOrADragGoesToTheMoveUnderTheMouse)
{
    TScoreGraph& graph = Graph();
    std::vector<int> chosen;
    graph.OnMoveChosen = [&](int move) { chosen.push_back(move); };
    const auto at = [&](int move) { return graph.PointOf(move, 0).toPoint(); };
    QTest::mouseClick(&graph, Qt::LeftButton, {}, at(4));
    EXPECT_EQ(4, graph.Current());
    QTest::mousePress(&graph, Qt::LeftButton, {}, at(6));
    // A move event names no button of its own; the left button in the held state makes it a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(at(9)), graph.mapToGlobal(QPointF(at(9))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&graph, &drag);
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, at(9));
    // The release at 9 adds no second 9, as the drag had already chosen that move.
    EXPECT_EQ((std::vector<int>{4, 6, 9}), chosen);
    // Past the ends the first and the last position.
    EXPECT_EQ(0, graph.MoveAt({-20, 10}));
    EXPECT_EQ(10, graph.MoveAt({graph.width() + 20, 10}));
    // The callback refers to the local vector and the graph outlives this test, so it must be
    // taken off.
    graph.OnMoveChosen = nullptr;
}
