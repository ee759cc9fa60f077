/*
 * Paints a node's marks, lines and arrows into the board image one cell at a time, so that a cell
 * can be redrawn alone. DrawPointMarks goes over the marks of its point in passes, from dimming
 * through tint to shapes and text, with colours picked to stand out from the stone below.
 * DrawLines asks LinesCross first, then draws the lines at full length and lets the clip keep this
 * cell's share. Neighbouring cells thus join up, provided they are given the same origin and cell
 * size.
 */
#include "view/MarkupPainter.h"

#include "ui/WidgetText.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb DarkMark = qRgb(0, 0, 0);
constexpr QRgb LightMark = qRgb(255, 255, 255);
// The letters of the variations stand apart from the record's own labels.
constexpr QRgb VariationOnEmpty = qRgb(0, 0, 200);
constexpr QRgb VariationOnBlack = qRgb(150, 200, 255);
// A selected point is tinted blue, a line or an arrow is drawn in a dark red that shows on both
// stones and on the board.
constexpr QRgb SelectedTint = qRgb(40, 90, 255);
constexpr QRgb LineColour = qRgb(180, 0, 0);

// Goes through QRectF because QRect::center() rounds to a whole pixel: a cell 24 wide from 0 gives
// 12.0 here, not 11.
QPointF Centre(const QRect& cell)
{
    return QRectF(cell).center();
}

// A twelfth of the cell, 2 pixels at 24; below 18 the floor of 1.5 takes over and keeps thin marks
// visible.
qreal PenWidth(int cellSize)
{
    return std::max(1.5, cellSize / 12.0);
}

// Moves each colour channel two thirds of the way to the target: 0 towards 240 gives 160. qRgb
// makes the result opaque.
void Fade(QImage& picture, const QRect& cell, QRgb towards)
{
    // Keeps the raw pixel writes inside the image when the cell hangs over its edge.
    const QRect inside = cell.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Reading the row as QRgb needs a picture format of 32 bits a pixel.
        auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            pixels[x] = qRgb((qRed(pixels[x]) + 2 * qRed(towards)) / 3, (qGreen(pixels[x]) + 2 * qGreen(towards)) / 3,
                             (qBlue(pixels[x]) + 2 * qBlue(towards)) / 3);
    }
}

QFont LabelFont(const QString& text, int cellSize)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setBold(true);
    // As large as fits the cell: one or two letters at two thirds of it, a longer label smaller.
    for (int pixels = std::max(6, cellSize * 2 / 3); pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= cellSize - 2)
            return font;
    }
    // The last resort is taken without measuring, so a long label may still be wider than its
    // cell; the clip set in DrawPointMarks then cuts it.
    font.setPixelSize(6);
    return font;
}

void DrawLabel(QPainter& painter, const QRect& cell, const QString& text, int stone, QRgb back, QRgb colour)
{
    const QFont font = LabelFont(text, cell.width());
    painter.setFont(font);
    // On a stone there are no grid lines behind the text, so it is drawn straight onto the stone.
    if (stone == 0) {
        // The grid lines would cross the letters: the board shows through behind them.
        const QFontMetrics metrics(font);
        // One pixel to spare on either side of the text, but never beyond the cell.
        const int width = std::min(cell.width(), metrics.horizontalAdvance(text) + 2);
        const int height = std::min(cell.height(), metrics.height());
        painter.fillRect(QRect(0, 0, width, height).translated(cell.center() - QPoint(width / 2, height / 2)),
                         QColor(back));
    }
    painter.setPen(QColor(colour));
    painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void DrawShape(QPainter& painter, const QRect& cell, TMarkShape shape, QRgb colour)
{
    const qreal size = cell.width();
    const QPointF centre = Centre(cell);
    const qreal half = size * 0.27;
    QPen pen{QColor(colour)};
    pen.setWidthF(PenWidth(cell.width()));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (shape) {
    case TMarkShape::Triangle: {
        // The corners lie on a circle of radius r, with 0.866 and 0.5 as the sine and cosine of 60
        // degrees, so the triangle is equilateral and balanced on the cell's centre.
        const qreal r = size * 0.32;
        const QPolygonF triangle{{centre.x(), centre.y() - r},
                                 {centre.x() + r * 0.866, centre.y() + r * 0.5},
                                 {centre.x() - r * 0.866, centre.y() + r * 0.5}};
        painter.drawPolygon(triangle);
        break;
    }
    case TMarkShape::Square:
        painter.drawRect(QRectF(centre.x() - half * 0.85, centre.y() - half * 0.85, 1.7 * half, 1.7 * half));
        break;
    case TMarkShape::Circle:
        painter.drawEllipse(centre, half, half);
        break;
    case TMarkShape::Cross:
        painter.drawLine(QPointF(centre.x() - half * 0.8, centre.y() - half * 0.8),
                         QPointF(centre.x() + half * 0.8, centre.y() + half * 0.8));
        painter.drawLine(QPointF(centre.x() - half * 0.8, centre.y() + half * 0.8),
                         QPointF(centre.x() + half * 0.8, centre.y() - half * 0.8));
        break;
    // A shape without a case here leaves the cell as it is.
    default:
        break;
    }
}

// Dividing by 2.0 keeps the half pixel of odd cells: origin 10, cell 25 and column 3 give 10 + 75
// + 12.5 = 97.5.
QPointF PointCentre(int column, int row, QPoint origin, int cellSize)
{
    return QPointF(origin.x() + column * cellSize + cellSize / 2.0, origin.y() + row * cellSize + cellSize / 2.0);
}

}  // namespace

namespace MarkupPainter {

QRgb MarkColour(int stone)
{
    return stone == 1 ? LightMark : DarkMark;
}

void DrawPointMarks(QImage& picture, const QRect& cell, int column, int row, int stone, const TBoardMarkup& markup,
                    QRgb back)
{
    if (markup.Marks.empty())
        return;
    const auto here = [&](const TPointMark& mark) { return mark.Col == column && mark.Row == row; };
    // Leaves before a painter is opened when the point has no mark of its own.
    if (std::none_of(markup.Marks.begin(), markup.Marks.end(), here))
        return;
    // The tints first, then the shapes and texts over them.
    for (const TPointMark& mark : markup.Marks) {
        if (!here(mark))
            continue;
        // Fade writes to the pixels directly, so it is done before a painter is active on the same
        // image. A point dimmed twice fades twice.
        if (mark.Shape == TMarkShape::Dimmed)
            Fade(picture, cell, back);
    }
    QPainter painter(&picture);
    painter.setClipRect(cell);
    for (const TPointMark& mark : markup.Marks) {
        // The tint is about 43 percent opaque (110 of 255), so stone and grid stay visible; it has
        // its own pass so that it cannot cover a label listed earlier.
        if (here(mark) && mark.Shape == TMarkShape::Selected) {
            QColor tint(SelectedTint);
            tint.setAlpha(110);
            painter.fillRect(cell, tint);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TPointMark& mark : markup.Marks) {
        if (!here(mark))
            continue;
        switch (mark.Shape) {
        case TMarkShape::Label:
            DrawLabel(painter, cell, Shown(mark.Text), stone, back, MarkColour(stone));
            break;
        case TMarkShape::Variation:
            DrawLabel(painter, cell, Shown(mark.Text), stone, back,
                      stone == 1   ? VariationOnBlack
                      : stone == 2 ? DarkMark
                                   : VariationOnEmpty);
            break;
        // Both were dealt with in the passes above.
        case TMarkShape::Selected:
        case TMarkShape::Dimmed:
            break;
        default:
            DrawShape(painter, cell, mark.Shape, MarkColour(stone));
            break;
        }
    }
}

bool LinesCross(const QRect& cell, QPoint origin, int cellSize, const TBoardMarkup& markup)
{
    // Allows for the pen and for an arrow head, whose sides stand out about 0.2 of a cell from the
    // shaft. At cell size 24 the reach is 2 + 9.6 = 11.6 pixels.
    const qreal reach = PenWidth(cellSize) + cellSize * 0.4;
    for (const TMarkLine& line : markup.Lines) {
        const QPointF from = PointCentre(line.FromCol, line.FromRow, origin, cellSize);
        const QPointF to = PointCentre(line.ToCol, line.ToRow, origin, cellSize);
        // Normalized because a line may run left or up, which gives a negative size. The widening
        // also gives a level or upright line some area, without which intersects would be false.
        // As this tests the bounding box, a slanting line can count as crossing cells it misses;
        // clipping leaves those unchanged.
        const QRectF box = QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach);
        if (box.intersects(QRectF(cell)))
            return true;
    }
    return false;
}

void DrawLines(QImage& picture, const QRect& cell, QPoint origin, int cellSize, const TBoardMarkup& markup)
{
    if (markup.Lines.empty() || !LinesCross(cell, origin, cellSize, markup))
        return;
    QPainter painter(&picture);
    painter.setClipRect(cell);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor(LineColour)};
    pen.setWidthF(PenWidth(cellSize));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The brush fills the arrow heads; plain lines do not use it.
    painter.setBrush(QColor(LineColour));
    for (const TMarkLine& line : markup.Lines) {
        const QPointF from = PointCentre(line.FromCol, line.FromRow, origin, cellSize);
        const QPointF to = PointCentre(line.ToCol, line.ToRow, origin, cellSize);
        if (!line.Arrow) {
            painter.drawLine(from, to);
            continue;
        }
        // The head ends at the centre of the point it shows, the shaft stops where the head starts.
        const QLineF shaft(from, to);
        const qreal length = shaft.length();
        // An arrow from a point to itself has no direction, and the division below would be by
        // zero.
        if (length <= 0)
            continue;
        const qreal head = std::min(length, cellSize * 0.45);
        const QPointF unit = (to - from) / length;
        const QPointF normal(-unit.y(), unit.x());
        // The middle of the head's back edge. At cell size 40 the head is 18 pixels long and
        // spreads 8.1 to each side of this point.
        const QPointF base = to - unit * head;
        painter.drawLine(from, base);
        painter.drawPolygon(QPolygonF{to, base + normal * head * 0.45, base - normal * head * 0.45});
    }
}

}  // namespace MarkupPainter
