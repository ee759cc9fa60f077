#pragma once

#include <cstdint>

// The picture of an empty point of a board of size points a side: 0 a crossing, 1 a star point,
// 2 the right edge, 3 the bottom edge, 4 the left edge, 5 the top edge, 6..9 the corners (bottom
// right, top right, bottom left, top left); 0 off the board.
//
// The star points are where the fixed handicap stones go: the nine of 19x19; on the boards from
// 9 to 18 the four corner points (on the third line below 12, on the fourth from 12) and the centre
// of an odd board; none below 9.
std::uint8_t PointKind(int column, int row, int size);

// True when the point is a star point of a board of size points a side.
bool IsStarPoint(int column, int row, int size);

// The picture index of a point that holds value (empty, black or white): the stone's colour + 9,
// or the point's kind when it is empty; 0 off the board.
int PointImage(std::uint8_t value, int column, int row, int size);
