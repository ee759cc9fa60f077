#pragma once

#include "record/GoInOut.h"

#include <cstdint>

// What makes two records the same game, for an import that skips games a library already holds:
// the same moves, each by the same colour (today's records give colours by move order), and the
// same players where both records name them. A record without moves says too little to be
// recognised and is never a duplicate.

// A hash of the moves that SameGame compares: equal for records SameGame holds the same.
std::uint64_t DuplicateKey(const TGoInOut& record);

// Whether a and b are the same game by the rule above. Player names are compared trimmed.
bool SameGame(const TGoInOut& a, const TGoInOut& b);
