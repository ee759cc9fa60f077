#include "library/MoveReader.h"

#include <algorithm>
#include <cstring>

namespace {

// A stretch is read at once when it is no more than this much longer than the games in it: the
// games of a library lie one after another, so this is the common case, and a scattered list of
// games (a filtered or sorted grid) reads each game apart instead of the bytes between them.
constexpr std::int64_t SlackFactor = 4;
constexpr std::int64_t SlackBytes = 64 * 1024;
constexpr std::int64_t MaxStretch = 16 * 1024 * 1024;

}  // namespace

void TMoveReader::Prepare(std::int64_t first, std::int64_t end, std::int64_t wanted)
{
    FHeld = 0;
    first = std::max<std::int64_t>(first, 0);
    end = std::min(end, FSize);
    if (end <= first || end - first > MaxStretch || end - first > SlackFactor * wanted + SlackBytes)
        return;
    const auto length = static_cast<std::size_t>(end - first);
    if (FBytes.size() < length)
        FBytes.resize(length);
    FHeld = FFile.ReadAt(first, FBytes.data(), length);
    FFirst = first;
}

TMoveFile::TRead TMoveReader::Stored(std::int32_t start, std::int32_t count, const std::uint8_t*& stored)
{
    if (start < 1 || count < 0 || count > TMoveFile::MaxEntries)
        return TMoveFile::TRead::BeyondEnd;
    const std::int64_t at = (std::int64_t(start) - 1) * TMoveFile::BlockSize;
    const std::size_t length = 2 * static_cast<std::size_t>(count);
    if (at + static_cast<std::int64_t>(length) > FSize)
        return TMoveFile::TRead::BeyondEnd;
    if (FHeld > 0 && at >= FFirst
        && at + static_cast<std::int64_t>(length) <= FFirst + static_cast<std::int64_t>(FHeld)) {
        stored = FBytes.data() + (at - FFirst);
        return TMoveFile::TRead::Read;
    }
    FApart.resize(std::max<std::size_t>(length, 1));
    if (FFile.ReadAt(at, FApart.data(), length) != length)
        return TMoveFile::TRead::BeyondEnd;
    stored = FApart.data();
    return TMoveFile::TRead::Read;
}

TMoveFile::TRead TMoveReader::Read(std::int32_t start, std::int32_t count, std::vector<std::uint8_t>& entries)
{
    const std::uint8_t* stored = nullptr;
    const TMoveFile::TRead read = Stored(start, count, stored);
    if (read != TMoveFile::TRead::Read)
        return read;
    const std::size_t length = 2 * static_cast<std::size_t>(count);
    // A zero is a hole in the file (a sparse or zeroed block), never an entry.
    if (std::memchr(stored, 0, length) != nullptr)
        return TMoveFile::TRead::Missing;
    entries.resize(length);
    for (std::size_t k = 0; k < length; ++k)
        entries[k] = static_cast<std::uint8_t>(stored[k] - 1);
    return TMoveFile::TRead::Read;
}
