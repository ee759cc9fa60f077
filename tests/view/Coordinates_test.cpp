/*
 * Checks how points and columns are named in the classic and the letter form.
 */
#include "view/Coordinates.h"

#include <gtest/gtest.h>

// Points named in both forms: the corners, the column after the missing "I", the star points.
TEST(Coordinates, PointsAreNamedInTheChosenForm)
{
    const struct {
        int Column, Row;
        const char* Classic;
        const char* Letters;
    } cases[] = {
        {0, 0, "(1,a)", "A19"}, {18, 18, "(19,s)", "T1"}, {7, 3, "(8,d)", "H16"},  {8, 3, "(9,d)", "J16"},
        {3, 15, "(4,p)", "D4"}, {15, 3, "(16,d)", "Q16"}, {9, 9, "(10,j)", "K10"},
    };
    // Both forms start from zero-based positions. Column 8, row 3 is "(9,d)" in the classic form,
    // whose row letters do keep "i": row 9 is "j". The letter form skips "I", hence "J", and
    // counts rows from the bottom: 19 - 3 = 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Classic);
        EXPECT_EQ(QString::fromUtf8(c.Classic), PointName(c.Column, c.Row, TCoordinates::Classic));
        EXPECT_EQ(QString::fromUtf8(c.Letters), PointName(c.Column, c.Row, TCoordinates::Letters));
    }
    EXPECT_EQ(QStringLiteral("C7"), PointName(2, 2, TCoordinates::Letters, 9))
        << "rows count up from a small board's edge";
}

TEST(Coordinates, TheLettersAcrossLeaveOutI)
{
    QString across;
    for (int column = 0; column < 19; ++column)
        across += ColumnTitle(column, TCoordinates::Letters);
    EXPECT_EQ(QStringLiteral("ABCDEFGHJKLMNOPQRST"), across);
}
