#pragma once

#include <QImage>

class QPainter;

#include <array>
#include <cstdint>

// A colour as the board's properties hold it: red in the low byte, green in the middle byte, blue
// in the high byte. 45296 is (240, 176, 0), the board colour; 0 is black.
using TColor = std::uint32_t;

// The (red, green, blue) triple of a colour integer as a Qt pixel value (opaque).
QRgb ColorToRgb(TColor color);

// The colour integer of red, green and blue.
constexpr TColor RgbToColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}

// The 21x21 pictures the board is assembled from: the ten empty-point kinds, the black and white
// stones in two styles, and on request the same with a square frame or a move number.
class TChessBitmap {
public:
    static constexpr int CellSize = 21;
    static constexpr int SlotCount = 15;
    // Placeholder colours of the run-length data, replaced while decoding.
    static constexpr TColor BackPlaceholder = 45296;
    static constexpr TColor LinePlaceholder = 0;

    // The image set exists.
    bool Built = false;
    // Draw NumberToDraw on the plain stone pictures (mirrors the board's DisplayNo).
    bool ShowNumbers = false;
    // The move number for the next stone picture.
    std::int32_t NumberToDraw = 0;
    // 0 or 1: which stone pictures GetImage uses (mirrors the board's ChessBitmapType).
    std::int32_t StoneStyle = 1;
    // The decoded slots 0..14, each 21x21 in QImage::Format_RGB32.
    std::array<QImage, SlotCount> Images;
    // The colour put in for the placeholder 45296 in every slot.
    TColor BackColor = BackPlaceholder;
    // The colour put in for the placeholder 0 in the point slots 0..9.
    TColor LineColor = LinePlaceholder;

    // Style 1, no numbers, built with a black line and the board colour 45296.
    TChessBitmap();

    // Stores both colours and decodes the 15 slots afresh from the run-length tables.
    void Build(TColor lineColor, TColor backColor);

    // A new picture for index: 0..9 a point kind, 10/11 the black/white stone of StoneStyle (with
    // NumberToDraw when ShowNumbers is set), 12..21 the same point kinds with a black 7x7 frame,
    // 22 the black stone with a light (224, 224, 208) frame, 23 the white stone with a black frame.
    // An index outside 0..23 gives a board-coloured picture.
    QImage GetImage(int index) const;
    // The same picture for a cell of cell x cell pixels: the decoded one at 21 pixels, otherwise
    // drawn afresh at that size (lines one pixel wide per 21 pixels of cell, smooth stones), so
    // that a larger board stays sharp.
    QImage GetImage(int index, int cell) const;

    // Writes number in the 5x9 digit font on picture, centred on x = 10 over rows 6..14, or from
    // 100 on in a narrow 3x7 font over rows 7..13 so that it stays inside the stone; only the
    // font's set pixels are painted.
    static void DrawNumber(QImage& picture, int number, QRgb color);

    // Writes number centred on a cell of cell pixels in a face drawn at that size, narrowed so
    // that three digits fit inside a stone.
    static void DrawNumberText(QPainter& painter, int cell, int number, QRgb color);

private:
    QImage PaintedImage(int index, int cell) const;
};

// The run-length tables: for each slot an entry of a count N then N / 2 (colour, run) pairs,
// covering the 441 pixels row by row; SlotStart locates each slot's entry in SlotData.
extern const std::uint32_t SlotData[];
extern const std::uint32_t SlotDataSize;
extern const std::uint32_t SlotStart[TChessBitmap::SlotCount];
