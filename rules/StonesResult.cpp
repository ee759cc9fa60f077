#include "rules/StonesResult.h"

#include "record/Gb18030.h"

#include <cmath>
#include <cstdlib>

TStonesResult StonesResult(int blackArea, int undecided, double komi, int handicap, int boardSize)
{
    // Everything counted in quarter stones, so that the halves of komi, handicap and undecided
    // points stay exact: half the board is two quarters a point (722 on 19x19), half a point of
    // komi is one quarter.
    const int halfPointsKomi = static_cast<int>(std::lround(komi * 2));
    const int halfBoard = 2 * boardSize * boardSize;
    TStonesResult result;
    result.QuarterStones = 4 * blackArea + 2 * undecided - halfBoard - halfPointsKomi - 2 * handicap;
    const int margin = std::abs(result.QuarterStones);
    if (margin == 0) {
        result.Text = Gb18030::FromUtf8("和棋");
        result.Points = "0";
        return result;
    }
    const bool black = result.QuarterStones > 0;
    const int whole = margin / 4;
    const int quarters = margin % 4;
    static const char* const Fractions[] = {"", "1/4", "1/2", "3/4"};
    std::string words = black ? "黑胜" : "白胜";
    if (whole > 0)
        words += std::to_string(whole);
    if (whole > 0 && quarters > 0)
        words += "又";
    words += Fractions[quarters];
    words += "子";
    result.Text = Gb18030::FromUtf8(words);
    // Points are twice the stones: margin quarters of a stone are margin halves of a point.
    result.Points = std::string(black ? "B+" : "W+") + std::to_string(margin / 2) + (margin % 2 != 0 ? ".5" : "");
    return result;
}
