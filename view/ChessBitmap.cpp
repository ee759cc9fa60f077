#include "view/ChessBitmap.h"

#include <string>

namespace {

// The 5x9 digit font: for each digit its 9 rows, top to bottom; X is a set pixel.
constexpr const char* DigitFont[10][9] = {
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},
    {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
    {".XXX.", "X...X", "....X", "....X", "...X.", "..X..", ".X...", "X...X", "XXXXX"},
    {".XXX.", "X...X", "....X", "....X", ".XXX.", "....X", "....X", "X...X", ".XXX."},
    {"...X.", "..XX.", ".X.X.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X.", "..XXX"},
    {"XXXXX", "X....", "X....", "X....", "XXXX.", "....X", "....X", "X...X", ".XXX."},
    {".XXX.", "X...X", "X....", "X....", "XXXX.", "X...X", "X...X", "X...X", ".XXX."},
    {"XXXXX", "X...X", "....X", "...X.", "...X.", "..X..", "..X..", ".X...", ".X..."},
    {".XXX.", "X...X", "X...X", "X...X", ".XXX.", "X...X", "X...X", "X...X", ".XXX."},
    {".XXX.", "X...X", "X...X", "X...X", ".XXXX", "....X", "....X", "X...X", ".XXX."},
};
constexpr int DigitWidth = 5;
constexpr int DigitHeight = 9;
constexpr int DigitTop = 6;

constexpr QRgb FrameLight = qRgb(224, 224, 208);
constexpr QRgb FrameDark = qRgb(0, 0, 0);

void SetPixel(QImage& picture, int x, int y, QRgb color)
{
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height())
        reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = color;
}

}  // namespace

QRgb ColorToRgb(TColor color)
{
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TChessBitmap::TChessBitmap()
{
    Build(LinePlaceholder, BackPlaceholder);
}

void TChessBitmap::Build(TColor lineColor, TColor backColor)
{
    LineColor = lineColor;
    BackColor = backColor;
    Built = false;
    const QRgb back = ColorToRgb(backColor);
    const QRgb line = ColorToRgb(lineColor);
    for (int slot = 0; slot < SlotCount; ++slot) {
        QImage picture(CellSize, CellSize, QImage::Format_RGB32);
        picture.fill(back);
        auto* pixels = reinterpret_cast<QRgb*>(picture.bits());
        // A 21-pixel RGB32 row is 84 bytes, already 32-bit aligned, so the 441 pixels are contiguous.
        const std::uint32_t start = SlotStart[slot];
        const std::uint32_t count = start < SlotDataSize ? SlotData[start] : 0;
        int filled = 0;
        for (std::uint32_t i = 0; i + 1 < count && start + 2 + i < SlotDataSize; i += 2) {
            const TColor value = SlotData[start + 1 + i];
            const std::uint32_t run = SlotData[start + 2 + i];
            QRgb color = ColorToRgb(value);
            if (value == BackPlaceholder)
                color = back;
            else if (value == LinePlaceholder && slot <= 9)
                color = line;
            for (std::uint32_t k = 0; k < run && filled < CellSize * CellSize; ++k)
                pixels[filled++] = color;
        }
        Images[slot] = picture;
    }
    Built = true;
}

QImage TChessBitmap::GetImage(int index) const
{
    if (index < 0 || index > 23)
        return Images[SlotCount - 1].copy();
    int base = index % 12;
    if (base > 9)
        base += 2 * (StoneStyle == 0 ? 0 : 1);
    QImage picture = Images[base].copy();
    if (index >= 12) {
        const QRgb frame = index % 12 == 10 ? FrameLight : FrameDark;
        for (int k = 7; k <= 13; ++k) {
            SetPixel(picture, 7, k, frame);
            SetPixel(picture, 13, k, frame);
            SetPixel(picture, k, 7, frame);
            SetPixel(picture, k, 13, frame);
        }
    } else if (ShowNumbers && NumberToDraw > 0 && (index == 10 || index == 11)) {
        // A stone numbered 0 was placed by no move: a setup (handicap) stone carries no number.
        DrawNumber(picture, NumberToDraw, index == 10 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return picture;
}

void TChessBitmap::DrawNumber(QImage& picture, int number, QRgb color)
{
    const std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    int x = (3 - int(digits.size())) * 3 + 2;
    for (char d : digits) {
        for (int row = 0; row < DigitHeight; ++row)
            for (int col = 0; col < DigitWidth; ++col)
                if (DigitFont[d - '0'][row][col] == 'X')
                    SetPixel(picture, x + col, DigitTop + row, color);
        x += DigitWidth + 1;
    }
}
