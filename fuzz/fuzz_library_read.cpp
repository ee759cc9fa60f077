// Reading games from an arbitrary library: the first two bytes (little-endian) give the length of
// the table file that follows, the rest is the move file.
//
// Besides crashes and sanitizer reports it checks every game read against the move file's bytes
// (each move byte one less than the stored one), and that a game stored back reads as it was.

#include "fuzz/FuzzFiles.h"
#include "library/LibraryStore.h"
#include "record/GoInOut.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

constexpr std::int64_t BlockSize = 700;
constexpr int MaxRows = 64;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckGame(const TGoInOut& record, const std::uint8_t* moves, std::size_t moveSize)
{
    Check(record.MoveCount >= 0);
    Check(record.LibraryStart >= 1);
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
    try {
        int rows = 0;
        for (store.Table.First(); !store.Table.Eof() && rows < MaxRows; store.Table.Next(), ++rows) {
            TGoInOut record;
            try {
                store.ReadGame(record);
            } catch (const std::exception&) {
                continue;
            }
            CheckGame(record, moves, moveSize);
            if (!haveFirst) {
                first.Assign(record);
                haveFirst = true;
            }
        }
    } catch (const std::exception&) {
        // a record the header promises but the file does not hold
    }
    if (!haveFirst)
        return;

    // Stored back (a longer game with one move more), the row that was written reads as stored.
    first.AddMove(3, 15);
    try {
        store.StoreGame(first);
    } catch (const std::exception&) {
        return;  // a damaged table may refuse the row
    }
    Check(store.Table.HasRow());
    TGoInOut back;
    store.ReadGame(back);
    Check(SameMoves(first, back));
    Check(back.LibraryStart == first.LibraryStart);
    store.CloseLibrary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Run(data, size);
    return 0;
}
