/*
 * Turns one pattern into the targets a game's board is compared with. Variants moves each region
 * point through TBoardSymmetry::Map, stores the content required there and gathers the stones into
 * the two point sets and the count. Map and Inverse must stay in step, because the search takes a
 * game's next move back to the pattern's orientation through the inverse.
 */
#include "library/PositionPattern.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Last = PatternBoardSize - 1;

std::uint8_t SwappedColour(std::uint8_t colour)
{
    return colour == 1 || colour == 2 ? static_cast<std::uint8_t>(3 - colour) : colour;
}

}  // namespace

// Under symmetry 1, point 59 (column 3, row 2) goes to column 18 - 2 = 16, row 3, which is point
// 307; symmetry 3 brings it back to 59. A number outside 1..7 leaves the point unmoved.
int TBoardSymmetry::Map(int symmetry, int point)
{
    const int c = point / PatternBoardSize;
    const int r = point % PatternBoardSize;
    int nc = c;
    int nr = r;
    switch (symmetry) {
    case 1:
        nc = Last - r;
        nr = c;
        break;
    case 2:
        nc = Last - c;
        nr = Last - r;
        break;
    case 3:
        nc = r;
        nr = Last - c;
        break;
    case 4:
        nc = Last - c;
        break;
    case 5:
        nr = Last - r;
        break;
    case 6:
        nc = r;
        nr = c;
        break;
    case 7:
        nc = Last - r;
        nr = Last - c;
        break;
    default:
        break;
    }
    return nc * PatternBoardSize + nr;
}

int TBoardSymmetry::Inverse(int symmetry)
{
    // Only the quarter turns undo each other; the half turn and the mirrors are their own
    // inverses.
    return symmetry == 1 ? 3 : symmetry == 3 ? 1 : symmetry;
}

const char* TBoardSymmetry::Name(int symmetry)
{
    static const char* const names[Count] = {"identity",  "rot90",     "rot180", "rot270",
                                             "mirror-lr", "mirror-tb", "diag",   "antidiag"};
    return symmetry >= 0 && symmetry < Count ? names[symmetry] : "?";
}

bool TPatternRegion::Contains(int point) const
{
    const int c = point / PatternBoardSize;
    const int r = point % PatternBoardSize;
    return c >= Col1 && c <= Col2 && r >= Row1 && r <= Row2;
}

bool TPatternRegion::Parse(const std::string& text, TPatternRegion& region)
{
    if (text == "whole")
        region = Whole();
    else if (text == "tl")
        region = TopLeft();
    else if (text == "tr")
        region = TopRight();
    else if (text == "bl")
        region = BottomLeft();
    else if (text == "br")
        region = BottomRight();
    else {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0, used = 0;
        // %n is not counted among the 4 conversions; it gives the characters consumed, so
        // "0,0,8,8x" fails with 7 used of 8. On failure region keeps its old value.
        if (std::sscanf(text.c_str(), "%d,%d,%d,%d%n", &c1, &r1, &c2, &r2, &used) != 4
            || used != static_cast<int>(text.size()))
            return false;
        for (const int v : {c1, r1, c2, r2})
            if (v < 0 || v > Last)
                return false;
        region = {std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
    }
    return true;
}

std::vector<TPatternVariant> TPositionPattern::Variants() const
{
    std::vector<TPatternVariant> variants;
    for (int swapped = 0; swapped <= (SwapColours ? 1 : 0); ++swapped) {
        // Unswapped variants come first, so they win over an equal swapped one.
        for (int s = 0; s < TBoardSymmetry::Count; ++s) {
            TPatternVariant v;
            v.Symmetry = s;
            v.Swapped = swapped != 0;
            v.Target.fill(TPatternVariant::NotInRegion);
            for (int p = 0; p < PatternPointCount; ++p) {
                if (!Region.Contains(p))
                    continue;
                const int q = TBoardSymmetry::Map(s, p);
                const std::uint8_t colour =
                    v.Swapped ? SwappedColour(Board[static_cast<std::size_t>(p)]) : Board[static_cast<std::size_t>(p)];
                // Empty region points are stored too, as 0: they must be empty in the game, unlike
                // NotInRegion.
                v.Target[static_cast<std::size_t>(q)] = colour;
                if (colour == 1)
                    v.NeedBlack.Add(q);
                else if (colour == 2)
                    v.NeedWhite.Add(q);
                if (colour != 0)
                    ++v.StoneCount;
            }
            // Targets alone decide equality: an empty 9x9 corner leaves four variants, one per
            // corner, whether or not colours are swapped.
            const bool seen = std::any_of(variants.begin(), variants.end(),
                                          [&](const TPatternVariant& other) { return other.Target == v.Target; });
            if (!seen)
                variants.push_back(v);
        }
    }
    return variants;
}
