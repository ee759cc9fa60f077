#pragma once

#include "library/StoredMoves.h"
#include "record/GoInOut.h"

#include <cstdint>
#include <vector>

// What makes two records the same game, for an import that skips games a library already holds:
// the same setup stones and the same moves each played by the same colour (passes included), as
// the library stores them, on the same board, and the same players where both records name them, compared as the
// table stores them (cut to the width of BPLAYER and WPLAYER, trimmed). A record with neither
// moves nor setup stones says too little to be recognised and is never a duplicate. Emptied
// points (AE) are not part of it: the library does not keep them.

// Whether a record holds moves or setup stones, so that it can be recognised at all.
bool Recognisable(const TGoInOut& record);

// The keys under which a library indexes a game it holds: one for its moves, setup and both
// players, and one for its moves and setup alone.
struct TDuplicateKeys {
    std::uint64_t WithPlayers = 0;
    std::uint64_t GameOnly = 0;
};
TDuplicateKeys DuplicateKeys(const TGoInOut& record);

// The keys under which every game SameGame holds the same as record is indexed: with both its
// players named, the keys with those players and with either or both of them unnamed; else the
// key of the game alone.
std::vector<std::uint64_t> DuplicateLookups(const TGoInOut& record);

// Both of the above from one pass over the game, whose stored form (TStoredMoves::Encode of it)
// is given.
struct TDuplicateIndexing {
    TDuplicateKeys Keys;
    std::vector<std::uint64_t> Lookups;
};
TDuplicateIndexing DuplicateIndexing(const TGoInOut& record, const TStoredMoves& stored);

// Whether a and b are the same game by the rule above. The order in which a file lists its setup
// stones does not matter.
bool SameGame(const TGoInOut& a, const TGoInOut& b);
