#pragma once

#include "library/PositionPattern.h"

#include <cstdint>
#include <vector>

// A game as the position search replays it: the setup stones it starts from and its moves, each
// with the colour that played it. Plain data, refilled game after game by one worker.
struct TSearchGame {
    // The point of a pass.
    static constexpr std::int16_t Pass = -1;

    struct TMove {
        std::uint8_t Colour = 1;  // 1 black, 2 white
        std::int16_t Point = Pass;
    };

    std::vector<std::int16_t> SetupBlack;
    std::vector<std::int16_t> SetupWhite;
    std::vector<TMove> Moves;

    void Clear();

    // Fills the game from a library row's move bytes as the move file holds them (each byte the
    // column or row plus 1; a point off the board is a pass).
    void ReadLibraryBytes(const std::uint8_t* bytes, int moveCount);

    // The points each colour ever occupied, setup stones included, read from the moves without
    // replaying them: a stone of the region can only be where its colour was once placed.
    void Occupied(TPointSet& black, TPointSet& white) const;
};
