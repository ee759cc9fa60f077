/*
 * Checks the fixed handicap placements against a table of GNU Go's answers. Each case asks for the
 * points, turns them into one line of GTP vertices and compares the strings, so the order of the
 * stones counts as well as their places. A request without a placement must give no points, which
 * the table writes as an empty string.
 */
#include "record/FixedHandicap.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// The points as GTP vertices on a board of size points a side: "C7 G7 C3".
std::string Vertices(const std::vector<TRecordPoint>& points, int size)
{
    std::string out;
    // GTP columns skip the letter I, and rows here count down from the top: on 9x9 the point {2,
    // 2} gives C and 9 - 2 = 7, so "C7".
    for (const TRecordPoint p : points)
        out += (out.empty() ? "" : " ") + std::string(1, "ABCDEFGHJKLMNOPQRST"[p.Col]) + std::to_string(size - p.Row);
    return out;
}

}  // namespace

// GNU Go 3.8's answers to "boardsize N", "fixed_handicap K", word for word; "" where it answers
// "invalid handicap".
TEST(FixedHandicap, PlacesTheStonesAsGnuGoDoes)
{
    const struct {
        int Size;
        int Stones;
        const char* GnuGo;
    } cases[] = {
        {9, 2, "G7 C3"},
        {9, 3, "C7 G7 C3"},
        {9, 4, "C7 G7 C3 G3"},
        {9, 5, "C7 G7 E5 C3 G3"},
        {9, 6, "C7 G7 C5 G5 C3 G3"},
        {9, 7, "C7 G7 C5 E5 G5 C3 G3"},
        {9, 8, "C7 E7 G7 C5 G5 C3 E3 G3"},
        {9, 9, "C7 E7 G7 C5 E5 G5 C3 E3 G3"},
        {13, 2, "K10 D4"},
        {13, 3, "D10 K10 D4"},
        {13, 4, "D10 K10 D4 K4"},
        {13, 5, "D10 K10 G7 D4 K4"},
        {13, 6, "D10 K10 D7 K7 D4 K4"},
        {13, 7, "D10 K10 D7 G7 K7 D4 K4"},
        {13, 8, "D10 G10 K10 D7 K7 D4 G4 K4"},
        {13, 9, "D10 G10 K10 D7 G7 K7 D4 G4 K4"},
        {19, 2, "Q16 D4"},
        {19, 3, "D16 Q16 D4"},
        {19, 5, "D16 Q16 K10 D4 Q4"},
        {19, 9, "D16 K16 Q16 D10 K10 Q10 D4 K4 Q4"},
        {7, 4, "C5 E5 C3 E3"},
        {11, 5, "C9 J9 F6 C3 J3"},
        {12, 2, "J9 D4"},
        {10, 4, "C8 H8 C3 H3"},
        {7, 5, ""},
        {10, 5, ""},
        {6, 2, ""},
        {5, 2, ""},
        {9, 1, ""},
        {9, 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Size) + "/" + std::to_string(c.Stones));
        EXPECT_EQ(c.GnuGo, Vertices(FixedHandicapPoints(c.Stones, c.Size), c.Size));
    }
}
