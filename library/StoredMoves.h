#pragma once

#include "record/GoInOut.h"

#include <cstdint>
#include <string>
#include <vector>

// A game's moves as the library's move file holds them: two bytes a move in strict alternation,
// black first, which is all the design's move file can say. A game that needs more (setup stones,
// PL, passes, moves out of turn) is written so that the design's own reader still reads the file:
// the setup stones come first as moves, black and white in turn, with a filler (the point
// (Filler, Filler), off the board) where one colour has no stone left; a filler also stands
// before every move out of turn; a pass is the point (PassCoord, PassCoord). The row's MEMO then
// says "SETUP n" (the first n entries are setup), with " PL B" or " PL W" when PL is set, so that
// this program restores the game. A game without any of that is stored as before, MEMO empty.
struct TStoredMoves {
    // Record coordinates (the move file holds each plus 1).
    std::vector<std::uint8_t> Bytes;
    std::int32_t Count = 0;
    std::string Memo;

    // A filler entry's column and row.
    static constexpr std::uint8_t Filler = 20;

    // The entries and MEMO text for record.
    static TStoredMoves Encode(const TGoInOut& record);

    // Turns a record read from a row (its moves set from the move file, MoveCount from COUNT) back
    // into the game: with a MEMO of this program, the setup, PL, fillers and colours; with any
    // other MEMO the moves stay as they are, black first and alternating.
    static void Decode(TGoInOut& record, const std::string& memo);
};
