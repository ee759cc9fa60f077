#include "library/SearchGame.h"

void TSearchGame::Clear()
{
    SetupBlack.clear();
    SetupWhite.clear();
    Moves.clear();
}

void TSearchGame::ReadLibraryBytes(const std::uint8_t* bytes, int moveCount)
{
    Clear();
    std::uint8_t colour = 1;
    for (int i = 0; i < moveCount; ++i) {
        const int c = static_cast<std::uint8_t>(bytes[2 * i] - 1);
        const int r = static_cast<std::uint8_t>(bytes[2 * i + 1] - 1);
        const bool onBoard = c < PatternBoardSize && r < PatternBoardSize;
        Moves.push_back({colour, onBoard ? static_cast<std::int16_t>(c * PatternBoardSize + r) : Pass});
        colour = static_cast<std::uint8_t>(3 - colour);
    }
}

void TSearchGame::Occupied(TPointSet& black, TPointSet& white) const
{
    black = {};
    white = {};
    for (const std::int16_t p : SetupBlack)
        black.Add(p);
    for (const std::int16_t p : SetupWhite)
        white.Add(p);
    for (const TMove& m : Moves) {
        if (m.Point == Pass)
            continue;
        (m.Colour == 1 ? black : white).Add(m.Point);
    }
}
