#pragma once

#include "record/GoInOut.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// One game of an SGF collection as the reader found it.
struct TSgfGame {
    // The game's main line: at every fork the first variation. Texts are GBK, Modified is false.
    TGoInOut Record;
    // The root's SZ value as the file has it; empty when the file gives none (19 by default).
    std::string Size;

    // True when the game is for a 19x19 board.
    bool Is19() const;
    // The refusal for another board, "只支持19路棋盘：SZ[9]" (UTF-8); empty for a 19x19 game.
    std::string SizeRefusal() const;
};

// Reads the games of an SGF (or MGT) text, FF[1] to FF[4]: nodes, properties with several values,
// escapes and soft line breaks, property names with lower-case letters (FF[3] "PlayerBlack"), the
// long names of the design's files. Each game keeps its main line only, and counts the variations
// it left out; the charset is decided per game (byte-order mark, then CA, then valid UTF-8, else
// GBK) and the texts are brought into GBK. Text before the first game and between games is passed
// over. At most limit games are read. Never throws; a text holding no game gives none.
std::vector<TSgfGame> ReadSgfGames(std::string_view bytes, std::size_t limit = std::numeric_limits<std::size_t>::max());

// The whole content of a record file. Throws EInOutError naming the file when it cannot be opened
// or read, and refuses, before reading, a file that is not a regular file (a FIFO, /dev/zero) or
// is larger than 1 GB, which could keep the reader waiting or reading for ever.
std::string ReadRecordFile(const std::string& fileName);
