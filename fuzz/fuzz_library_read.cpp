// Reading games from an arbitrary library: the first two bytes (little-endian) give the length of
// the table file that follows, the rest is the move file.
//
// Besides crashes and sanitizer reports it checks every game read against the move file's bytes
// (each move byte one less than the stored one), that a game stored back reads as it was, and
// that a game added to the damaged library reads as added while every game read before still
// reads the same: no new game may take blocks an old row claims.

#include "fuzz/FuzzFiles.h"
#include "library/FieldText.h"
#include "library/LibraryStore.h"
#include "library/MoveFile.h"
#include "library/PositionSearch.h"
#include "record/GoInOut.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t BlockSize = TMoveFile::BlockSize;
constexpr int MaxRows = 64;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A row whose MEMO marks setup stones, colours or passes reads its entries as a game with
// fillers left out; any other row reads its bytes as they stand.
bool MarkedRow(TTarvelDbf& store)
{
    return Trimmed(store.Table.FieldText("MEMO")).starts_with("SETUP ");
}

// A move on the filler's point reads back as a filler from a row stored with colours: such a move
// is off the board, so the replay would drop it anyway.
bool HoldsFillerMove(const TGoInOut& record)
{
    for (std::int32_t i = 0; i < record.MoveCount; ++i) {
        std::int32_t c = 0, r = 0;
        record.GetMove(i, c, r);
        if (c == TMoveFile::Filler && r == TMoveFile::Filler)
            return true;
    }
    return false;
}

void CheckGame(const TGoInOut& record, bool marked, const std::uint8_t* moves, std::size_t moveSize)
{
    Check(record.MoveCount >= 0);
    Check(record.LibraryStart >= 1);
    for (std::int32_t i = 0; i < record.MoveCount; ++i) {
        const std::uint8_t colour = record.MoveColour(i);
        Check(colour == TGoInOut::Black || colour == TGoInOut::White);
    }
    if (marked) {
        Check(record.Moves.size() >= 2 * static_cast<std::size_t>(record.MoveCount));
        return;
    }
    const std::int64_t at = (std::int64_t(record.LibraryStart) - 1) * BlockSize;
    const std::int64_t length = 2 * std::int64_t(record.MoveCount);
    Check(at + length <= static_cast<std::int64_t>(moveSize));
    Check(record.Moves.size() >= static_cast<std::size_t>(length));
    for (std::int64_t k = 0; k < length; ++k)
        Check(record.Moves[static_cast<std::size_t>(k)] == static_cast<std::uint8_t>(moves[at + k] - 1));
}

bool SameMoves(const TGoInOut& a, const TGoInOut& b)
{
    return a.MoveCount == b.MoveCount
           && std::equal(a.Moves.begin(), a.Moves.begin() + 2 * a.MoveCount, b.Moves.begin());
}

std::vector<std::uint8_t> MovesOf(const TGoInOut& record)
{
    return std::vector<std::uint8_t>(record.Moves.begin(), record.Moves.begin() + 2 * record.MoveCount);
}

// The moves the row at recNo reads as; false when it cannot be read.
bool ReadRow(TTarvelDbf& store, std::int32_t recNo, std::vector<std::uint8_t>& moves)
{
    try {
        store.Table.SetRecNo(recNo);
        if (!store.Table.HasRow() || store.Table.RecNo() != recNo)
            return false;
        TGoInOut record;
        store.ReadGame(record);
        moves = MovesOf(record);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Run(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    const std::size_t tableSize = std::min<std::size_t>(data[0] | std::size_t(data[1]) << 8, size - 2);
    const std::uint8_t* moves = data + 2 + tableSize;
    const std::size_t moveSize = size - 2 - tableSize;
    const std::string tableName = fuzzfiles::WriteFile("games.dbf", data + 2, tableSize);
    fuzzfiles::WriteFile("games.Dat", moves, moveSize);

    TTarvelDbf store;
    try {
        if (store.OpenLibrary(tableName) == nullptr)
            std::abort();  // both files are there
    } catch (const std::exception&) {
        Check(!store.IsOpen);
        return;
    }
    Check(store.IsOpen);

    TGoInOut first;
    bool haveFirst = false;
    std::int32_t firstRow = 0;
    std::map<std::int32_t, std::vector<std::uint8_t>> games;  // by row number
    try {
        int rows = 0;
        for (store.Table.First(); !store.Table.Eof() && rows < MaxRows; store.Table.Next(), ++rows) {
            TGoInOut record;
            try {
                store.ReadGame(record);
            } catch (const std::exception&) {
                continue;
            }
            CheckGame(record, MarkedRow(store), moves, moveSize);
            games[store.Table.RecNo()] = MovesOf(record);
            if (!haveFirst) {
                first.Assign(record);
                haveFirst = true;
                firstRow = store.Table.RecNo();
            }
        }
    } catch (const std::exception&) {
        // a record the header promises but the file does not hold
    }

    // The position search over the same rows reads nothing outside the files and names only the
    // rows and moves there are.
    try {
        TPositionSearch search;
        search.ReadCatalogue(store);
        TPositionPattern pattern;
        pattern.Region = TPatternRegion::TopLeft();
        pattern.Board[3 * 19 + 3] = 1;
        pattern.SwapColours = true;
        for (const TPositionMatch& m : search.Run(pattern, 1)) {
            Check(m.Entry >= 0 && m.Entry < static_cast<std::int32_t>(search.Entries.size()));
            Check(m.Move >= 0 && m.Move <= search.Entries[static_cast<std::size_t>(m.Entry)].Count);
        }
    } catch (const std::exception&) {
        // a table whose rows cannot all be read
    }

    if (haveFirst) {
        // Stored back (a longer game with one move more), the row that was written reads as stored.
        first.AddMove(3, 15);
        bool stored = true;
        try {
            store.StoreGame(first);
        } catch (const std::exception&) {
            stored = false;  // a damaged table may refuse the row
        }
        if (stored) {
            Check(store.Table.HasRow());
            TGoInOut back;
            store.ReadGame(back);
            Check(SameMoves(first, back) || (first.NeedsColours() && HoldsFillerMove(first)));
            Check(back.LibraryStart == first.LibraryStart);
            games[store.Table.RecNo()] = MovesOf(back);
            if (store.Table.RecNo() != firstRow)
                games.erase(firstRow);  // its row could not be found: it was added as a new one
        }
    }

    // A new game: it reads as added, and every game read before still reads the same.
    TGoInOut added;
    for (int k = 0; k < 5; ++k)
        added.AddMove(static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(18 - k));
    try {
        store.AddGame(added);
    } catch (const std::exception&) {
        return;  // a damaged table may take no new row
    }
    const std::int32_t addedRow = store.Table.RecNo();
    std::vector<std::uint8_t> read;
    Check(ReadRow(store, addedRow, read) && read == MovesOf(added));
    for (const auto& [recNo, before] : games) {
        if (recNo == addedRow)
            continue;
        Check(ReadRow(store, recNo, read) && read == before);
    }
    store.CloseLibrary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Run(data, size);
    return 0;
}
