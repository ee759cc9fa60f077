#pragma once

#include "library/DuplicateKey.h"
#include "library/StoredMoves.h"
#include "record/GoInOut.h"

// What adding a record to a library works out from the record alone, before the library is
// touched: the move file's entries and MEMO, and the keys under which the duplicate check files
// the game and looks it up. An import works it out on the thread that read the game, so that
// the one thread that writes the library only looks up and writes.
struct TPreparedGame {
    TStoredMoves Stored;
    // Whether the game can be recognised at all (Recognisable); Indexing is worked out only then.
    bool Recognisable = false;
    TDuplicateIndexing Indexing;
};

TPreparedGame PrepareGame(const TGoInOut& record);
