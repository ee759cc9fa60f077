#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an engine says of a position, read from its answers: the best moves with their values,
// a score estimate, a territory map, and the live lines of engines that analyse as they think.

// A point of the board, or a pass (Column -1).
struct TGtpPoint {
    int Column = -1;
    int Row = -1;
    bool IsPass() const { return Column < 0; }
    friend bool operator==(const TGtpPoint&, const TGtpPoint&) = default;
};

// One of the engine's best moves for the side to move, best first. Value is in points for an
// engine that values moves (top_moves_black/white); WinRate (0..1, for the side to move),
// Visits and Line come from engines that analyse live.
struct TMoveHint {
    TGtpPoint Move;
    double Value = 0;
    std::optional<double> WinRate;
    int Visits = 0;
    std::vector<TGtpPoint> Line;
    friend bool operator==(const TMoveHint&, const TMoveHint&) = default;
};

// The engine's estimate of the score, as black's lead in points (white's lead below 0), with the
// bounds it gives (Low <= Lead <= High).
struct TScoreEstimate {
    double Lead = 0;
    double Low = 0;
    double High = 0;
    friend bool operator==(const TScoreEstimate&, const TScoreEstimate&) = default;
};

// The answer to top_moves_black or top_moves_white: "D16 75.00 O3 74.02 ..."; nullopt for any
// other text. An empty answer (no move worth playing) is an empty list.
std::optional<std::vector<TMoveHint>> ParseTopMoves(std::string_view answer);

// The answer to estimate_score: "B+3.0 (upper bound: -3.0, lower: -3.5)", where the bounds are
// white's score; "0" or "jigo" for an even game. nullopt for any other text.
std::optional<TScoreEstimate> ParseScoreEstimate(std::string_view answer);

// The answer to "initial_influence COLOUR territory_value": 19 lines of 19 numbers, the top line
// first, each point's owner as a number from -1 (black's) to 1 (white's). The map has 361 values,
// row by row from the top; nullopt unless the answer holds exactly that.
std::optional<std::vector<double>> ParseTerritory(std::string_view answer);

// One line of lz-analyze or kata-analyze output: "info move D4 visits 120 winrate 5123 ... pv D4
// Q16 info move ...", every "info" a move, best first as the engine orders them. Win rates are
// given in ten-thousandths by lz-analyze and as a fraction by kata-analyze; both become 0..1.
// Lines that hold no move (the engine's other output) give an empty list.
std::vector<TMoveHint> ParseAnalyzeLine(std::string_view line);

// The GTP vertex of a point of the 19x19 board, "pass" for a pass.
std::string GtpPointText(const TGtpPoint& point);

// "+3.5", "-6.1", "0.0": a value as the reports print it, one decimal and always a sign.
std::string SignedPoints(double points);
