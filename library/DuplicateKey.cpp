#include "library/DuplicateKey.h"

#include "library/FieldText.h"

#include <algorithm>
#include <vector>

namespace {

// The game apart from its texts, as bytes given to put: the setup stones of each kind in point
// order, then each move's colour, column and row.
template <typename Put>
void ForEachGameByte(const TGoInOut& record, Put&& put)
{
    for (const std::vector<TRecordPoint>* setup : {&record.SetupBlack, &record.SetupWhite, &record.SetupEmpty}) {
        std::vector<std::uint16_t> points;
        for (const TRecordPoint point : *setup)
            points.push_back(static_cast<std::uint16_t>(point.Col << 8 | point.Row));
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        put(0xFF);  // separates the kinds, so that no two setups give the same bytes
        for (const std::uint16_t point : points) {
            put(static_cast<std::uint8_t>(point >> 8));
            put(static_cast<std::uint8_t>(point));
        }
    }
    put(0xFF);
    const std::int32_t moves =
        std::min<std::int32_t>(std::max(0, record.MoveCount), static_cast<std::int32_t>(record.Moves.size() / 2));
    // The colours as MoveColour gives them, taken in one pass: a move without a colour of its own
    // is the other colour than the move before.
    std::uint8_t colour = 0;
    for (std::int32_t i = 0; i < moves; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::uint8_t given = k < record.MoveColours.size() ? record.MoveColours[k] : 0;
        if (given == TGoInOut::Black || given == TGoInOut::White)
            colour = given;
        else
            colour = i == 0 ? record.FirstColour() : static_cast<std::uint8_t>(3 - colour);
        put(colour);
        put(record.Moves[2 * k]);
        put(record.Moves[2 * k + 1]);
    }
}

std::vector<std::uint8_t> GameBytes(const TGoInOut& record)
{
    std::vector<std::uint8_t> bytes;
    ForEachGameByte(record, [&](std::uint8_t byte) { bytes.push_back(byte); });
    return bytes;
}

bool SaysTooLittle(const TGoInOut& record)
{
    return record.MoveCount <= 0 && record.SetupBlack.empty() && record.SetupWhite.empty();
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
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    ForEachGameByte(record, [&](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; });
    return hash;
}

bool SameGame(const TGoInOut& a, const TGoInOut& b)
{
    if (SaysTooLittle(a) || SaysTooLittle(b) || a.MoveCount != b.MoveCount)
        return false;
    return GameBytes(a) == GameBytes(b) && SamePlayer(a.PlayerBlack, b.PlayerBlack)
           && SamePlayer(a.PlayerWhite, b.PlayerWhite);
}
