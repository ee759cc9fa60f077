#pragma once

#include "record/GoInOut.h"

#include <cstdint>

// What makes two records the same game, for an import that skips games a library already holds:
// the same setup stones, the same moves each played by the same colour (passes included), and the
// same players where both records name them. A record with neither moves nor setup stones says
// too little to be recognised and is never a duplicate.

// A hash of what SameGame compares apart from the players: equal for records it holds the same.
std::uint64_t DuplicateKey(const TGoInOut& record);

// Whether a and b are the same game by the rule above. Player names are compared trimmed; the
// order in which a file lists its setup stones does not matter.
bool SameGame(const TGoInOut& a, const TGoInOut& b);
