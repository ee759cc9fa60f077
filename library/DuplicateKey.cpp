#include "library/DuplicateKey.h"

#include "library/FieldText.h"
#include "library/LibraryStore.h"
#include "library/StoredMoves.h"

#include <algorithm>
#include <string>

namespace {

// The game apart from its texts, as the library holds it, as bytes given to put: the setup stones
// of each colour in point order, then each move's colour, column and row.
template <typename Put>
void ForEachStoredByte(const TStoredMoves& stored, Put&& put)
{
    // Through the move file's own form, so that what the library cannot keep (AE, PL) counts for
    // nothing and what it can keeps its colours.
    TGoInOut record;
    TStoredMoves::Decode(stored.Bytes, stored.Memo, record);
    // The same moves on another board are another game; a 19x19 game's bytes stay as they were.
    if (record.BoardSize != TGoInOut::MaxBoardSize) {
        put(0xFE);
        put(static_cast<std::uint8_t>(record.BoardSize));
    }
    for (const std::vector<TRecordPoint>* setup : {&record.SetupBlack, &record.SetupWhite}) {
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
        const std::uint8_t own = k < record.MoveColours.size() ? record.MoveColours[k] : 0;
        if (own == TGoInOut::Black || own == TGoInOut::White)
            colour = own;
        else
            colour = i == 0 ? record.FirstColour() : static_cast<std::uint8_t>(3 - colour);
        put(colour);
        put(record.Moves[2 * k]);
        put(record.Moves[2 * k + 1]);
    }
}

template <typename Put>
void ForEachGameByte(const TGoInOut& given, Put&& put)
{
    ForEachStoredByte(TStoredMoves::Encode(given), put);
}

std::vector<std::uint8_t> GameBytes(const TGoInOut& record)
{
    std::vector<std::uint8_t> bytes;
    ForEachGameByte(record, [&](std::uint8_t byte) { bytes.push_back(byte); });
    return bytes;
}

// A player's name as the table gives it back.
std::string StoredPlayer(const std::string& name)
{
    return StoredText(name, TTarvelDbf::PlayerFieldWidth);
}

// FNV-1a over the game's bytes, then a mark of what follows and the players' stored names.
class TKeyHash {
public:
    void Put(std::uint8_t byte) { FHash = (FHash ^ byte) * 1099511628211ull; }
    void Put(const std::string& text)
    {
        for (const char c : text)
            Put(static_cast<std::uint8_t>(c));
        Put(0);  // ends the text, so that two names never run together
    }
    std::uint64_t Value() const { return FHash; }

private:
    std::uint64_t FHash = 14695981039346656037ull;
};

TKeyHash GameHash(const TStoredMoves& stored)
{
    TKeyHash hash;
    ForEachStoredByte(stored, [&](std::uint8_t byte) { hash.Put(byte); });
    return hash;
}

TKeyHash GameHash(const TGoInOut& record)
{
    return GameHash(TStoredMoves::Encode(record));
}

std::uint64_t WithPlayers(TKeyHash hash, const std::string& black, const std::string& white)
{
    hash.Put(std::uint8_t{'P'});
    hash.Put(black);
    hash.Put(white);
    return hash.Value();
}

std::uint64_t GameOnly(TKeyHash hash)
{
    hash.Put(std::uint8_t{'G'});
    return hash.Value();
}

bool SamePlayer(const std::string& a, const std::string& b)
{
    const std::string x = StoredPlayer(a);
    const std::string y = StoredPlayer(b);
    return x.empty() || y.empty() || x == y;
}

}  // namespace

bool Recognisable(const TGoInOut& record)
{
    return record.MoveCount > 0 || !record.SetupBlack.empty() || !record.SetupWhite.empty();
}

TDuplicateKeys DuplicateKeys(const TGoInOut& record)
{
    const TKeyHash game = GameHash(record);
    return {WithPlayers(game, StoredPlayer(record.PlayerBlack), StoredPlayer(record.PlayerWhite)), GameOnly(game)};
}

namespace {

std::vector<std::uint64_t> Lookups(const TKeyHash& game, const std::string& black, const std::string& white)
{
    if (black.empty() || white.empty())
        return {GameOnly(game)};
    return {WithPlayers(game, black, white), WithPlayers(game, "", white), WithPlayers(game, black, ""),
            WithPlayers(game, "", "")};
}

}  // namespace

std::vector<std::uint64_t> DuplicateLookups(const TGoInOut& record)
{
    return Lookups(GameHash(record), StoredPlayer(record.PlayerBlack), StoredPlayer(record.PlayerWhite));
}

TDuplicateIndexing DuplicateIndexing(const TGoInOut& record, const TStoredMoves& stored)
{
    const TKeyHash game = GameHash(stored);
    const std::string black = StoredPlayer(record.PlayerBlack);
    const std::string white = StoredPlayer(record.PlayerWhite);
    return {{WithPlayers(game, black, white), GameOnly(game)}, Lookups(game, black, white)};
}

bool SameGame(const TGoInOut& a, const TGoInOut& b)
{
    if (!Recognisable(a) || !Recognisable(b))
        return false;
    return SamePlayer(a.PlayerBlack, b.PlayerBlack) && SamePlayer(a.PlayerWhite, b.PlayerWhite)
           && GameBytes(a) == GameBytes(b);
}
