/*
 * Supplies the pictures of board points and stones in two ways. At 21 pixels, Build decodes
 * run-length tables into cached images, and GetImage copies one and lays a frame or move number
 * over it. At another cell size, the picture is painted afresh from the same index, so both paths
 * must agree on what an index means. StoneStyle, ShowNumbers and NumberToDraw are read at each
 * request and have to be set beforehand. Colours for the cached images change only through Build.
 */
#include "view/ChessBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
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
// Nine rows from 6 end at 14, leaving six free rows above and below in a 21-pixel cell.
constexpr int DigitTop = 6;

// The narrow 3x7 digits of numbers from 100 on, which the 5x9 ones would carry past the stone's
// edge.
constexpr const char* NarrowFont[10][7] = {
    {"XXX", "X.X", "X.X", "X.X", "X.X", "X.X", "XXX"}, {".X.", "XX.", ".X.", ".X.", ".X.", ".X.", "XXX"},
    {"XXX", "..X", "..X", "XXX", "X..", "X..", "XXX"}, {"XXX", "..X", "..X", "XXX", "..X", "..X", "XXX"},
    {"X.X", "X.X", "X.X", "XXX", "..X", "..X", "..X"}, {"XXX", "X..", "X..", "XXX", "..X", "..X", "XXX"},
    {"XXX", "X..", "X..", "XXX", "X.X", "X.X", "XXX"}, {"XXX", "..X", "..X", ".X.", ".X.", ".X.", ".X."},
    {"XXX", "X.X", "X.X", "XXX", "X.X", "X.X", "XXX"}, {"XXX", "X.X", "X.X", "XXX", "..X", "..X", "XXX"},
};
constexpr int NarrowWidth = 3;
constexpr int NarrowHeight = 7;
constexpr int NarrowTop = 7;

// Used on the black stone, where a black frame would not show; other pictures take FrameDark.
constexpr QRgb FrameLight = qRgb(224, 224, 208);
constexpr QRgb FrameDark = qRgb(0, 0, 0);

// Drops pixels outside the picture, which a number of six digits or more needs, as it starts left
// of column 0. The cast requires a 32-bit format such as Format_RGB32.
void SetPixel(QImage& picture, int x, int y, QRgb color)
{
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height())
        reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = color;
}

}  // namespace

QRgb ColorToRgb(TColor color)
{
    // QRgb keeps red in bits 16 to 23 while TColor keeps it in the low byte, so the channels are
    // repacked; a plain copy would exchange red and blue. Bits above the low 24 are ignored.
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TChessBitmap::TChessBitmap()
{
    // Each placeholder is replaced by itself here, so the tables' own colours come out unchanged.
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
        // Pixels that the runs do not reach keep this colour, so a short or missing entry still
        // gives a full picture.
        picture.fill(back);
        auto* pixels = reinterpret_cast<QRgb*>(picture.bits());
        // A 21-pixel RGB32 row is 84 bytes, already 32-bit aligned, so the 441 pixels are contiguous.
        const std::uint32_t start = SlotStart[slot];
        const std::uint32_t count = start < SlotDataSize ? SlotData[start] : 0;
        int filled = 0;
        // Takes whole pairs only: with a count of 4, i is 0 and then 2, and an odd value left at
        // the end is ignored. The second test keeps both reads inside SlotData.
        for (std::uint32_t i = 0; i + 1 < count && start + 2 + i < SlotDataSize; i += 2) {
            const TColor value = SlotData[start + 1 + i];
            const std::uint32_t run = SlotData[start + 2 + i];
            QRgb color = ColorToRgb(value);
            // Compares the raw table value, before conversion. Black is replaced only in slots 0
            // to 9, so a new line colour leaves the black in the stone pictures alone.
            if (value == BackPlaceholder)
                color = back;
            else if (value == LinePlaceholder && slot <= 9)
                color = line;
            // The cap at 441 pixels stops an overlong run from writing past the picture.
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
    // Slots 10 and 11 hold the stones of style 0, slots 12 and 13 those of style 1: index 23 gives
    // base 11, then slot 13 in style 1. Slot 14 is reached only by an index out of range.
    if (base > 9)
        base += 2 * (StoneStyle == 0 ? 0 : 1);
    // A deep copy, so the frame or number drawn below never marks the cached image.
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
    // Widened before negation because the smallest int has no positive counterpart in int. The
    // sign itself is not drawn.
    const std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    if (digits.size() >= 3) {
        // Each digit advances 4 pixels, the last without its gap: three digits are 11 wide, so x =
        // 10 - 5 = 5 and they fill columns 5 to 15.
        int x = CellSize / 2 - (int(digits.size()) * (NarrowWidth + 1) - 1) / 2;
        for (char d : digits) {
            for (int row = 0; row < NarrowHeight; ++row)
                for (int col = 0; col < NarrowWidth; ++col)
                    if (NarrowFont[d - '0'][row][col] == 'X')
                        SetPixel(picture, x + col, NarrowTop + row, color);
            x += NarrowWidth + 1;
        }
        return;
    }
    // One digit starts at 8 and fills columns 8 to 12; two start at 5 and fill 5 to 15. Both
    // centre on column 10.
    int x = (3 - int(digits.size())) * 3 + 2;
    for (char d : digits) {
        for (int row = 0; row < DigitHeight; ++row)
            for (int col = 0; col < DigitWidth; ++col)
                if (DigitFont[d - '0'][row][col] == 'X')
                    SetPixel(picture, x + col, DigitTop + row, color);
        x += DigitWidth + 1;
    }
}

QImage TChessBitmap::GetImage(int index, int cell) const
{
    if (cell == CellSize)
        return GetImage(index);
    return PaintedImage(index, cell);
}

QImage TChessBitmap::PaintedImage(int index, int cell) const
{
    QImage picture(cell, cell, QImage::Format_RGB32);
    picture.fill(ColorToRgb(BackColor));
    if (index < 0 || index > 23)
        return picture;
    const int base = index % 12;
    // Lines as thick as at 21 pixels, scaled, and on whole pixels so that they stay sharp.
    const int lineWidth = std::max(1, (cell + CellSize / 2) / CellSize);
    // Rounds down when the spare pixels are odd, so the line can lie half a pixel off the cell's
    // middle. Neighbouring cells of one size still join, since they all round alike.
    const int centre = (cell - lineWidth) / 2;
    QPainter painter(&picture);
    if (base <= 9) {
        // Kinds 0 and 1 have all four arms, 2 to 5 lack one (an edge of the board) and 6 to 9 lack
        // two (a corner).
        const QColor line(ColorToRgb(LineColor));
        // Which of the four arms leave the centre: right, down, left, up.
        const bool right = base != 2 && base != 6 && base != 7;
        const bool down = base != 3 && base != 6 && base != 8;
        const bool left = base != 4 && base != 8 && base != 9;
        const bool up = base != 5 && base != 7 && base != 9;
        // A bar without an arm still covers the centre square, so corners close. At cell 42 the
        // line is 2 wide and centre is 20: without a right arm the bar covers columns 0 to 21.
        const int from = left ? 0 : centre;
        const int to = right ? cell : centre + lineWidth;
        painter.fillRect(from, centre, to - from, lineWidth, line);
        const int top = up ? 0 : centre;
        const int bottom = down ? cell : centre + lineWidth;
        painter.fillRect(centre, top, lineWidth, bottom - top, line);
        if (base == 1) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(line);
            const qreal radius = cell * 0.12;
            // Centred on the lines, not the cell: at cell 22 they cross at 10.5, while the cell's
            // middle is 11.
            painter.drawEllipse(QPointF(centre + lineWidth / 2.0, centre + lineWidth / 2.0), radius, radius);
        }
    } else {
        const bool black = base == 10;
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF middle(cell / 2.0, cell / 2.0);
        // Leaves room for the style 0 outline, half of which falls outside the radius: at cell 42
        // that is 19.74 + 1, within the 21 available.
        const qreal radius = cell * 0.47;
        if (StoneStyle == 1) {
            // Lit from the upper left, as the decoded pictures are.
            QRadialGradient light(middle - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
            light.setColorAt(0, black ? QColor(110, 110, 110) : QColor(255, 255, 255));
            light.setColorAt(0.5, black ? QColor(30, 30, 30) : QColor(236, 236, 236));
            light.setColorAt(1, black ? QColor(0, 0, 0) : QColor(170, 170, 170));
            painter.setPen(Qt::NoPen);
            painter.setBrush(light);
        } else {
            painter.setPen(QPen(QColor(0, 0, 0), std::max(1.0, cell / 21.0)));
            painter.setBrush(black ? QColor(0, 0, 0) : QColor(255, 255, 255));
        }
        painter.drawEllipse(middle, radius, radius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (index >= 12) {
        // The 7-pixel frame of the point under the mouse, scaled.
        const int side = std::max(3, (7 * cell + CellSize / 2) / CellSize);
        // At cell 42 the side is 14 and starts at 14, the same middle third as at 21 pixels.
        const int at = (cell - side) / 2;
        const QColor frame(index % 12 == 10 ? FrameLight : FrameDark);
        painter.fillRect(at, at, side, lineWidth, frame);
        painter.fillRect(at, at + side - lineWidth, side, lineWidth, frame);
        painter.fillRect(at, at, lineWidth, side, frame);
        painter.fillRect(at + side - lineWidth, at, lineWidth, side, frame);
    } else if (ShowNumbers && NumberToDraw > 0 && (index == 10 || index == 11)) {
        DrawNumberText(painter, cell, NumberToDraw, index == 10 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return picture;
}

void TChessBitmap::DrawNumberText(QPainter& painter, int cell, int number, QRgb color)
{
    const QString text = QString::number(number);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    // Three digits fit inside the stone: the text is narrowed until it does.
    font.setPixelSize(std::max(6, cell * 9 / 21));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int room = cell * 15 / 21;
    // The width is measured unstretched. At cell 42 the room is 30, so a text 40 wide is stretched
    // to 75 percent; the floor of 50 means a very long number can still exceed the room.
    if (metrics.horizontalAdvance(text) > room)
        font.setStretch(std::max(50, 100 * room / std::max(1, metrics.horizontalAdvance(text))));
    // Set again because the painter keeps its own copy of the font, which lacks the stretch.
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(color));
    painter.drawText(QRect(0, 0, cell, cell), Qt::AlignCenter, text);
}
