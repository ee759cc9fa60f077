/*
 * Checks the 21 by 21 pictures of points and stones that TChessBitmap builds, pixel by pixel. The
 * helpers at the top describe the expected shapes as sets of line pixels, a disc outline and digit
 * diagrams. Images holds the pictures as built, while GetImage turns an index into one of them by
 * StoneStyle and may add a frame or a move number, so several tests compare its result with an
 * entry of Images. Some tests call Build with two colours of their own; the others use what a new
 * TChessBitmap already holds.
 */
#include "view/ChessBitmap.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr TColor Red = RgbToColor(255, 0, 0);
constexpr TColor Green = RgbToColor(0, 160, 0);

Pixels HLine(int y, int x0, int x1)
{
    Pixels p;
    for (int x = x0; x <= x1; ++x)
        p.insert({x, y});
    return p;
}

Pixels VLine(int x, int y0, int y1)
{
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        p.insert({x, y});
    return p;
}

// A union, in which a pixel shared by two lines is kept once: the full cross has 21 + 21 - 1 = 41
// pixels.
Pixels operator+(Pixels a, const Pixels& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The pixels of each empty-point picture that carry the line colour.
Pixels LinePixels(int slot)
{
    const Pixels cross = HLine(10, 0, 20) + VLine(10, 0, 20);
    // Slots 2 to 5 lack one arm of the cross and slots 6 to 9 lack two, as at the edges and
    // corners of the board. Slot 2 has no right arm, for the right edge; slot 6 keeps the left and
    // upper arms, for the lower right corner.
    switch (slot) {
    case 0:
        return cross;
    case 1:
        return cross + HLine(8, 9, 11) + HLine(12, 9, 11) + HLine(9, 8, 12) + HLine(11, 8, 12);
    case 2:
        return VLine(10, 0, 20) + HLine(10, 0, 10);
    case 3:
        return HLine(10, 0, 20) + VLine(10, 0, 10);
    case 4:
        return VLine(10, 0, 20) + HLine(10, 10, 20);
    case 5:
        return HLine(10, 0, 20) + VLine(10, 10, 20);
    case 6:
        return HLine(10, 0, 10) + VLine(10, 0, 10);
    case 7:
        return HLine(10, 0, 10) + VLine(10, 10, 20);
    case 8:
        return HLine(10, 10, 20) + VLine(10, 0, 10);
    case 9:
        return HLine(10, 10, 20) + VLine(10, 10, 20);
    }
    return {};
}

bool InDisc(int x, int y)
{
    // First and last column of the disc, both inclusive, for rows 0 to 20; y must lie in that
    // range. Row 0 runs from 7 to 13, row 14 from 1 to 19, and the whole disc has 349 pixels.
    static const int from[21] = {7, 5, 4, 3, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4, 5, 7};
    static const int to[21] = {13, 15, 16, 17, 18, 19, 19, 20, 20, 20, 20, 20, 20, 20, 19, 19, 18, 17, 16, 15, 13};
    return x >= from[y] && x <= to[y];
}

QRgb At(const QImage& image, int x, int y)
{
    // Setting the alpha byte to 255 makes the value comparable with a qRgb colour, whatever the
    // picture stores there.
    return image.pixel(x, y) | 0xFF000000u;
}

// The rows 6..14 of a picture as a diagram, one line a row: '#' where the pixel has the colour,
// '.' elsewhere.
std::string Rows6To14(const QImage& picture, QRgb colour)
{
    std::string text;
    for (int y = 6; y <= 14; ++y) {
        for (int x = 0; x < 21; ++x)
            text += At(picture, x, y) == colour ? '#' : '.';
        text += '\n';
    }
    return text;
}

// A diagram as Rows6To14 writes it, from lines indented for reading.
std::string Diagram(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

}  // namespace

TEST(ChessBitmap, RunLengthTablesCoverEveryPixelOfEachSlot)
{
    for (int slot = 0; slot < TChessBitmap::SlotCount; ++slot) {
        SCOPED_TRACE(slot);
        // SlotStart gives an index into SlotData, where a count stands first and that many values
        // follow in pairs, the second of each pair being a run length. With a count of 4 the
        // lengths lie at start + 2 and start + 4.
        const std::uint32_t start = SlotStart[slot];
        // The asserts come before the reads that depend on them: start must be inside the table
        // before the count is read, and an odd count or one reaching too far would take the loop
        // past the slot's values.
        ASSERT_LT(start, SlotDataSize);
        const std::uint32_t count = SlotData[start];
        ASSERT_EQ(0u, count % 2);
        ASSERT_LE(start + 1 + count, SlotDataSize);
        std::uint32_t pixels = 0;
        for (std::uint32_t i = 0; i < count; i += 2)
            pixels += SlotData[start + 2 + i];
        EXPECT_EQ(slot == 14 ? 0u : 441u, pixels);
    }
}

TEST(ChessBitmap, PointPicturesArePixelExactInTheBuiltColours)
{
    TChessBitmap images;
    images.Build(Red, Green);
    for (int slot = 0; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        const QImage picture = images.GetImage(slot);
        ASSERT_EQ(QSize(21, 21), picture.size());
        const Pixels lines = LinePixels(slot);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(lines.count({x, y}) ? ColorToRgb(Red) : ColorToRgb(Green), At(picture, x, y))
                    << "x " << x << " y " << y;
    }
    const QImage empty = images.GetImage(14);
    EXPECT_EQ(ColorToRgb(Green), At(empty, 0, 0));
    EXPECT_EQ(ColorToRgb(Green), At(images.Images[14], 10, 10));
}

TEST(ChessBitmap, StonesFillTheDiscOutlineAndKeepRealBlack)
{
    TChessBitmap images;
    images.Build(Red, Green);
    for (int slot = 10; slot <= 13; ++slot) {
        SCOPED_TRACE(slot);
        // Taken from Images because GetImage would choose a style for 10 and 11 and return framed
        // points for 12 and 13.
        const QImage& picture = images.Images[std::size_t(slot)];
        const bool black = slot % 2 == 0;
        const bool style0 = slot <= 11;
        int dark = 0, inside = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const QRgb p = At(picture, x, y);
                EXPECT_NE(ColorToRgb(Red), p) << "line colour leaked into a stone at " << x << "," << y;
                if (!InDisc(x, y)) {
                    // Style 0's shadow reaches one pixel beyond the disc on its lower rows only.
                    if (!(style0 && y >= 14)) {
                        EXPECT_EQ(ColorToRgb(Green), p) << "outside the disc at " << x << "," << y;
                    }
                    continue;
                }
                ++inside;
                const int grey = qGreen(p);
                if (black) {
                    EXPECT_LE(qRed(p), 170) << x << "," << y;
                    if (grey <= 48)
                        ++dark;
                } else {
                    EXPECT_GE(qRed(p), 224) << x << "," << y;
                    EXPECT_GE(qBlue(p), 208) << x << "," << y;
                }
            }
        if (black) {
            // Of the 349 disc pixels at least 175 must have a green of 48 or less. Without this
            // the wide limit of 170 above would let a plain grey stone pass.
            EXPECT_GT(dark, inside / 2);
        }
        if (style0) {
            // On row 14 the disc ends at x = 19, so a colour other than the board's at 20 belongs
            // to the shadow. On row 13 the disc itself reaches 20.
            EXPECT_NE(ColorToRgb(Green), At(picture, 20, 14)) << "the shadow reaches x = 20 on row 14";
            EXPECT_NE(ColorToRgb(Green), At(picture, 20, 13));
        }
    }
    TChessBitmap flat;
    flat.StoneStyle = 0;
    flat.Build(Red, Green);
    bool rimIsBlack = false;
    for (int y = 10; y < 21; ++y)
        for (int x = 10; x < 21; ++x)
            rimIsBlack |= At(flat.GetImage(10), x, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(rimIsBlack) << "style 0's black stone keeps a real black rim on the lower right";
}

TEST(ChessBitmap, ShadedStonesChangeBrightnessAcrossTheDisc)
{
    TChessBitmap images;
    // Lit from the upper left: that side is brighter than the lower right on both colours.
    for (int slot : {12, 13}) {
        const QImage& p = images.Images[std::size_t(slot)];
        EXPECT_GT(qGreen(p.pixel(6, 6)), qGreen(p.pixel(15, 15))) << slot;
    }
}

TEST(ChessBitmap, GetImageChoosesTheStyleAndFrames)
{
    TChessBitmap images;
    // Indices 10 and 11 ask for a black and a white stone. StoneStyle decides at the call, with no
    // new Build, whether the pair 10, 11 or the pair 12, 13 of Images answers.
    images.StoneStyle = 0;
    EXPECT_EQ(images.Images[10], images.GetImage(10));
    EXPECT_EQ(images.Images[11], images.GetImage(11));
    images.StoneStyle = 1;
    EXPECT_EQ(images.Images[12], images.GetImage(10));
    EXPECT_EQ(images.Images[13], images.GetImage(11));

    struct Case {
        int Index;
        int Base;
        QRgb Frame;
    };
    // These indices stand for the picture 12 below them with a frame added: 13 frames 1 and 21
    // frames 9. For 22 that gives 10, which style 1, still set from above, turns into Images[12].
    // The dark stone gets a light frame.
    const Case cases[] = {
        {13, 1, qRgb(0, 0, 0)},        {12, 0, qRgb(0, 0, 0)},  {21, 9, qRgb(0, 0, 0)},
        {22, 12, qRgb(224, 224, 208)}, {23, 13, qRgb(0, 0, 0)},
    };
    // With numbers switched on, the pixel comparison below also proves that a framed stone carries
    // no number.
    images.ShowNumbers = true;
    images.NumberToDraw = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        const QImage framed = images.GetImage(c.Index);
        const QImage& base = images.Images[std::size_t(c.Base)];
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const bool onFrame =
                    ((x == 7 || x == 13) && y >= 7 && y <= 13) || ((y == 7 || y == 13) && x >= 7 && x <= 13);
                ASSERT_EQ(onFrame ? c.Frame : At(base, x, y), At(framed, x, y)) << x << "," << y;
            }
    }
}

TEST(ChessBitmap, MoveNumbersUseTheDigitFontCentredOnTheStone)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    struct Case {
        int Number;
        int Index;
        QRgb Colour;
        std::vector<std::string> Digits;  // rows 6..14 of the stone
    };
    // One or two digits use glyphs 5 wide and 9 high, so 80 takes columns 5 to 9 and 11 to 15.
    // Three digits use glyphs 3 wide and 7 high: 3 * 3 plus two gaps makes 11 columns again, 5 to
    // 15, on rows 7 to 13.
    const Case cases[] = {
        {7,
         10,
         white,
         {"........#####........", "........#...#........", "............#........", "...........#.........",
          "...........#.........", "..........#..........", "..........#..........", ".........#...........",
          ".........#..........."}},
        {45,
         11,
         black,
         {"........#..#####.....", ".......##..#.........", "......#.#..#.........", "......#.#..#.........",
          ".....#..#..####......", ".....#####.....#.....", "........#......#.....", "........#..#...#.....",
          ".......###..###......"}},
        {80,
         10,
         white,
         {"......###...###......", ".....#...#.#...#.....", ".....#...#.#...#.....", ".....#...#.#...#.....",
          "......###..#...#.....", ".....#...#.#...#.....", ".....#...#.#...#.....", ".....#...#.#...#.....",
          "......###...###......"}},
        {123,
         10,
         white,
         // From 100 on the narrow digits keep the number inside the stone.
         {".....................", "......#..###.###.....", ".....##....#...#.....", "......#....#...#.....",
          "......#..###.###.....", "......#..#.....#.....", "......#..#.....#.....", ".....###.###.###.....",
          "....................."}},
        {906,
         11,
         black,
         {".....................", ".....###.###.###.....", ".....#.#.#.#.#.......", ".....#.#.#.#.#.......",
          ".....###.#.#.###.....", ".......#.#.#.#.#.....", ".......#.#.#.#.#.....", ".....###.###.###.....",
          "....................."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        TChessBitmap images;
        images.ShowNumbers = true;
        images.NumberToDraw = c.Number;
        const QImage numbered = images.GetImage(c.Index);
        // Adding 2 is right only while StoneStyle keeps its default, which selects the pictures 12
        // and 13 for the indices 10 and 11.
        const QImage& plain = images.Images[std::size_t(c.Index + 2)];
        // Compared as text, a failure shows the shape that was drawn. A pixel of the stone itself
        // with exactly the digit colour would also count as '#'.
        EXPECT_EQ(Diagram(c.Digits), Rows6To14(numbered, c.Colour));
        // Every pixel off the digits is the plain stone's.
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const bool digit = y >= 6 && y <= 14 && c.Digits[std::size_t(y - 6)][std::size_t(x)] == '#';
                ASSERT_EQ(digit ? c.Colour : At(plain, x, y), At(numbered, x, y)) << x << "," << y;
            }
    }
    // Point pictures never carry numbers (framed stones are checked with numbers on above).
    TChessBitmap images;
    images.ShowNumbers = true;
    images.NumberToDraw = 7;
    EXPECT_EQ(images.Images[0], images.GetImage(0));
    // Setup stones, placed by no move, have the number 0 and show none.
    images.NumberToDraw = 0;
    EXPECT_EQ(images.Images[12], images.GetImage(10));
}
