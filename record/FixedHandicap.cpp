#include "record/FixedHandicap.h"

#include <algorithm>

std::vector<TRecordPoint> FixedHandicapPoints(int stones, int boardSize)
{
    if (boardSize < 7 || boardSize > TGoInOut::MaxBoardSize || stones < 2)
        return {};
    const bool oddBoard = boardSize % 2 != 0 && boardSize >= 9;
    if (stones > (oddBoard ? 9 : 4))
        return {};
    const int near = boardSize < 12 ? 2 : 3;
    const int far = boardSize - 1 - near;
    const int middle = boardSize / 2;
    // Which of the nine points (columns near, middle, far; rows likewise) each count takes: the
    // corners two by two, the centre for an odd count, the side points in pairs.
    std::vector<std::pair<int, int>> taken = {{far, near}, {near, far}};
    if (stones >= 3)
        taken.emplace_back(near, near);
    if (stones >= 4)
        taken.emplace_back(far, far);
    if (stones >= 5 && stones % 2 != 0)
        taken.emplace_back(middle, middle);
    if (stones >= 6) {
        taken.emplace_back(near, middle);
        taken.emplace_back(far, middle);
    }
    if (stones >= 8) {
        taken.emplace_back(middle, near);
        taken.emplace_back(middle, far);
    }
    std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    std::vector<TRecordPoint> points;
    for (const auto& [column, row] : taken)
        points.push_back({static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
    return points;
}
