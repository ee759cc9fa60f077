#pragma once

#include "record/GoInOut.h"
#include "record/SgfTree.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One game of an SGF collection as the reader found it.
struct TSgfGame {
    // The game's main line: at every fork the first variation. Texts are GB18030, Modified is
    // false.
    TGoInOut Record;
    // The whole game as the file holds it: every node and property, its values in GB18030 as the
    // record's texts are. Record is its main line.
    TSgfTree Tree;
    // The root's SZ value as the file has it; empty when the file gives none (19 by default).
    std::string Size;
    // The root's GM value as the file has it; empty when the file gives none (Go by default).
    std::string GameKind;
    // Which rule decided the charset: "byte-order mark", "CA[GB2312]", "no CA; valid UTF-8",
    // "no CA; 2 damaged bytes", "no CA; no UTF-8", "no CA; UTF-8 and GB18030 mixed, value by
    // value", or "ASCII only" when nothing needed deciding.
    std::string CharsetRule;
    // The root gave HA[n] (2 <= n <= 9) but no setup stones and white moves first: the reader
    // placed the fixed handicap stones as GNU Go places them on the game's board.
    bool HandicapStonesAdded = false;

    // The side of the game's square board, 5 to 19 (19 when SZ is not given; Record.BoardSize
    // holds it too); 0 for a board the program cannot show: another size, or not square.
    int BoardSize() const;
    // False when SZ gives two different sides ("19:13").
    bool IsSquare() const;
    // True when the game is a game of Go (GM[1] or no GM).
    bool IsGo() const;
    // The refusal of a game the program cannot show, for the window (UTF-8): "不是围棋棋谱：GM[2]",
    // "只支持方形棋盘：SZ[19:13]" or "只支持5路到19路的棋盘：SZ[25]"; empty for a game of Go on a board
    // from 5x5 to 19x19.
    std::string Refusal() const;
    // The same refusal for the command line: "not a game of Go: GM[2]", "only square boards are
    // supported: SZ[19:13]", "only boards from 5x5 to 19x19 are supported: SZ[25]".
    std::string EnglishRefusal() const;
};

// What the reader keeps of each game: the whole tree and the record of its main line, or the
// record alone (the tree left empty), which is what the library and the record's own loading
// need, read faster since the other variations are passed over.
enum class TSgfKeep : std::uint8_t { Tree, MainLine };

// Reads the games of an SGF (or MGT) text, FF[1] to FF[4]: nodes, properties with several values,
// escapes and soft line breaks, property names with lower-case letters (FF[3] "PlayerBlack"), the
// long names of the design's files. Each game keeps its whole tree, and its record the main line
// of that tree, counting the variations the record leaves out. The game texts come from the root only, and a property
// given twice in one node keeps its first value. Setup stones (AB, AW, AE) before the first move are the game's setup,
// later ones are placed with the move before them. The charset is decided per game: a
// byte-order mark, then CA, then the evidence of the game's bytes (mostly well-formed UTF-8 is
// UTF-8, its damaged bytes becoming "?"; no well-formed UTF-8 is GB18030; mixed evidence is
// decided value by value), and the texts are brought into GB18030. Text before the first game
// and between games is passed over. At most limit games are read. Never throws; a text holding
// no game gives none.
std::vector<TSgfGame> ReadSgfGames(std::string_view bytes, std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                   TSgfKeep keep = TSgfKeep::Tree);

class TSgfGameBuilder;

// Reads the games of an SGF text as ReadSgfGames does, one at a time, so that a collection of a
// million games is never held whole: the caller adds or shows each game and forgets it.
class TSgfReader {
public:
    // The text must outlive the reader.
    explicit TSgfReader(std::string_view bytes, TSgfKeep keep = TSgfKeep::Tree);
    ~TSgfReader();
    TSgfReader(const TSgfReader&) = delete;
    TSgfReader& operator=(const TSgfReader&) = delete;

    // Reads the next game into game; false when the text holds no further game.
    bool Next(TSgfGame& game);

private:
    // The text in UTF-8 when a byte-order mark said UTF-16.
    std::string FConverted;
    std::unique_ptr<TSgfGameBuilder> FBuilder;
};

// The whole content of a record file. Throws EInOutError naming the file when it cannot be opened
// or read, and refuses, before reading, a file that is not a regular file (a FIFO, /dev/zero) or
// is larger than 1 GB, which could keep the reader waiting or reading for ever.
std::string ReadRecordFile(const std::string& fileName);

// The record of one line of a game's tree (its nodes from the root, as TSgfTree::Line or
// MainLine give them), as the reader makes the main line's: for the main line it is game.Record.
TGoInOut SgfLineRecord(const TSgfGame& game, std::span<const std::uint32_t> line);

// The first game of a record file with its whole tree, refused as TGoInOut::LoadSgfFile refuses
// it (EInOutError naming the file).
TSgfGame LoadSgfGame(const std::string& fileName);
