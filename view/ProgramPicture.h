#pragma once

#include <QImage>

class QPainter;

// The program's picture: the corner of a board with two black stones and a white one. The about
// dialog shows it at 64 x 64 and the desktop icons are drawn from it at every size, so the
// drawing is in a 64-unit square that the painter's transform scales.
namespace ProgramPicture {

inline constexpr int DesignSize = 64;

// Paints the picture into the square (0, 0)-(64, 64) of the painter's coordinates. Lines keep
// (nearly) a device pixel of width, so the small icons still show the grid.
void Paint(QPainter& painter);

// The picture at size x size pixels.
QImage Image(int size = DesignSize);

}  // namespace ProgramPicture
