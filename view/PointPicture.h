#pragma once

#include <cstdint>

// The picture of an empty point: 0 a crossing, 1 a star point, 2 the right edge, 3 the bottom
// edge, 4 the left edge, 5 the top edge, 6..9 the corners (bottom right, top right, bottom left,
// top left).
std::uint8_t PointKind(int column, int row);

// The picture index of a point that holds value (empty, black or white): the stone's colour + 9,
// or the point's kind when it is empty; 0 off the board.
int PointImage(std::uint8_t value, int column, int row);
