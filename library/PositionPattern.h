#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Points of the position search are board indexes column * 19 + row, as the board engine keeps them.
constexpr int PatternBoardSize = 19;
constexpr int PatternPointCount = PatternBoardSize * PatternBoardSize;

// A set of board points as 361 bits. Plain bits without a constructor, so that the search can
// make the sets of 600,000 games without clearing them first; TPointSet{} is the empty set.
struct TPointSet {
    std::array<std::uint64_t, 6> Words;

    void Add(int point) { Words[static_cast<std::size_t>(point >> 6)] |= std::uint64_t{1} << (point & 63); }
    bool Has(int point) const { return (Words[static_cast<std::size_t>(point >> 6)] >> (point & 63)) & 1; }
    // Whether every point of this set is also in other.
    bool Within(const TPointSet& other) const
    {
        for (std::size_t i = 0; i < Words.size(); ++i)
            if ((Words[i] & ~other.Words[i]) != 0)
                return false;
        return true;
    }
};

// The eight symmetries of the board: 0 identity, 1..3 turns by 90, 180 and 270 degrees clockwise,
// 4 the left-right mirror, 5 the top-bottom mirror, 6 the mirror in the diagonal from the top left,
// 7 the mirror in the other diagonal.
struct TBoardSymmetry {
    static constexpr int Count = 8;

    // The point that point goes to under the symmetry.
    static int Map(int symmetry, int point);
    // The symmetry that undoes symmetry.
    static int Inverse(int symmetry);
    // A short name for printing: identity, rot90, rot180, rot270, mirror-lr, mirror-tb, diag, antidiag.
    static const char* Name(int symmetry);
};

// A rectangle of board points, both corners included (0-based columns and rows).
struct TPatternRegion {
    int Col1 = 0;
    int Row1 = 0;
    int Col2 = PatternBoardSize - 1;
    int Row2 = PatternBoardSize - 1;

    bool Contains(int point) const;
    // The whole board and the four 9x9 corners.
    static TPatternRegion Whole() { return {}; }
    static TPatternRegion TopLeft() { return {0, 0, 8, 8}; }
    static TPatternRegion TopRight() { return {10, 0, 18, 8}; }
    static TPatternRegion BottomLeft() { return {0, 10, 8, 18}; }
    static TPatternRegion BottomRight() { return {10, 10, 18, 18}; }
    // Reads "tl", "tr", "bl", "br", "whole" or "C1,R1,C2,R2"; false for anything else or a
    // rectangle that leaves the board (the corners may be given in either order).
    static bool Parse(const std::string& text, TPatternRegion& region);
};

// One way a game's board can hold the pattern: the pattern moved by a symmetry and perhaps with
// its colours swapped. Target is what each game point must hold, NotInRegion where it does not matter.
struct TPatternVariant {
    static constexpr std::uint8_t NotInRegion = 255;

    int Symmetry = 0;
    bool Swapped = false;
    std::array<std::uint8_t, PatternPointCount> Target{};
    // The game points that must hold a black and a white stone, for the pre-filter.
    TPointSet NeedBlack{};
    TPointSet NeedWhite{};
    // Region points that hold a stone in the target (how far an empty board is from it).
    int StoneCount = 0;
};

// What the position search looks for: the content of every point of a region (empty, black or
// white, as the board engine's values), and whether the colours may also be swapped.
struct TPositionPattern {
    std::array<std::uint8_t, PatternPointCount> Board{};
    // The side of the board the pattern was taken from: only games on that board are compared.
    int BoardSize = PatternBoardSize;
    TPatternRegion Region;
    bool SwapColours = false;

    // Every distinct way of holding the pattern: the 8 symmetries, and with SwapColours also each of
    // them with the colours swapped. A variant whose target equals an earlier one is left out, so a
    // symmetric pattern is matched once, under the first symmetry in the order above.
    std::vector<TPatternVariant> Variants() const;
};
