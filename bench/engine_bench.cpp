#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int GameLength = 250;

// A 250-move game of random legal moves, the same on every run.
TGoInOut RandomGame()
{
    TGoInOut record;
    TGoManager manager;
    manager.Reset();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> point(0, TGoManager::BoardSize - 1);
    while (record.MoveCount < GameLength) {
        const int r = point(random);
        const int c = point(random);
        const auto colour = static_cast<std::uint8_t>(manager.SideToMove);
        if (manager.Play(c, r) == MoveLegal)
            record.AddMove(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), colour);
    }
    return record;
}

// A whole rebuild as loading a record does it: reset, then replay every move.
void BM_Replay250(benchmark::State& state)
{
    const TGoInOut moves = RandomGame();
    TGoManager manager;
    for (auto _ : state) {
        manager.Reset();
        manager.Replay(moves, 0, GameLength);
        benchmark::DoNotOptimize(manager.Board.data());
    }
    if (manager.Played.empty())
        state.SkipWithError("the game did not replay");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = games");
}
BENCHMARK(BM_Replay250);

// A count at the end of that game: begin, mark three chains dead, count the area.
void BM_CountArea(benchmark::State& state)
{
    const TGoInOut moves = RandomGame();
    TGoManager manager;
    manager.Reset();
    manager.Replay(moves, 0, GameLength);
    for (auto _ : state) {
        manager.BeginCount();
        manager.MarkDead(moves.Moves[0], moves.Moves[1]);
        manager.MarkDead(moves.Moves[2], moves.Moves[3]);
        manager.MarkDead(moves.Moves[4], moves.Moves[5]);
        manager.CountArea();
        benchmark::DoNotOptimize(manager.WorkBoard.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = counts");
}
BENCHMARK(BM_CountArea);

}  // namespace
