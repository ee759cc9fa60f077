#include "view/PointPicture.h"

#include "rules/GoManager.h"

#include <gtest/gtest.h>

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
    for (const auto& c : cases)
        EXPECT_EQ(c.Image, PointImage(c.Value, c.Col, c.Row)) << c.Col << "," << c.Row << " holding " << int(c.Value);
    int stars = 0;
    for (int col = 0; col < TGoManager::BoardSize; ++col)
        for (int row = 0; row < TGoManager::BoardSize; ++row)
            stars += PointKind(col, row) == 1;
    EXPECT_EQ(9, stars);
}
