#pragma once

#include "play/BoardMarkup.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

// Draws a node's markup into the board picture. The marks of a point are drawn into its cell
// right after the point's picture, so a point drawn again alone (the hover frame, a blink, a new
// stone) gets them back; the lines and arrows are drawn clipped to the cell for the same reason.
namespace MarkupPainter {

// The colour marks take on a point: light on a black stone, dark on a white one or an empty
// point (stone is 0, 1 black or 2 white).
QRgb MarkColour(int stone);

// Draws the marks markup holds for point (column, row) into cell of picture, a point holding
// stone (0 empty, 1 black, 2 white) on a board of colour back.
void DrawPointMarks(QImage& picture, const QRect& cell, int column, int row, int stone, const TBoardMarkup& markup,
                    QRgb back);

// Draws the lines and arrows of markup that cross cell, clipped to it; the cell of point (0, 0)
// has its top-left corner at origin and every cell is cellSize pixels.
void DrawLines(QImage& picture, const QRect& cell, QPoint origin, int cellSize, const TBoardMarkup& markup);

// The markup has a line or an arrow that passes through cell.
bool LinesCross(const QRect& cell, QPoint origin, int cellSize, const TBoardMarkup& markup);

}  // namespace MarkupPainter
