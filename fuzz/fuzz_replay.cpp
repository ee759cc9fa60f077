// Replays arbitrary move bytes, takes moves back and counts the result. The first byte gives the
// number of dead marks (low three bits) and the board size (the high five: 1 to 15 for 5x5 to
// 19x19, the rest 19x19), the next two bytes per mark their points (as signed bytes, so points
// off the board occur), the rest is the move image, odd lengths included.
#include "play/Game.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t marks = data[0] & 7u;
    const std::size_t markBytes = 1 + 2 * marks;
    if (size < markBytes)
        return 0;
    const std::vector<std::uint8_t> moves(data + markBytes, data + size);
    const int moveCount = static_cast<int>(moves.size() / 2);

    const unsigned sizeBits = data[0] >> 3;
    const int boardSize = sizeBits >= 1 && sizeBits <= 15 ? 4 + static_cast<int>(sizeBits) : 19;

    TGame game;
    game.NewGame(boardSize);
    const TGoInOut& record = game.Record;
    TGoManager& manager = game.Rules;
    TGoInOut source;
    source.SetMoveBytes(moves, moves.size());
    source.MoveCount = moveCount;
    source.BoardSize = boardSize;
    // Asking for two moves past the end plays what the image holds there: the record's image is
    // never shorter than its classic room, so a short game is followed by (0, 0) bytes.
    const int to = moveCount + 2;
    const int held = std::min(to, static_cast<int>(source.Moves.size() / 2));
    game.JumpTo(source, to);
    Check(manager.RejectedCols.size() == manager.RejectedRows.size());
    Check(record.MoveCount + static_cast<int>(manager.RejectedCols.size()) == held);

    // Take back half of the game, on the record's own bytes.
    const int target = record.MoveCount / 2;
    Check(game.TakeBack(record.MoveCount - target));
    Check(record.MoveCount == target && manager.RejectedCols.empty());
    for (int c = 0; c < TGoManager::BoardSize; ++c)
        for (int r = 0; r < TGoManager::BoardSize; ++r) {
            const std::uint8_t v = manager.Board[static_cast<std::size_t>(TGoManager::Index(c, r))];
            Check(manager.OnBoard(c, r) ? v <= TGoManager::White : v == TGoManager::Empty);
        }

    manager.BeginCount();
    for (std::size_t i = 0; i < marks; ++i)
        manager.MarkDead(static_cast<std::int8_t>(data[1 + 2 * i]), static_cast<std::int8_t>(data[2 + 2 * i]));
    if (marks % 2 == 1)
        manager.UndoMarkDead();
    manager.CountArea();
    for (int c = 0; c < TGoManager::BoardSize; ++c)
        for (int r = 0; r < TGoManager::BoardSize; ++r) {
            const std::uint8_t v = manager.WorkBoard[static_cast<std::size_t>(TGoManager::Index(c, r))];
            Check(manager.OnBoard(c, r) ? v >= TGoManager::BlackArea && v <= TGoManager::Undecided
                                        : v == TGoManager::Empty);
        }
    const TCountTally tally = manager.Tally();
    Check(tally.Black + tally.White + tally.Undecided == boardSize * boardSize);
    return 0;
}
