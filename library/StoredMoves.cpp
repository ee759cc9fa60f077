/*
 * Translates a game between the record in memory and the byte pairs plus MEMO text that a library
 * row keeps. Encode copies the moves straight when black-first alternation says it all; otherwise
 * it writes the setup first and puts fillers wherever a colour would come out wrong. Decode takes
 * the board size off the end of the MEMO, then reads the setup count and the player to move, and
 * replays the entries with a colour that flips at each one. The two mirror each other, so a change
 * to the MEMO's wording or to the placing of fillers has to be made in both.
 */
#include "library/StoredMoves.h"

#include "library/MoveFile.h"

#include <algorithm>
#include <charconv>
#include <string_view>

static_assert(TMoveFile::Pass == TGoInOut::PassCoord, "a pass is stored as the record holds it");

namespace {

constexpr std::string_view MemoMark = "SETUP ";
constexpr std::string_view SizeMark = "SZ ";

// The board a MEMO names at its end ("SZ 9", "SETUP 4 PL W SZ 13"), taken off the text; 19 when
// it names none or one the program does not play on.
int TakeBoardSize(std::string_view& text)
{
    const std::size_t at = text.rfind(SizeMark);
    // The mark counts only at the start of the text or after a space, so a longer word that
    // happens to end in the same letters is not taken for it.
    if (at == std::string_view::npos || (at > 0 && text[at - 1] != ' '))
        return TGoInOut::MaxBoardSize;
    int size = 0;
    const char* first = text.data() + at + SizeMark.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, size);
    // The number must run to the very end: "SZ 9" gives 9, while "SZ 9x" stops early, returns 19
    // and leaves the text whole.
    if (error != std::errc() || end != last || size < TGoInOut::MinBoardSize || size > TGoInOut::MaxBoardSize)
        return TGoInOut::MaxBoardSize;
    // The space before the mark goes too: "SETUP 4 PL W SZ 13" becomes "SETUP 4 PL W", whose tail
    // Decode compares exactly.
    text = text.substr(0, at > 0 ? at - 1 : 0);
    return size;
}

// Notes a board other than 19x19 at the end of the MEMO.
void PutBoardSize(TStoredMoves& stored, std::int32_t size)
{
    if (size == TGoInOut::MaxBoardSize)
        return;
    stored.Memo += (stored.Memo.empty() ? "" : " ") + std::string(SizeMark) + std::to_string(size);
}

// Count grows by one per entry, so setup stones and fillers are in it as well as moves.
void Put(TStoredMoves& stored, std::uint8_t column, std::uint8_t row)
{
    stored.Bytes.push_back(column);
    stored.Bytes.push_back(row);
    ++stored.Count;
}

void PutFiller(TStoredMoves& stored)
{
    Put(stored, TMoveFile::Filler, TMoveFile::Filler);
}

}  // namespace

TStoredMoves TStoredMoves::Encode(const TGoInOut& record)
{
    TStoredMoves stored;
    // Held to the pairs that Moves really has, so that neither the copy nor the loop below runs
    // past its end.
    const std::int32_t moveCount =
        std::clamp<std::int32_t>(record.MoveCount, 0, static_cast<std::int32_t>(record.Moves.size() / 2));
    if (!record.NeedsColours()) {
        stored.Bytes.assign(record.Moves.begin(), record.Moves.begin() + 2 * moveCount);
        stored.Count = moveCount;
        PutBoardSize(stored, record.BoardSize);
        return stored;
    }
    // The setup, in pairs: a black stone (or a filler), then a white one (or a filler).
    const std::size_t pairs = std::max(record.SetupBlack.size(), record.SetupWhite.size());
    // Two black stones and one white give black, white, black, filler. The setup thus fills whole
    // pairs, and the entry after it is black's turn again.
    for (std::size_t i = 0; i < pairs; ++i) {
        for (const auto* setup : {&record.SetupBlack, &record.SetupWhite}) {
            if (i < setup->size())
                Put(stored, (*setup)[i].Col, (*setup)[i].Row);
            else
                PutFiller(stored);
        }
    }
    const std::int32_t setupCount = stored.Count;
    std::uint8_t expected = TGoInOut::Black;
    for (std::int32_t i = 0; i < moveCount; ++i) {
        const std::uint8_t colour = record.MoveColour(i);
        // The filler uses up the other colour's turn: a second black move in a row is stored as
        // filler, move, after which white is expected.
        if (colour != expected)
            PutFiller(stored);
        Put(stored, record.Moves[2 * static_cast<std::size_t>(i)], record.Moves[2 * static_cast<std::size_t>(i) + 1]);
        expected = colour == TGoInOut::Black ? TGoInOut::White : TGoInOut::Black;
    }
    stored.Memo = std::string(MemoMark) + std::to_string(setupCount);
    if (record.PlayerToMove == TGoInOut::Black || record.PlayerToMove == TGoInOut::White)
        stored.Memo += record.PlayerToMove == TGoInOut::Black ? " PL B" : " PL W";
    PutBoardSize(stored, record.BoardSize);
    return stored;
}

int TStoredMoves::BoardSize(std::string_view memo)
{
    // Trailing spaces come off first, because TakeBoardSize wants the number to be the last thing
    // in the text.
    while (!memo.empty() && memo.back() == ' ')
        memo.remove_suffix(1);
    return TakeBoardSize(memo);
}

void TStoredMoves::Decode(const std::vector<std::uint8_t>& entries, const std::string& memo, TGoInOut& record)
{
    record.MoveColours.clear();
    record.SetupBlack.clear();
    record.SetupWhite.clear();
    record.SetupEmpty.clear();
    record.PlayerToMove = 0;
    const auto count = static_cast<std::int32_t>(entries.size() / 2);
    // Takes each entry as a move, for a MEMO without a readable setup. Three entries give 6 bytes,
    // padded with zeros to 1000, so MoveCount is set to 3 afterwards and not left to the padded
    // length.
    auto plain = [&] {
        std::vector<std::uint8_t> bytes(entries.begin(), entries.begin() + 2 * count);
        bytes.resize(std::max<std::size_t>(bytes.size(), 1000), 0);
        record.SetMoveBytes(bytes, bytes.size());
        record.MoveCount = count;
    };
    std::string_view text(memo);
    record.BoardSize = TakeBoardSize(text);
    if (!text.starts_with(MemoMark))
        return plain();
    std::int32_t setupCount = 0;
    const char* first = text.data() + MemoMark.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, setupCount);
    if (error != std::errc() || setupCount < 0)
        return plain();
    // Only one of the two PL texts, or nothing, may follow the number; any other tail means the
    // entries are plain moves.
    const std::string_view rest(end, static_cast<std::size_t>(last - end));
    if (rest == " PL B")
        record.PlayerToMove = TGoInOut::Black;
    else if (rest == " PL W")
        record.PlayerToMove = TGoInOut::White;
    else if (!rest.empty())
        return plain();

    record.MoveCount = 0;
    std::uint8_t colour = TGoInOut::Black;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint8_t c = entries[2 * static_cast<std::size_t>(k)];
        const std::uint8_t r = entries[2 * static_cast<std::size_t>(k) + 1];
        const bool filler = c == TMoveFile::Filler && r == TMoveFile::Filler;
        // A setup stone off the board is dropped but still takes its turn, so the stones after it
        // keep their colours.
        if (k < setupCount) {
            if (!filler && c < record.BoardSize && r < record.BoardSize)
                (colour == TGoInOut::Black ? record.SetupBlack : record.SetupWhite).push_back(TRecordPoint{c, r});
        } else if (!filler) {
            record.AddMove(c, r, colour);
        }
        // Fillers flip the colour too, which is how they pass a turn. With "SETUP 2", the entries
        // stone, stone, filler, move give a black stone, a white stone and then a white move.
        colour = colour == TGoInOut::Black ? TGoInOut::White : TGoInOut::Black;
    }
}
