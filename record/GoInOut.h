#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A point of a record's setup stones: column and row, both counted from 0.
struct TRecordPoint {
    std::uint8_t Col = 0;
    std::uint8_t Row = 0;
    friend bool operator==(TRecordPoint, TRecordPoint) = default;
};

// A stone set up after the first move (AB, AW or AE in a later node of a file): the point, Black,
// White or 0 for a point emptied, and the number of moves played before it. It is placed with
// the move before it: a position after n moves holds every such stone with AfterMoves <= n.
struct TLaterSetup {
    std::int32_t AfterMoves = 0;
    std::uint8_t Colour = 0;
    TRecordPoint Point;
    friend bool operator==(const TLaterSetup&, const TLaterSetup&) = default;
};

// One game: its information texts (GB18030 bytes), the setup stones of its start, its moves in the
// order played with the colour that played each, and whether moves were added since it was last
// cleared, read or written.
//
// A move is a (column, row) pair of bytes and a colour. A pass is a move without a point, held as
// (PassCoord, PassCoord), "tt" in a file. Move i was played by MoveColours[i] when that is Black or
// White; an entry of 0, or none, means "the other colour than the move before" (the first move:
// FirstColour()), which is how records built from move bytes alone (the design's files, old
// libraries) read: black first, then alternating. Use MoveColour(i) to read a colour. The move
// list grows without a fixed limit. Move bytes and colours beyond MoveCount keep their values,
// because take-back and review read them again.
//
// Reading a file also leaves what the record could not hold: Charset, TextsLost and Unkept say
// whether saving over that file would change or lose anything.
class TGoInOut {
public:
    // Colours of moves and of PlayerToMove.
    static constexpr std::uint8_t Black = 1;
    static constexpr std::uint8_t White = 2;
    // Both bytes of a pass.
    static constexpr std::uint8_t PassCoord = 19;
    // The sides of the boards a record may be for.
    static constexpr std::int32_t MinBoardSize = 5;
    static constexpr std::int32_t MaxBoardSize = 19;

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
    // Colour of each move (Black, White, or 0 for "the other colour than the move before"); may be
    // shorter than the moves, the missing entries counting as 0.
    std::vector<std::uint8_t> MoveColours;
    // Stones on the board before the first move (a file's root AB and AW), and the points its root
    // AE empties; all three empty for an ordinary game.
    std::vector<TRecordPoint> SetupBlack;
    std::vector<TRecordPoint> SetupWhite;
    std::vector<TRecordPoint> SetupEmpty;
    // The board's side as the file's SZ gives it: 5 to 19 (MinBoardSize to MaxBoardSize), 19 when
    // the file does not say.
    std::int32_t BoardSize = MaxBoardSize;
    // Who plays first as the file's PL says: Black, White, or 0 when the file does not say.
    std::uint8_t PlayerToMove = 0;
    // Stones set up after the first move, in the order of the game (AfterMoves never falls);
    // empty for nearly every game.
    std::vector<TLaterSetup> LaterSetup;

    // The charset the file's texts were written in ("GB18030" for the design's files and the GB
    // family, "UTF-8", "SHIFT_JIS", ...); empty for a record that did not come from a file. A
    // record from a file in another charset than GB18030 is saved as UTF-8 with CA[UTF-8].
    std::string Charset;
    // Bytes of the file's texts could not be decoded in their charset and became "?".
    bool TextsLost = false;
    // What the file held that the record cannot keep (variations, comments, markup, other
    // properties), as short names such as "C" or "variations", each once and at most
    // MaxUnkeptNames of them; saving loses them.
    std::vector<std::string> Unkept;
    // How many variations of the file's game were left out (the main line is kept).
    std::int32_t VariationsDropped = 0;

    // The byte image always holds at least this many bytes (the classic room of 502 moves).
    static constexpr std::size_t MinMoveBytes = 1004;
    // The most names Unkept notes: a file with thousands of made-up property names is told apart
    // by its first ones.
    static constexpr std::size_t MaxUnkeptNames = 32;
    // The most stones LaterSetup holds (64 full boards): setup stones beyond it are noted in
    // Unkept instead, so that a file repeating a rectangle cannot make the record huge.
    static constexpr std::size_t MaxLaterSetup = 64 * 361;

    // A record in the cleared state.
    TGoInOut();

    // Empties the sixteen texts, the setup, PlayerToMove and what reading found, the board size 19, MoveCount 0,
    // LibraryStart -1, Modified false; the move bytes stay, the move colours are forgotten.
    void Clear();

    // Appends a move at MoveCount (growing the move bytes when needed) and sets Modified. Without a
    // colour the move is played by the other colour than the move before.
    void AddMove(std::uint8_t column, std::uint8_t row);
    void AddMove(std::uint8_t column, std::uint8_t row, std::uint8_t colour);

    // Appends a pass of colour and sets Modified.
    void AddPass(std::uint8_t colour);

    // The move at index; an index outside the move bytes gives (0, 0).
    void GetMove(std::int32_t index, std::int32_t& column, std::int32_t& row) const;

    // Black or White: who played move index (any index >= 0, also beyond MoveCount).
    std::uint8_t MoveColour(std::int32_t index) const;

    // True when move index is a pass.
    bool IsPass(std::int32_t index) const;

    // Who plays the first move when the moves do not say: PlayerToMove when set, else White when
    // the setup has black stones and no white ones (a handicap), else Black.
    std::uint8_t FirstColour() const;

    // True when the game starts from setup stones or PlayerToMove, has stones set up later, or has
    // a pass or a move out of turn among its first MoveCount moves: what the design's files cannot
    // express.
    bool NeedsColours() const;

    // True when saving over the file the record came from would lose something it held: bytes
    // that could not be decoded (TextsLost), variations or other content the record does not keep.
    bool LosesOnSave() const { return TextsLost || VariationsDropped > 0 || !Unkept.empty(); }

    // Makes this record a copy of source: every field, every move byte and colour it holds.
    void Assign(const TGoInOut& source);

    // Copies the first byteCount bytes of bytes (at most bytes.size()) to the start of the move
    // bytes; MoveCount is left for the caller to set.
    void SetMoveBytes(std::span<const std::uint8_t> bytes, std::size_t byteCount);

    // Sets ResultText from a result such as "B+R" or "W+3.5"; Result is not changed.
    void ParseResult(const std::string& text);

    // Result in SGF form, as the writer writes it, when the whole text is a result: 黑中盘胜 B+R,
    // 白胜5 W+5, 黑胜 B+, 白胜3目半 W+3.5 (points), 黑胜2又1/4子 B+4.5 (stones, two points each),
    // 和棋 0, 白超时胜 W+T; any other text (白胜很多) stays as it is.
    std::string SgfResult() const;

    // Reads the first game of an SGF or MGT file (a collection may hold several; see SgfReader.h)
    // into the record and returns its number of moves. The record is replaced only when the file
    // was read and holds a game: a file that cannot be opened or read, holds no game (empty, or
    // not SGF) or is for a board other than 5x5 to 19x19 throws EInOutError naming the file, and
    // the record stays as it was.
    std::int32_t LoadSgfFile(const std::string& fileName);

    // Reads SGF bytes held in memory as LoadSgfFile reads a file's bytes.
    std::int32_t LoadSgfText(std::string_view bytes);

    // Stores one property of a game's main line, its value unescaped and in GB18030: a move for B, W,
    // BLACK, WHITE (an empty value or "tt" is a pass), setup points for AB, AW, AE (a list value
    // "aa:cc" is a rectangle), PL, or one of the texts; other names are ignored.
    void SetProperty(const std::string& name, const std::string& value);

    // Writes the record as an SGF file and clears Modified and what reading noted as lost
    // (TextsLost, Unkept, VariationsDropped): the file now holds what the record holds. The file
    // is replaced only when the whole text was written; on failure EInOutError is thrown and the
    // old file is untouched.
    void SaveSgfFile(const std::string& fileName);

    // The exact bytes that SaveSgfFile writes for this record. The root starts with GM[1]FF[4], a
    // CA that names the bytes and SZ with BoardSize: the texts as they are held, CA[GBK], or CA[GB18030]
    // when a text holds a character GBK lacks; a record whose file was in another charset than
    // GB18030 is written in UTF-8 with CA[UTF-8]. Then the fifteen texts in the design's order,
    // RE in SGF form when it is a result (黑中盘胜 becomes B+R), "]" and "\" escaped; setup stones
    // and PL; the moves, ten a line, each with its own colour, a pass written "tt", stones set up
    // later in a node of their own after the move they go with.
    std::string SgfText() const;
};

// Inline: the reader appends every move of a file through it.
inline void TGoInOut::AddMove(std::uint8_t column, std::uint8_t row, std::uint8_t colour)
{
    const std::size_t index = static_cast<std::size_t>(MoveCount);
    const std::size_t at = 2 * index;
    if (Moves.size() < at + 2)
        Moves.resize(std::max(at + 2, Moves.size() * 2), 0);
    Moves[at] = column;
    Moves[at + 1] = row;
    // A move without a colour must not take the colour a taken-back move left in its place.
    if (colour != 0 || index < MoveColours.size()) {
        if (MoveColours.size() <= index)
            MoveColours.resize(std::max(index + 1, MoveColours.size() * 2), 0);
        MoveColours[index] = colour;
    }
    ++MoveCount;
    Modified = true;
}
