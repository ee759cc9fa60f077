/*
 * Checks which picture number belongs to a point, from its position, its content and the board
 * size. PointKind looks at the position alone, and PointImage puts a stone's picture in its place
 * where the point holds one.
 */
#include "view/PointPicture.h"

#include "rules/GoManager.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

TEST(PointPicture, KindsOfPointsAndStones)
{
    const struct {
        int Col, Row;
        std::uint8_t Value;
        int Image;
    } cases[] = {
        {0, 0, 0, 9},  {0, 18, 0, 8}, {18, 0, 0, 7}, {18, 18, 0, 6}, {3, 3, 0, 1},  {9, 9, 0, 1},
        {15, 3, 0, 1}, {3, 15, 0, 1}, {0, 5, 0, 4},  {5, 0, 0, 5},   {18, 5, 0, 2}, {5, 18, 0, 3},
        {5, 5, 0, 0},  {0, 9, 0, 4},  {9, 0, 0, 5},  {9, 18, 0, 3},  {18, 9, 0, 2}, {4, 4, 0, 0},
        {-1, 0, 0, 0}, {0, 19, 0, 0}, {3, 3, 1, 10}, {4, 4, 2, 11},  {0, 0, 2, 11}, {19, 0, 1, 0},
    };
    // A stone wins over the position: 3, 3 gives 1 when empty and 10 with a black stone. Off the
    // board the answer is 0 even for a stone, as at 19, 0.
    for (const auto& c : cases)
        EXPECT_EQ(c.Image, PointImage(c.Value, c.Col, c.Row, 19))
            << c.Col << "," << c.Row << " holding " << int(c.Value);
}

// The star points of each size, as the fixed handicap stones lie on them; each diagram's corner
// and edge pictures follow the size.
TEST(PointPicture, StarPointsAndEdgesFollowTheSize)
{
    const struct {
        int Size;
        std::vector<std::pair<int, int>> Stars;
    } cases[] = {
        {19, {{3, 3}, {3, 9}, {3, 15}, {9, 3}, {9, 9}, {9, 15}, {15, 3}, {15, 9}, {15, 15}}},
        {13, {{3, 3}, {3, 9}, {9, 3}, {9, 9}, {6, 6}}},
        {9, {{2, 2}, {2, 6}, {6, 2}, {6, 6}, {4, 4}}},
        {11, {{2, 2}, {2, 8}, {8, 2}, {8, 8}, {5, 5}}},
        {12, {{3, 3}, {3, 8}, {8, 3}, {8, 8}}},
        {10, {{2, 2}, {2, 7}, {7, 2}, {7, 7}}},
        {7, {}},
        {5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        std::set<std::pair<int, int>> stars;
        // The loops go one step past the board on every side, so a star point reported outside it
        // would fail the comparison too.
        for (int col = -1; col <= c.Size; ++col)
            for (int row = -1; row <= c.Size; ++row)
                if (PointKind(col, row, c.Size) == 1)
                    stars.insert({col, row});
        const std::set<std::pair<int, int>> expected(c.Stars.begin(), c.Stars.end());
        EXPECT_EQ(expected, stars);
        // The far edge moves with the size: on 9 lines the lower right corner is 8, 8, and column
        // 9 is already outside.
        const int last = c.Size - 1;
        EXPECT_EQ(6, PointKind(last, last, c.Size));
        EXPECT_EQ(2, PointKind(last, 1, c.Size));
        EXPECT_EQ(3, PointKind(1, last, c.Size));
        EXPECT_EQ(0, PointImage(1, c.Size, 0, c.Size));
        EXPECT_EQ(11, PointImage(2, last, last, c.Size));
    }
}
