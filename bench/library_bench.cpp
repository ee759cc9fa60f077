// Game library throughput: importing a folder of SGF files, walking a large library with a filter,
// reading one game by its row number, and the duplicate check of an import over games it decides
// by their keys, each on real files in a temporary folder.

#include "bench/BenchSupport.h"
#include "library/LibraryStore.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ImportFiles = 20000;
constexpr int MovesPerGame = 250;
constexpr int LibraryRows = 100000;
constexpr int MatchEvery = 100;  // one row in a hundred carries the filtered text

// 20,000 SGF files of 250 moves, written once per process.
struct SgfCorpus {
    SgfCorpus()
    {
        std::mt19937 random(2024);
        for (int i = 0; i < ImportFiles; ++i) {
            Files.push_back(Folder / ("game" + std::to_string(i) + ".sgf"));
            std::ofstream(Files.back(), std::ios::binary) << GeneratedGame(random, i, MovesPerGame).SgfText();
        }
    }
    TempFolder Folder{"tarvel-library-bench"};
    std::vector<std::string> Files;
};

SgfCorpus& TheSgfCorpus()
{
    static SgfCorpus corpus;
    return corpus;
}

// A closed library of 100,000 games; one row in a hundred was played at "Kisei-final".
struct BigLibrary {
    BigLibrary()
    {
        TTarvelDbf store;
        if (store.CreateLibrary(Name) == nullptr)
            throw std::runtime_error("cannot create the benchmark library");
        std::mt19937 random(7);
        const TGoInOut plain = GeneratedGame(random, 1, MovesPerGame);
        TGoInOut game;
        for (int i = 0; i < LibraryRows; ++i) {
            game.Assign(plain);
            game.GameName = "\xb5\xda" + std::to_string(i) + "\xbe\xd6";
            game.Place = i % MatchEvery == MatchEvery / 2 ? "Kisei-final" : "\xb1\xb1\xbe\xa9";
            game.LibraryStart = -1;
            game.LibraryFile.clear();
            store.AddGame(game);
        }
        store.CloseLibrary();
    }
    TempFolder Folder{"tarvel-library-bench"};
    std::string Name = Folder / "big.dbf";
};

BigLibrary& TheBigLibrary()
{
    static BigLibrary library;
    return library;
}

// A whole import into a new library, as `tarvel-tool lib import` does it: flushed to the disk at
// least once a second and at the end; range(0) 0 file after file through ImportFile, as before
// the pool, 1 on the pool of workers (ImportFiles).
void ImportInto(const std::string& name, const std::vector<std::string>& files, bool pool, benchmark::State& state)
{
    TTarvelDbf store;
    store.Table.OnConfirmOverwrite = [](const std::string&) { return true; };
    if (store.CreateLibrary(name) == nullptr)
        state.SkipWithError("cannot create the library");
    store.SkipDuplicates = true;
    if (pool) {
        store.ImportFiles(files, [&](std::size_t, const std::exception_ptr& failure) {
            if (failure)
                std::rethrow_exception(failure);
            store.FlushWhenDue();
            return true;
        });
    } else {
        for (const std::string& file : files) {
            store.ImportFile(file);
            store.FlushWhenDue();
        }
    }
    store.CloseLibrary();  // flushed to the disk, as before the tool reports the import
}

void BM_ImportSgfFiles(benchmark::State& state)
{
    SgfCorpus& corpus = TheSgfCorpus();
    for (auto _ : state)
        ImportInto(corpus.Folder / "import.dbf", corpus.Files, state.range(0) != 0, state);
    state.SetItemsProcessed(state.iterations() * ImportFiles);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ImportFiles, benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) != 0 ? "pool" : "file after file");
}
BENCHMARK(BM_ImportSgfFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit of the import of separate files, in the same run: each file opened, read whole,
// passed over with memchr stopping at every ";" and closed, on one thread.
void BM_ReadSgfFilesMemchr(benchmark::State& state)
{
    SgfCorpus& corpus = TheSgfCorpus();
    std::int64_t nodes = 0;
    for (auto _ : state) {
        for (const std::string& file : corpus.Files) {
            const std::string bytes = ReadRecordFile(file);
            for (const char* at = bytes.data();
                 (at = static_cast<const char*>(
                      std::memchr(at, ';', static_cast<std::size_t>(bytes.data() + bytes.size() - at))))
                 != nullptr;
                 ++at)
                ++nodes;
        }
    }
    benchmark::DoNotOptimize(nodes);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ImportFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSgfFilesMemchr)->Unit(benchmark::kMillisecond)->UseRealTime();

// One collection file of 20,000 games (about 33 MB), written once per process.
constexpr int CollectionGames = 20000;

struct SgfCollection {
    SgfCollection()
    {
        std::mt19937 random(2025);
        std::ofstream out(File, std::ios::binary);
        for (int i = 0; i < CollectionGames; ++i)
            out << GeneratedGame(random, i, MovesPerGame).SgfText();
        out.close();
        Bytes = static_cast<std::int64_t>(fs::file_size(File));
    }
    TempFolder Folder{"tarvel-collection-bench"};
    std::string File = Folder / "collection.sgf";
    std::int64_t Bytes = 0;
};

SgfCollection& TheSgfCollection()
{
    static SgfCollection collection;
    return collection;
}

// The import of the one collection file into a new library, as BM_ImportSgfFiles.
void BM_ImportCollection(benchmark::State& state)
{
    SgfCollection& collection = TheSgfCollection();
    for (auto _ : state)
        ImportInto(collection.Folder / "import.dbf", {collection.File}, state.range(0) != 0, state);
    state.SetBytesProcessed(state.iterations() * collection.Bytes);
    state.SetLabel(state.range(0) != 0 ? "pool" : "file after file");
}
BENCHMARK(BM_ImportCollection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its limits in the same run: the file read and every game read by the reader alone, and read and
// passed over with memchr stopping at every ";".
void BM_ReadCollection(benchmark::State& state)
{
    SgfCollection& collection = TheSgfCollection();
    const bool reader = state.range(0) != 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const std::string bytes = ReadRecordFile(collection.File);
        if (reader) {
            TSgfReader games(bytes, TSgfKeep::MainLine);
            TSgfGame game;
            while (games.Next(game))
                ++found;
        } else {
            for (const char* at = bytes.data();
                 (at = static_cast<const char*>(
                      std::memchr(at, ';', static_cast<std::size_t>(bytes.data() + bytes.size() - at))))
                 != nullptr;
                 ++at)
                ++found;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetBytesProcessed(state.iterations() * collection.Bytes);
    state.SetLabel(reader ? "the reader alone" : "memchr at every ;");
}
BENCHMARK(BM_ReadCollection)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// First / Next / EOF over every row with the filter in force (1% of the rows pass), reading a
// field of each shown row as the list command does.
void BM_FilteredWalk(benchmark::State& state)
{
    TTarvelDbf store;
    if (store.OpenLibrary(TheBigLibrary().Name) == nullptr) {
        state.SkipWithError("cannot open the library");
        return;
    }
    TDbfTable& table = store.Table;
    table.Filter = "Kisei-final";
    table.Filtered = true;
    const int place = table.FieldIndex("PLACE");
    std::int64_t shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            benchmark::DoNotOptimize(table.FieldText(place));
            ++shown;
        }
    }
    if (shown != LibraryRows / MatchEvery)
        state.SkipWithError("the filter showed the wrong rows");
    state.SetItemsProcessed(state.iterations() * LibraryRows);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * LibraryRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilteredWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid's way: the list of shown row numbers, built again after a change of the filter.
void BM_FilteredVisibleRows(benchmark::State& state)
{
    TTarvelDbf store;
    if (store.OpenLibrary(TheBigLibrary().Name) == nullptr) {
        state.SkipWithError("cannot open the library");
        return;
    }
    TDbfTable& table = store.Table;
    table.Filtered = true;
    int round = 0;
    for (auto _ : state) {
        // Alternating between two texts that match the same rows, so that each round rebuilds.
        table.Filter = round++ % 2 ? "Kisei-final" : "Kisei-fina";
        benchmark::DoNotOptimize(table.VisibleRecNos().size());
    }
    state.SetItemsProcessed(state.iterations() * LibraryRows);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * LibraryRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilteredVisibleRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// One game by its physical row number: go to the row, then ReadGame (texts and 250 moves).
void BM_ReadGameByRecNo(benchmark::State& state)
{
    TTarvelDbf store;
    if (store.OpenLibrary(TheBigLibrary().Name) == nullptr) {
        state.SkipWithError("cannot open the library");
        return;
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> row(1, LibraryRows);
    TGoInOut record;
    for (auto _ : state) {
        store.Table.SetRecNo(row(random));
        record.Clear();
        store.ReadGame(record);
        benchmark::DoNotOptimize(record.MoveCount);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadGameByRecNo)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Games added with the duplicate check on, into a new library: range(0) games, all without moves
// (range(1) 0) or all of the same four moves between other players (range(1) 1). Neither kind
// needs a row read back, so the time per game stays flat from 10,000 to 100,000 games.
void BM_ImportCheckedForDuplicates(benchmark::State& state)
{
    const int games = static_cast<int>(state.range(0));
    const bool moves = state.range(1) != 0;
    TempFolder folder{"tarvel-duplicates-bench"};
    std::int64_t compared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TTarvelDbf store;
        store.Table.OnConfirmOverwrite = [](const std::string&) { return true; };
        if (store.CreateLibrary(folder / "games.dbf") == nullptr)
            throw std::runtime_error("cannot create the benchmark library");
        store.SkipDuplicates = true;
        TGoInOut record;
        state.ResumeTiming();
        for (int i = 0; i < games; ++i) {
            record.Clear();
            record.PlayerBlack = "B" + std::to_string(i);
            record.PlayerWhite = "W" + std::to_string(i / 7);
            if (moves) {
                record.AddMove(3, 3);
                record.AddMove(15, 15);
                record.AddMove(3, 15);
                record.AddMove(15, 3);
            }
            store.AddNewGame(record);
        }
        store.CloseLibrary();
        compared = store.RowsCompared;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * games, benchmark::Counter::kIsRate);
    state.counters["rows_read"] = static_cast<double>(compared);
    state.SetLabel(moves ? "same moves, other players" : "no moves");
}
BENCHMARK(BM_ImportCheckedForDuplicates)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
