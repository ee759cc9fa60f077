#pragma once

#include "library/PositionPattern.h"
#include "record/GoInOut.h"

#include <cstdint>
#include <vector>

// A game as the position search replays it: the setup stones it starts from and its moves, each
// with the colour that played it. Plain data, refilled game after game by one worker.
struct TSearchGame {
    // The point of a pass, and of a move whose point is neither on the board nor a pass (the
    // engine refuses it).
    static constexpr std::int16_t Pass = -1;
    static constexpr std::int16_t OffBoard = -2;

    struct TMove {
        std::uint8_t Colour = 1;  // 1 black, 2 white
        std::int16_t Point = Pass;
    };

    std::vector<std::int16_t> SetupBlack;
    std::vector<std::int16_t> SetupWhite;
    std::vector<TMove> Moves;

    void Clear();

    // Fills the game from a record: its setup stones and its first MoveCount moves, each with the
    // colour the record gives it (explicit, else the other colour than the move before).
    void FromRecord(const TGoInOut& record);

    // The points each colour ever occupied, setup stones included, read from the moves without
    // replaying them: a stone of the region can only be where its colour was once placed.
    void Occupied(TPointSet& black, TPointSet& white) const;
};
