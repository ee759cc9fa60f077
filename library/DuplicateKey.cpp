#include "library/DuplicateKey.h"

#include "library/FieldText.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t MoveBytes(const TGoInOut& record)
{
    return std::min(record.Moves.size(), 2 * static_cast<std::size_t>(std::max(0, record.MoveCount)));
}

bool SamePlayer(const std::string& a, const std::string& b)
{
    const std::string x = Trimmed(a);
    const std::string y = Trimmed(b);
    return x.empty() || y.empty() || x == y;
}

}  // namespace

std::uint64_t DuplicateKey(const TGoInOut& record)
{
    // FNV-1a over the move count and the move bytes.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    const auto count = static_cast<std::uint32_t>(std::max(0, record.MoveCount));
    for (int k = 0; k < 4; ++k)
        mix(static_cast<std::uint8_t>(count >> (8 * k)));
    const std::size_t bytes = MoveBytes(record);
    for (std::size_t k = 0; k < bytes; ++k)
        mix(record.Moves[k]);
    return hash;
}

bool SameGame(const TGoInOut& a, const TGoInOut& b)
{
    if (a.MoveCount <= 0 || a.MoveCount != b.MoveCount)
        return false;
    const std::size_t bytes = MoveBytes(a);
    if (bytes != MoveBytes(b) || std::memcmp(a.Moves.data(), b.Moves.data(), bytes) != 0)
        return false;
    return SamePlayer(a.PlayerBlack, b.PlayerBlack) && SamePlayer(a.PlayerWhite, b.PlayerWhite);
}
