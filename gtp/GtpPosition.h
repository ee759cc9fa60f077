#pragma once

#include <string>
#include <vector>

class TGoInOut;

// What an engine needs to know of a game record, in GTP.

// The komi of the record's KM text ("7.5"); 0 when it is empty or no number.
double RecordKomi(const TGoInOut& record);

// The handicap stones of the record's HA text; 0 for an even game (HA empty, 0 or 1).
int RecordHandicap(const TGoInOut& record);

// "b" or "w" for colour 1 or 2.
std::string GtpColour(int colour);

// The commands that give a fresh engine the record's position after its first moveCount moves:
// clear_board, komi, one play per point that holds a stone after the setup (as the replay places
// it), then every move with its colour ("play b D4", "play w pass").
std::vector<std::string> GtpPositionCommands(const TGoInOut& record, int moveCount);

// The fixed handicap points of a board of boardSize points a side as GTP's fixed_handicap places
// them and lists them (on 19x19 "Q16 D4" for two); empty for a number the board takes none of.
std::vector<std::string> FixedHandicapVertices(int stones, int boardSize);
