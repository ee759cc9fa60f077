#include "library/MoveFile.h"

#include <algorithm>

std::int64_t TMoveFile::BlocksFor(std::int64_t entries)
{
    return std::max<std::int64_t>(1, (2 * entries + BlockSize - 1) / BlockSize);
}

TMoveFile::TRead TMoveFile::ReadEntries(std::int32_t start, std::int32_t count,
                                        std::vector<std::uint8_t>& entries) const
{
    if (start < 1 || count < 0 || count > MaxEntries)
        return TRead::BeyondEnd;
    const std::int64_t at = (std::int64_t(start) - 1) * BlockSize;
    const std::size_t length = 2 * static_cast<std::size_t>(count);
    if (at + static_cast<std::int64_t>(length) > Size())
        return TRead::BeyondEnd;
    std::vector<std::uint8_t> bytes(length);
    if (FFile.ReadAt(at, bytes.data(), length) != length)
        return TRead::BeyondEnd;
    // Every entry the design writes is at least 1 in both bytes; a zero is a hole in the file (a
    // sparse or zeroed block), and reading it as the point 255 would make up moves.
    if (std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) != bytes.end())
        return TRead::Missing;
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(b - 1);
    entries = std::move(bytes);
    return TRead::Read;
}

void TMoveFile::WriteEntries(std::int64_t start, const std::vector<std::uint8_t>& entries)
{
    std::vector<std::uint8_t> blocks(static_cast<std::size_t>(BlocksFor(std::int64_t(entries.size() / 2)) * BlockSize),
                                     0);
    for (std::size_t k = 0; k < entries.size(); ++k)
        blocks[k] = static_cast<std::uint8_t>(entries[k] + 1);
    FFile.WriteAt((start - 1) * BlockSize, blocks.data(), blocks.size());
}
