/*
 * Chooses the picture index for a board point from its contents and position. A stone decides by
 * its colour; an empty point goes through corners, edges and star points in turn.
 */
#include "view/PointPicture.h"

#include "rules/GoManager.h"

namespace {

bool OnBoard(int column, int row, int size)
{
    return column >= 0 && column < size && row >= 0 && row < size;
}

}  // namespace

bool IsStarPoint(int column, int row, int size)
{
    if (!OnBoard(column, row, size) || size < 9)
        return false;
    if (size == TGoManager::BoardSize)
        return (column - 3) % 6 == 0 && (row - 3) % 6 == 0;
    // For size 13 near is 3 and far is 9, and the centre, 6, is added because the size is odd.
    const int near = size < 12 ? 2 : 3;
    const int far = size - 1 - near;
    const auto corner = [&](int k) { return k == near || k == far; };
    if (corner(column) && corner(row))
        return true;
    return size % 2 != 0 && column == size / 2 && row == size / 2;
}

std::uint8_t PointKind(int column, int row, int size)
{
    const int last = size - 1;
    if (!OnBoard(column, row, size))
        return 0;
    // Corners go first, since a corner would also pass the edge tests below.
    if (column == 0 && row == 0)
        return 9;
    if (column == 0 && row == last)
        return 8;
    if (column == last && row == 0)
        return 7;
    if (column == last && row == last)
        return 6;
    if (row == 0)
        return 5;
    if (column == 0)
        return 4;
    if (row == last)
        return 3;
    if (column == last)
        return 2;
    return IsStarPoint(column, row, size) ? 1 : 0;
}

int PointImage(std::uint8_t value, int column, int row, int size)
{
    if (!OnBoard(column, row, size))
        return 0;
    return value != TGoManager::Empty ? value + 9 : PointKind(column, row, size);
}
