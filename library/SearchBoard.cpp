#include "library/SearchBoard.h"

namespace {

constexpr int Side = PatternBoardSize + 2;
// Up, down, left, right on the padded board; the order does not change what a move decides.
constexpr int Neighbours[4] = {-1, 1, -Side, Side};

}  // namespace

void TSearchBoard::Reset()
{
    // The empty board with its border, made once.
    static const std::array<std::uint8_t, Side* Side> empty = [] {
        std::array<std::uint8_t, Side * Side> board{};
        board.fill(Border);
        for (int p = 0; p < PatternPointCount; ++p)
            board[static_cast<std::size_t>(Padded(p))] = Empty;
        return board;
    }();
    FBoard = empty;
    FCapturedCount = 0;
    FKoStone = -1;
    FKoPoint = -1;
}

void TSearchBoard::Place(int point, std::uint8_t colour)
{
    FBoard[static_cast<std::size_t>(Padded(point))] = colour;
}

void TSearchBoard::Pass()
{
    FCapturedCount = 0;
    FKoStone = -1;
    FKoPoint = -1;
}

bool TSearchBoard::NextToEmpty(int at) const
{
    const auto a = static_cast<std::size_t>(at);
    return FBoard[a - 1] == Empty || FBoard[a + 1] == Empty || FBoard[a - Side] == Empty || FBoard[a + Side] == Empty;
}

bool TSearchBoard::HasLiberty(int at)
{
    if (++FStamp == 0) {
        FMark.fill(0);
        FStamp = 1;
    }
    const std::uint8_t colour = FBoard[static_cast<std::size_t>(at)];
    FChainCount = 0;
    FChain[static_cast<std::size_t>(FChainCount++)] = static_cast<std::int16_t>(at);
    FMark[static_cast<std::size_t>(at)] = FStamp;
    for (int next = 0; next < FChainCount; ++next) {
        const int stone = FChain[static_cast<std::size_t>(next)];
        for (const int d : Neighbours) {
            const auto n = static_cast<std::size_t>(stone + d);
            if (FBoard[n] == Empty)
                return true;
            if (FBoard[n] == colour && FMark[n] != FStamp) {
                FMark[n] = FStamp;
                FChain[static_cast<std::size_t>(FChainCount++)] = static_cast<std::int16_t>(n);
            }
        }
    }
    return false;
}

void TSearchBoard::Take(int at)
{
    if (!HasLiberty(at))
        for (int k = 0; k < FChainCount; ++k) {
            const int stone = FChain[static_cast<std::size_t>(k)];
            FBoard[static_cast<std::size_t>(stone)] = Empty;
            FCaptured[static_cast<std::size_t>(FCapturedCount++)] = Unpadded(stone);
        }
}

bool TSearchBoard::Play(int point, std::uint8_t colour)
{
    const int at = Padded(point);
    if (FBoard[static_cast<std::size_t>(at)] != Empty)
        return false;
    FBoard[static_cast<std::size_t>(at)] = colour;
    // The engine asks about the stone's own chain before anything is taken: a stone with a
    // liberty of its own is legal whatever it takes, one without needs a capture that is no ko.
    const bool ownLiberty = NextToEmpty(at) || HasLiberty(at);
    const std::uint8_t other = colour == Black ? White : Black;
    const int koStone = FKoStone;
    const int koPoint = FKoPoint;
    FCapturedCount = 0;
    // Two opposing chains are never neighbours, so taking one cannot give another a liberty.
    for (const int d : Neighbours)
        if (FBoard[static_cast<std::size_t>(at + d)] == other && !NextToEmpty(at + d))
            Take(at + d);
    if (!ownLiberty) {
        const bool koRetake =
            FCapturedCount == 1 && point == koPoint && FCaptured[0] == static_cast<std::int16_t>(koStone);
        if (FCapturedCount == 0 || koRetake) {
            for (int k = 0; k < FCapturedCount; ++k)
                FBoard[static_cast<std::size_t>(Padded(FCaptured[static_cast<std::size_t>(k)]))] = other;
            FBoard[static_cast<std::size_t>(at)] = Empty;
            FCapturedCount = 0;
            return false;
        }
    }
    if (FCapturedCount == 1) {
        FKoStone = point;
        FKoPoint = FCaptured[0];
    } else {
        FKoStone = -1;
        FKoPoint = -1;
    }
    return true;
}
