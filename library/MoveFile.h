#pragma once

#include "library/PosixFile.h"

#include <cstdint>
#include <string>
#include <vector>

// A library's move file (".Dat"): blocks of 700 bytes, block k (from 1) at (k - 1) x 700. A
// game's entries lie from its first block on, two bytes each, the column and then the row, each
// plus 1; the rest of its last block is zero. An entry is a point of the board (0..18 each), a
// pass (Pass, Pass) or a filler (Filler, Filler), which places no stone and only keeps the
// entries in the strict black-white alternation that the design's readers expect. A zero byte is
// no entry: where a row's COUNT says an entry should be, the entry is missing.
class TMoveFile {
public:
    static constexpr std::int64_t BlockSize = 700;
    // What the four characters of a row's COUNT can say.
    static constexpr std::int32_t MaxEntries = 9999;
    // The column and row of a pass, and of a filler, in record coordinates.
    static constexpr std::uint8_t Pass = 19;
    static constexpr std::uint8_t Filler = 20;

    // How a row's entries were read.
    enum class TRead {
        Read,       // every entry is there
        BeyondEnd,  // the file ends before the last of them
        Missing,    // the file holds the bytes, but some entries are zero (cut away or never written)
    };

    // The blocks a game of that many entries takes: at least one, also for none.
    static std::int64_t BlocksFor(std::int64_t entries);

    // Opens fileName for reading and writing under an exclusive lock (TPosixFile::OpenLocked).
    void OpenLocked(const std::string& fileName, TPosixFile::TMode mode) { FFile.OpenLocked(fileName, mode); }
    // Opens fileName for reading only, beside the store that holds the lock (TPosixFile::OpenForReading).
    void OpenForReading(const std::string& fileName) { FFile.OpenForReading(fileName); }
    void Close() { FFile.Close(); }
    void Flush() { FFile.Flush(); }
    // As TPosixFile's.
    void HoldWrites() { FFile.HoldWrites(); }
    void WriteHeld() { FFile.WriteHeld(); }
    void Truncate(std::int64_t length) { FFile.Truncate(length); }
    bool IsOpen() const { return FFile.IsOpen(); }
    const std::string& FileName() const { return FFile.FileName(); }
    std::int64_t Size() const { return FFile.Size(); }
    // The whole blocks the file holds; a partial block at its end does not count.
    std::int64_t BlockCount() const { return Size() / BlockSize; }

    // Reads count entries from block start on into entries (record coordinates: each byte minus
    // 1). Nothing beyond the file is read or allocated: a start below 1 or a count outside
    // 0..MaxEntries reads nothing and gives BeyondEnd. Entries are filled only when Read is
    // returned.
    TRead ReadEntries(std::int32_t start, std::int32_t count, std::vector<std::uint8_t>& entries) const;

    // Writes entries (record coordinates, two bytes an entry) as the blocks from start on, each
    // byte plus 1 and the rest of the last block zero.
    void WriteEntries(std::int64_t start, const std::vector<std::uint8_t>& entries);

private:
    TPosixFile FFile;
};
