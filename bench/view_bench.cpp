#include "view/BoardView.h"
#include "view/Tones.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// About half the board covered, on rows 0, 2, 4, ... so that nothing is captured.
void FillBoard(TGoPlay& board)
{
    for (int i = 0; i < 190; ++i)
        board.PlayAt(i % 19, 2 * (i / 19));
}

void FullRedraw(benchmark::State& state)
{
    TGame game;
    TGoPlay board(game);
    FillBoard(board);
    for (auto _ : state)
        board.FullRedraw();
}
BENCHMARK(FullRedraw);

// The same with the background, titles, caption and names repainted, as after a load.
void FullRepaint(benchmark::State& state)
{
    TGame game;
    TGoPlay board(game);
    board.Game.Record.PlayerBlack = "\xCD\xF5\xD0\xA1\xC3\xF7";
    board.Game.Record.PlayerWhite = "White";
    FillBoard(board);
    for (auto _ : state)
        board.FullRepaint();
}
BENCHMARK(FullRepaint);

// Black's move at (3, 1) captures three white stones on the top edge.
void PlayAtWithCapture(benchmark::State& state)
{
    TGame game;
    TGoPlay board(game);
    const int setUp[][2] = {{0, 0}, {1, 0}, {4, 0}, {2, 0}, {1, 1}, {3, 0}, {2, 1}, {10, 10}};
    for (const auto& m : setUp)
        board.PlayAt(m[0], m[1]);
    const TGoManager before = board.Game.Rules;
    const int moves = board.Game.Record.MoveCount;
    for (auto _ : state) {
        state.PauseTiming();
        board.Game.Rules = before;
        board.Game.Record.MoveCount = moves;
        state.ResumeTiming();
        if (!board.PlayAt(3, 1) || board.Game.Rules.CapturedCount != 3)
            state.SkipWithError("the capture did not happen");
    }
}
BENCHMARK(PlayAtWithCapture);

}  // namespace

// The board control needs a QApplication; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetToneSink(SilentTone);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
