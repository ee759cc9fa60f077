#pragma once

#include "library/PositionPattern.h"

#include <array>
#include <cstdint>

// The board a position search replays its games on. It decides every move exactly as the board
// engine (TGoManager) does: a stone on an occupied point, a suicide and a retake of a simple ko
// are refused, and the opposing chains left without a liberty are taken. It does so without the
// engine's copies and scans of the whole board (a chain is searched once, with marks that need no
// clearing), because a search replays every game of a library that its pre-filter lets through.
// Points are board indexes column * 19 + row.
class TSearchBoard {
public:
    static constexpr std::uint8_t Empty = 0;
    static constexpr std::uint8_t Black = 1;
    static constexpr std::uint8_t White = 2;

    // An empty board, no ko standing.
    void Reset();
    // Puts a setup stone of colour (or Empty) on point, without captures, as setup stones are put.
    void Place(int point, std::uint8_t colour);
    // Plays a stone of colour (Black or White) on point. True when the engine would play it: the
    // stone stands and the points it took are in Captured; false when the engine refuses it, and
    // nothing has changed.
    bool Play(int point, std::uint8_t colour);
    // A pass: it takes nothing, so no ko stands after it.
    void Pass();

    std::uint8_t At(int point) const { return FBoard[static_cast<std::size_t>(Padded(point))]; }
    // The points the latest Play took, CapturedCount of them.
    const std::int16_t* Captured() const { return FCaptured.data(); }
    int CapturedCount() const { return FCapturedCount; }

private:
    // The board with a border of one point around it, so that every point has four neighbours.
    static constexpr int Side = PatternBoardSize + 2;
    static constexpr std::uint8_t Border = 3;

    static constexpr int Padded(int point)
    {
        return (point / PatternBoardSize + 1) * Side + point % PatternBoardSize + 1;
    }
    static constexpr std::int16_t Unpadded(int at)
    {
        return static_cast<std::int16_t>((at / Side - 1) * PatternBoardSize + at % Side - 1);
    }

    // Whether the chain at at has a liberty. When it has none, FChain holds its stones
    // (FChainCount of them); otherwise the search stopped at the first liberty it met.
    bool HasLiberty(int at);
    // Whether a neighbour of at is empty: the chain at at has a liberty then, found without a search.
    bool NextToEmpty(int at) const;
    void Take(int at);

    std::array<std::uint8_t, Side * Side> FBoard{};
    // Points searched carry FStamp; a new search takes a new stamp instead of clearing them.
    std::array<std::uint32_t, Side * Side> FMark{};
    std::uint32_t FStamp = 0;
    std::array<std::int16_t, PatternPointCount> FChain{};
    int FChainCount = 0;
    std::array<std::int16_t, PatternPointCount> FCaptured{};
    int FCapturedCount = 0;
    // The ko that stands: the point of the latest move when it took exactly one stone, and the
    // point of that stone; -1 when none stands.
    int FKoStone = -1;
    int FKoPoint = -1;
};
