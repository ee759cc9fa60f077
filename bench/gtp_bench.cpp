#include "gtp/GtpPosition.h"
#include "record/GoInOut.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// The engine position of a library row of N moves without colours of their own (as the design's
// move file stores them): the time per move stays flat as N grows.
void BM_GtpPositionColourless(benchmark::State& state)
{
    TGoInOut record;
    const auto moves = static_cast<int>(state.range(0));
    for (int i = 0; i < moves; ++i)
        record.AddMove(static_cast<std::uint8_t>(i % 19), static_cast<std::uint8_t>(i / 19 % 19));
    for (auto _ : state)
        benchmark::DoNotOptimize(GtpPositionCommands(record, record.MoveCount).size());
    state.SetItemsProcessed(state.iterations() * moves);
}
BENCHMARK(BM_GtpPositionColourless)->Arg(100000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

}  // namespace
