// The position search over generated libraries of 100,000 and 600,000 games, each search as a
// fresh process makes it (the catalogue read and the pre-filter built from the move file first)
// and as the window repeats it (the pre-filter kept), and beside them the limit: every move of
// every game replayed on every core.
//
// The games are made from the real games in tests/fixtures/search: the opening of one game (its
// first 10 to 60 moves, under one of the 8 symmetries) followed by the rest of another game under
// another symmetry, replayed with the engine's rules so that only legal moves are kept. The
// libraries are written once into $TMPDIR/tarvel-search-bench/ and kept there, so that later runs
// (and `tarvel-tool lib search` timed by hand, see docs/benchmarks.md) find them in the page cache.

#include "library/DbfTable.h"
#include "library/LibraryStore.h"
#include "library/MoveFile.h"
#include "library/MoveReader.h"
#include "library/PositionSearch.h"
#include "library/SearchBoard.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <random>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The cores this process may run on (all of them, or those taskset gives it).
unsigned ThreadsOfThisProcess()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<TGoInOut> RealGames()
{
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(std::string(TARVEL_FIXTURES) + "/search"))
        if (f.path().extension() != ".md")
            files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    std::vector<TGoInOut> games;
    for (const std::string& f : files) {
        games.emplace_back();
        games.back().LoadSgfFile(f);
    }
    return games;
}

int Moved(int symmetry, int column, int row)
{
    return TBoardSymmetry::Map(symmetry, column * PatternBoardSize + row);
}

// Game number of a generated library: an opening of one real game, the rest of another.
void MakeGame(std::mt19937& random, const std::vector<TGoInOut>& real, TGoInOut& game)
{
    const TGoInOut& a = real[random() % real.size()];
    const TGoInOut& b = real[random() % real.size()];
    const int sa = static_cast<int>(random() % 8);
    const int sb = static_cast<int>(random() % 8);
    const int opening = 10 + static_cast<int>(random() % 51);
    game.Assign(a);
    game.LibraryStart = -1;
    game.LibraryFile.clear();
    game.MoveCount = 0;
    TGoManager manager;
    manager.Reset();
    for (int i = 0; i < std::max(a.MoveCount, b.MoveCount); ++i) {
        const TGoInOut& from = i < opening ? a : b;
        if (i >= from.MoveCount)
            continue;
        const int p = Moved(i < opening ? sa : sb, from.Moves[2 * i], from.Moves[2 * i + 1]);
        const auto colour = static_cast<std::uint8_t>(manager.SideToMove);
        if (manager.Play(p / PatternBoardSize, p % PatternBoardSize) == MoveLegal)
            game.AddMove(static_cast<std::uint8_t>(p / PatternBoardSize),
                         static_cast<std::uint8_t>(p % PatternBoardSize), colour);
    }
}

struct TBenchLibrary {
    std::string Name;
    TPositionPattern Corner;
    TPositionPattern Middle;
    TPositionPattern Nothing;
};

// The library of `games` games, made unless a complete one is already there.
const TBenchLibrary& Library(int games)
{
    static std::map<int, TBenchLibrary> made;
    if (auto at = made.find(games); at != made.end())
        return at->second;
    const fs::path folder = fs::temp_directory_path() / "tarvel-search-bench";
    fs::create_directories(folder);
    TBenchLibrary lib;
    lib.Name = (folder / ("games-" + std::to_string(games) + ".dbf")).string();
    const std::vector<TGoInOut> real = RealGames();
    TTarvelDbf store;
    const bool complete = store.OpenLibrary(lib.Name) != nullptr && store.Table.RecordCount() == games;
    store.CloseLibrary();
    if (!complete) {
        store.Table.OnConfirmOverwrite = [](const std::string&) { return true; };
        if (store.CreateLibrary(lib.Name) == nullptr)
            throw std::runtime_error("cannot create " + lib.Name);
        std::mt19937 random(static_cast<unsigned>(games));
        TGoInOut game;
        for (int i = 0; i < games; ++i) {
            MakeGame(random, real, game);
            store.AddGame(game);
        }
        store.CloseLibrary();
    }

    TGoManager manager;
    // The opening of a real game in the top right corner, after 8 moves.
    manager.Rebuild(real[5], 8);
    lib.Corner.Board = manager.Board;
    lib.Corner.Region = TPatternRegion::TopRight();
    // The whole board of a real game at move 120.
    manager.Rebuild(real[9], 120);
    lib.Middle.Board = manager.Board;
    // A black wall along the first line of a corner with a white stone inside: never played.
    lib.Nothing.Region = TPatternRegion::TopLeft();
    for (int c = 0; c < 9; ++c)
        lib.Nothing.Board[static_cast<std::size_t>(c * PatternBoardSize)] = TGoManager::Black;
    lib.Nothing.Board[4 * PatternBoardSize + 1] = TGoManager::White;
    return made.emplace(games, lib).first->second;
}

const TPositionPattern& PatternOf(const TBenchLibrary& lib, int which)
{
    return which == 0 ? lib.Corner : which == 1 ? lib.Middle : lib.Nothing;
}

// A search as a fresh `tarvel-tool lib search` runs it: open the table alone, then read the
// catalogue, build the pre-filter and search in one pass on every core.
void BM_SearchFresh(benchmark::State& state)
{
    const TBenchLibrary& lib = Library(static_cast<int>(state.range(0)));
    const TPositionPattern& pattern = PatternOf(lib, static_cast<int>(state.range(1)));
    std::size_t found = 0;
    for (auto _ : state) {
        TDbfTable table;
        table.TableName = lib.Name;
        table.Open();
        TPositionSearch search;
        found = search.Search(table, TTarvelDbf::ExistingMoveFileName(lib.Name), pattern).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["games_found"] = static_cast<double>(found);
    state.counters["threads"] = ThreadsOfThisProcess();
}

// The limit a fresh search is measured against: every move of every game read from the move
// file and replayed on every core, with no pre-filter and no pattern (moves black and white in
// turn, as a game without a MEMO holds them). The rows are read first, outside the time.
void BM_ReplayEveryMove(benchmark::State& state)
{
    const TBenchLibrary& lib = Library(static_cast<int>(state.range(0)));
    TTarvelDbf store;
    store.OpenLibrary(lib.Name);
    TPositionSearch catalogue;
    catalogue.ReadCatalogue(store);
    const std::vector<TSearchEntry>& entries = catalogue.Entries;
    std::int64_t moves = 0;
    for (auto _ : state) {
        TPosixFile moveFile;
        moveFile.OpenForReading(catalogue.MoveFileName);
        const std::int64_t size = moveFile.Size();
        std::atomic<std::size_t> next{0};
        std::atomic<std::int64_t> played{0};
        auto work = [&] {
            // The games of each take read with one read of their blocks, as the search reads them.
            TMoveReader reader(moveFile, size);
            std::vector<std::uint8_t> bytes;
            TSearchBoard board;
            std::int64_t mine = 0;
            for (std::size_t first; (first = next.fetch_add(64)) < entries.size();) {
                const std::size_t last = std::min(first + 64, entries.size());
                const std::int64_t from = (std::int64_t(entries[first].Start) - 1) * TMoveFile::BlockSize;
                const std::int64_t to = (std::int64_t(entries[last - 1].Start) - 1) * TMoveFile::BlockSize
                                        + 2 * std::int64_t(entries[last - 1].Count);
                reader.Prepare(from, to, to - from);
                for (std::size_t e = first; e < last; ++e) {
                    if (reader.Read(entries[e].Start, entries[e].Count, bytes) != TMoveFile::TRead::Read)
                        continue;
                    board.Reset();
                    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2)
                        if (bytes[k] < 19 && bytes[k + 1] < 19)
                            mine += board.Play(bytes[k] * 19 + bytes[k + 1], k % 4 == 0 ? 1 : 2) ? 1 : 0;
                }
            }
            played += mine;
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < ThreadsOfThisProcess(); ++t)
            pool.emplace_back(work);
        work();
        for (std::thread& t : pool)
            t.join();
        moves = played;
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["threads"] = ThreadsOfThisProcess();
}

// A search repeated in the window: the catalogue and the pre-filter kept from the first.
void BM_SearchAgain(benchmark::State& state)
{
    const TBenchLibrary& lib = Library(static_cast<int>(state.range(0)));
    const TPositionPattern& pattern = PatternOf(lib, static_cast<int>(state.range(1)));
    TTarvelDbf store;
    store.OpenLibrary(lib.Name);
    TPositionSearch search;
    search.ReadCatalogue(store);
    search.Run(lib.Nothing);
    std::size_t found = 0;
    for (auto _ : state) {
        found = search.Run(pattern).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["games_found"] = static_cast<double>(found);
}

void Games(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"games"})->Arg(100000)->Arg(600000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Games: 100,000 and 600,000; patterns: 0 the opening corner, 1 the middle game, 2 nothing.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"games", "pattern"});
    for (const int games : {100000, 600000})
        for (const int pattern : {0, 1, 2})
            b->Args({games, pattern});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_SearchFresh)->Apply(Sizes);
BENCHMARK(BM_SearchAgain)->Apply(Sizes);
BENCHMARK(BM_ReplayEveryMove)->Apply(Games);
