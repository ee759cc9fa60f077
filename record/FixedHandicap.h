#pragma once

#include "record/GoInOut.h"

#include <vector>

// The fixed handicap stones of a board of boardSize points a side as GNU Go places them (its
// fixed_handicap), listed as it lists them: from the top row down, each row from the left. Two to
// four stones go on the corner points of every board from 7 on, five to nine on the corner, side
// and centre points of an odd board from 9 on; the corner points lie on the third line below 12
// and on the fourth from 12. Empty for a count or a board that takes no fixed handicap.
std::vector<TRecordPoint> FixedHandicapPoints(int stones, int boardSize);
