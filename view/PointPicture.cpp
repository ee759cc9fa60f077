#include "view/PointPicture.h"

#include "rules/GoManager.h"

std::uint8_t PointKind(int column, int row)
{
    constexpr int last = TGoManager::BoardSize - 1;
    if (!TGoManager::OnBoard(column, row))
        return 0;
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
    return (column - 3) % 6 == 0 && (row - 3) % 6 == 0 ? 1 : 0;
}

int PointImage(std::uint8_t value, int column, int row)
{
    if (!TGoManager::OnBoard(column, row))
        return 0;
    return value != TGoManager::Empty ? value + 9 : PointKind(column, row);
}
