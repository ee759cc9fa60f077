#pragma once

#include "library/MoveFile.h"
#include "library/PosixFile.h"

#include <cstdint>
#include <vector>

// One thread's reader of a library's move file, beside the store that holds it: the games of a
// stretch of the file are read with one read of the blocks that hold them, then taken from memory
// with the checks of TMoveFile::ReadEntries. Several readers may share one file.
class TMoveReader {
public:
    // file is open for reading and stays so while this reader is used; size is its size.
    TMoveReader(const TPosixFile& file, std::int64_t size) : FFile(file), FSize(size) {}

    // The games about to be read lie in bytes [first, end) of the file, and together hold about
    // wanted bytes: their blocks are read at once unless the stretch is much longer than that.
    void Prepare(std::int64_t first, std::int64_t end, std::int64_t wanted);

    // Reads count entries from block start on into entries (record coordinates), as
    // TMoveFile::ReadEntries does: nothing beyond the file, BeyondEnd for a start below 1 or a
    // count outside 0..MaxEntries, Missing when an entry is zero; entries hold the game only on Read.
    TMoveFile::TRead Read(std::int32_t start, std::int32_t count, std::vector<std::uint8_t>& entries);

    // The same entries as the file stores them (each byte plus 1, a zero where an entry is
    // missing), without the check for zeros: Read or BeyondEnd. stored stays valid until the next
    // call of this reader.
    TMoveFile::TRead Stored(std::int32_t start, std::int32_t count, const std::uint8_t*& stored);

private:
    const TPosixFile& FFile;
    std::int64_t FSize = 0;
    // Bytes [FFirst, FFirst + FHeld) of the file; FBytes only grows, so that it is not cleared
    // for every stretch.
    std::vector<std::uint8_t> FBytes;
    std::size_t FHeld = 0;
    std::int64_t FFirst = 0;
    // A game outside those bytes, read on its own.
    std::vector<std::uint8_t> FApart;
};
