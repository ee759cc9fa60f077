#pragma once

#include <string>

// The result of an area count as Chinese players say it: black's stones and area plus half of
// the undecided points, against half the board (180.5 on 19x19, 40.5 on 9x9) plus half the komi
// plus half the handicap stones (the compensation black gives back under Chinese rules), in stones.
struct TStonesResult {
    // Black's margin in quarter stones; negative when white wins.
    int QuarterStones = 0;
    // The margin in words, GBK: "黑胜3又3/4子", "白胜1/4子", "黑胜2子", or "和棋" for a draw.
    std::string Text;
    // The margin in points, twice the stones, as SGF writes it: "B+7.5", "W+0.5", "0" for a draw.
    std::string Points;
};

// The result for black's area (stones and surrounded points), the undecided points, the komi
// (taken to the nearest half point) and the number of handicap stones (0 in an even game) on a
// board of boardSize points a side.
TStonesResult StonesResult(int blackArea, int undecided, double komi, int handicap, int boardSize);
