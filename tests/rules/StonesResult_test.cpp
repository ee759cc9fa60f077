/*
 * Runs a table of counted games through StonesResult and compares the signed quarter stones, the
 * Chinese wording and the score in points with fixed answers, on 9x9, 13x13 and 19x19 boards.
 */
#include "rules/StonesResult.h"

#include "record/Gb18030.h"

#include <gtest/gtest.h>
#include <string>

TEST(StonesResult, EveryQuarterOfAStoneReadsAsChinesePlayersSayIt)
{
    struct Case {
        const char* Name;
        int Black;
        int Undecided;
        double Komi;
        int Handicap;
        int Size;
        int Quarters;
        const char* Text;
        const char* Points;
    };
    // Quarters are positive when black wins. The margin is black's points plus half the undecided
    // ones, less half the board, half the komi and half the handicap. The handicap row gives 185 -
    // 180.5 - 0.25 - 1 = 3.25 stones, so 13 quarters and, at half a point each, B+6.5.
    const Case cases[] = {
        {"three quarters over komi 7.5", 188, 0, 7.5, 0, 19, 15, "黑胜3又3/4子", "B+7.5"},
        {"a quarter short of komi 7.5", 184, 0, 7.5, 0, 19, -1, "白胜1/4子", "W+0.5"},
        {"whole stones without komi", 182, 1, 0, 0, 19, 8, "黑胜2子", "B+4"},
        {"a half stone without komi", 183, 0, 0, 0, 19, 10, "黑胜2又1/2子", "B+5"},
        {"undecided points count half", 181, 3, 7.5, 0, 19, -7, "白胜1又3/4子", "W+3.5"},
        {"two handicap stones are given back", 185, 0, 0.5, 2, 19, 13, "黑胜3又1/4子", "B+6.5"},
        {"white wins by whole stones", 170, 0, 7.5, 0, 19, -57, "白胜14又1/4子", "W+28.5"},
        {"a draw", 180, 1, 0, 0, 19, 0, "和棋", "0"},
        {"9x9: half the board is 40.5", 45, 0, 7.5, 0, 9, 3, "黑胜3/4子", "B+1.5"},
        {"13x13: half the board is 84.5", 88, 0, 7.5, 0, 13, -1, "白胜1/4子", "W+0.5"},
        {"9x9 draw without komi", 40, 1, 0, 0, 9, 0, "和棋", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStonesResult result = StonesResult(c.Black, c.Undecided, c.Komi, c.Handicap, c.Size);
        EXPECT_EQ(c.Quarters, result.QuarterStones);
        EXPECT_EQ(c.Text, Gb18030::ToUtf8(result.Text));
        EXPECT_EQ(c.Points, result.Points);
    }
}
