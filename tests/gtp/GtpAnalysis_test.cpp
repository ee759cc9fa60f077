/*
 * Feeds engine answers, as plain strings, to the parsers for move hints, score estimates,
 * territory maps and analysis lines, so no engine has to run. Points are column and row from zero
 * at the top left: D16 is (3, 3) and D4 is (3, 15). The first three parsers return an empty
 * optional for text they refuse, while the analysis parser returns an empty list.
 */
#include "gtp/GtpAnalysis.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TGtpPoint At(int column, int row)
{
    return {column, row};
}

}  // namespace

// An empty answer is a valid list of no moves, but half a pair, an impossible vertex or a value
// that is no finite number refuses the whole text, even when a good pair comes first.
TEST(GtpAnalysis, TopMovesAreReadInOrderAndAnythingElseIsRefused)
{
    const auto hints = ParseTopMoves("D16 75.00 O3 74.02 pass 1.5\n");
    ASSERT_TRUE(hints);
    ASSERT_EQ(3u, hints->size());
    EXPECT_EQ(At(3, 3), (*hints)[0].Move);
    EXPECT_DOUBLE_EQ(75.0, (*hints)[0].Value);
    EXPECT_EQ(At(13, 16), (*hints)[1].Move);
    EXPECT_TRUE((*hints)[2].Move.IsPass());
    EXPECT_EQ(0u, ParseTopMoves("")->size()) << "no move worth playing";
    for (const char* refused : {"D16", "D16 much", "Z9 1.0", "D16 1.0 Q4", "D16 nan"})
        EXPECT_FALSE(ParseTopMoves(refused)) << refused;
}

// Negating white's bounds also swaps them: upper 9.5 and lower 5.5 become a low of -9.5 and a high
// of -5.5. Without bounds, low and high equal the lead.
TEST(GtpAnalysis, ScoreEstimatesAreBlacksLeadWithinTheBoundsGiven)
{
    struct Case {
        const char* Answer;
        double Lead, Low, High;
    };
    // The bounds of the answer are white's score: black's lead runs from -upper to -lower.
    const Case cases[] = {
        {"B+3.0 (upper bound: -3.0, lower: -3.0)", 3, 3, 3},
        {"W+7.5 (upper bound: 9.5, lower: 5.5)", -7.5, -9.5, -5.5},
        {"B+3.5 (upper bound: -2.0, lower: -5.0)", 3.5, 2, 5},
        {"W+2", -2, -2, -2},
        {"0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto estimate = ParseScoreEstimate(c.Answer);
        ASSERT_TRUE(estimate) << c.Answer;
        EXPECT_EQ((TScoreEstimate{c.Lead, c.Low, c.High}), *estimate) << c.Answer;
    }
    for (const char* refused : {"", "B+", "X+3", "B-3", "B+three"})
        EXPECT_FALSE(ParseScoreEstimate(refused)) << refused;
}

TEST(GtpAnalysis, TerritoryMapsHoldEveryPointOrNothing)
{
    std::string answer;
    for (int row = 0; row < 19; ++row) {
        for (int column = 0; column < 19; ++column)
            answer += row == 3 && column == 15 ? " -0.40" : "  0.00";
        answer += "\n";
    }
    const auto map = ParseTerritory(answer);
    ASSERT_TRUE(map);
    ASSERT_EQ(361u, map->size());
    // Values are stored row by row from the top, so row 3, column 15 is index 3 * 19 + 15 = 72.
    EXPECT_DOUBLE_EQ(-0.4, (*map)[3 * 19 + 15]);
    EXPECT_FALSE(ParseTerritory(answer + " 0.00"));
    EXPECT_FALSE(ParseTerritory("0.00 0.00"));
}

// Win rates come on two scales: 5123 is in ten-thousandths and becomes 0.5123, while 0.4875 is
// already a fraction.
TEST(GtpAnalysis, AnalyzeLinesOfBothKindsGiveMovesRatesAndLines)
{
    const auto lz = ParseAnalyzeLine(
        "info move D4 visits 120 winrate 5123 prior 800 lcb 5000 order 0 pv D4 Q16 C3 "
        "info move pass visits 3 winrate 100 order 1 pv pass");
    ASSERT_EQ(2u, lz.size());
    EXPECT_EQ(At(3, 15), lz[0].Move);
    EXPECT_EQ(120, lz[0].Visits);
    ASSERT_TRUE(lz[0].WinRate);
    EXPECT_DOUBLE_EQ(0.5123, *lz[0].WinRate);
    EXPECT_EQ((std::vector<TGtpPoint>{At(3, 15), At(15, 3), At(2, 16)}), lz[0].Line);
    EXPECT_TRUE(lz[1].Move.IsPass());

    const auto kata = ParseAnalyzeLine(
        "info move Q16 visits 40 utility 0.1 winrate 0.4875 scoreMean -1.2 scoreLead -1.5 order 0 "
        "pv Q16 D4 ownership 0.1 0.2");
    ASSERT_EQ(1u, kata.size());
    EXPECT_DOUBLE_EQ(0.4875, *kata[0].WinRate);
    // The value is taken from scoreLead, not from the scoreMean before it.
    EXPECT_DOUBLE_EQ(-1.5, kata[0].Value);
    // The line of play ends at the word ownership, which is no vertex.
    EXPECT_EQ((std::vector<TGtpPoint>{At(15, 3), At(3, 15)}), kata[0].Line);

    EXPECT_TRUE(ParseAnalyzeLine("= ").empty());
    EXPECT_TRUE(ParseAnalyzeLine("info move Z99 visits 3").empty()) << "a move that is no point";
}

TEST(GtpAnalysis, SignedPointsAlwaysShowTheSign)
{
    EXPECT_EQ("+3.5", SignedPoints(3.5));
    EXPECT_EQ("-6.1", SignedPoints(-6.08));
    // A small negative value that rounds to zero must not show as "-0.0".
    EXPECT_EQ("+0.0", SignedPoints(-0.01));
}
