#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One game: its information texts (GBK bytes, never transcoded), its moves in the order played
// and whether moves were added since it was last cleared, read or written.
//
// A move is a (column, row) pair of bytes; colours are not stored: the first move is black's and
// the colours alternate. The move list grows without a fixed limit. Bytes beyond MoveCount keep
// their values, because take-back and review read them again.
class TGoInOut {
public:
    std::string Komi;
    std::string Round;
    std::string Time;
    std::string Source;
    std::string Event;
    std::string BlackRank;
    std::string WhiteRank;
    std::string Place;
    std::string Date;
    std::string GameName;
    std::string PlayerBlack;
    std::string PlayerWhite;
    std::string Result;
    std::string Handicap;
    std::string User;
    // The result in Chinese words, derived from Result by ParseResult.
    std::string ResultText;
    // -1 when the record is not held in a game library, else its START (1-based block number).
    std::int32_t LibraryStart = -1;
    // The library file that LibraryStart belongs to; empty when LibraryStart is -1.
    std::string LibraryFile;
    // The byte image of the moves: move i is (Moves[2i], Moves[2i + 1]). Never shorter than
    // MinMoveBytes; only the first 2 * MoveCount bytes are moves.
    std::vector<std::uint8_t> Moves;
    std::int32_t MoveCount = 0;
    bool Modified = false;

    // The byte image always holds at least this many bytes (the classic room of 502 moves).
    static constexpr std::size_t MinMoveBytes = 1004;

    // A record in the cleared state.
    TGoInOut();

    // Empties the sixteen texts, MoveCount 0, LibraryStart -1, Modified false; the move bytes stay.
    void Clear();

    // Appends a move at MoveCount (growing the move bytes when needed) and sets Modified.
    void AddMove(std::uint8_t column, std::uint8_t row);

    // The move at index; an index outside the move bytes gives (0, 0).
    void GetMove(std::int32_t index, std::int32_t& column, std::int32_t& row) const;

    // Makes this record a copy of source: texts, MoveCount, LibraryStart, LibraryFile, Modified and
    // every move byte the source holds.
    void Assign(const TGoInOut& source);

    // Copies the first byteCount bytes of bytes (at most bytes.size()) to the start of the move
    // bytes; MoveCount is left for the caller to set.
    void SetMoveBytes(std::span<const std::uint8_t> bytes, std::size_t byteCount);

    // Sets ResultText from a result such as "B+R" or "W+3.5"; Result is not changed.
    void ParseResult(const std::string& text);

    // Reads an SGF or MGT file into the record and returns the number of moves read. Throws
    // EInOutError before clearing the record when the file cannot be opened or read at all; a read
    // error part way throws EInOutError with the record holding what was read so far.
    std::int32_t LoadSgfFile(const std::string& fileName);

    // Reads SGF or MGT bytes held in memory exactly as LoadSgfFile reads a file's bytes: clears the
    // record, scans, leaves Modified false and returns MoveCount.
    std::int32_t LoadSgfText(std::string_view bytes);

    // Stores one property read from a file: a move for B/W/BLACK/WHITE, else one of the texts.
    void SetProperty(const std::string& name, const std::string& value);

    // Writes the record as an SGF file and clears Modified. The file is replaced only when the
    // whole text was written; on failure EInOutError is thrown and the old file is untouched.
    void SaveSgfFile(const std::string& fileName);

    // The exact bytes that SaveSgfFile writes for this record.
    std::string SgfText() const;
};
