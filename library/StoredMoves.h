#pragma once

#include "record/GoInOut.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A game's moves as the library's move file holds them: two bytes a move in strict alternation,
// black first, which is all the design's move file can say. A game that needs more (setup stones,
// PL, passes, moves out of turn) is written so that the design's own reader still reads the file:
// the setup stones come first as moves, black and white in turn, with a filler (TMoveFile::Filler)
// where one colour has no stone left; a filler also stands before every move out of turn; a pass
// is the move file's pass entry. The row's MEMO then
// says "SETUP n" (the first n entries are setup), with " PL B" or " PL W" when PL is set, so that
// this program restores the game. A game on another board than 19x19 adds "SZ n" at the end ("SZ 9"
// alone, or "SETUP 4 PL W SZ 13"). A game without any of that is stored as before, MEMO empty.
struct TStoredMoves {
    // Record coordinates (the move file holds each plus 1).
    std::vector<std::uint8_t> Bytes;
    std::int32_t Count = 0;
    std::string Memo;

    // The entries and MEMO text for record.
    static TStoredMoves Encode(const TGoInOut& record);

    // Sets record's moves, setup stones and PL from a row's entries (record coordinates, as the
    // move file reads them) and its MEMO: with a MEMO of this program, the setup, PL, fillers and
    // colours; with any other MEMO the entries are the moves, black first and alternating. The
    // board is the one "SZ n" at the MEMO's end names, else 19x19.
    // MoveCount becomes the number of moves; Moves holds at least 1000 bytes, as a record does.
    static void Decode(const std::vector<std::uint8_t>& entries, const std::string& memo, TGoInOut& record);

    // The board a row's MEMO gives its game: the "SZ n" at its end, else 19.
    static int BoardSize(std::string_view memo);
};
