// A collector's library of 600,000 games: sorting the window's list by a column, the fuzzy search,
// storing a game back at the first and at the last row, and reading every game once to know the
// duplicates of an import. On real files in a temporary folder.

#include "bench/BenchSupport.h"
#include "library/GameSearch.h"
#include "library/LibraryStore.h"
#include "librarywin/LibraryModel.h"
#include "record/GoInOut.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int Rows = 600000;

// Player names of two or three GBK characters from a pool of surnames and given names, as a
// real collection has them: some thousands of players, each with many games.
std::string PlayerName(std::mt19937& random)
{
    static const char* const surnames[] = {"\xd5\xc5", "\xc0\xee", "\xcd\xf5", "\xc1\xf5", "\xb3\xc2",
                                           "\xd5\xd4", "\xb9\xc5", "\xb3\xa3", "\xc2\xed", "\xc4\xf4"};
    static const char* const given[] = {"\xc1\xa6", "\xea\xbb", "\xce\xc0", "\xba\xa3", "\xb7\xe5",
                                        "\xbd\xdc", "\xd5\xfd", "\xb7\xf2", "\xd0\xa1", "\xc6\xbd",
                                        "\xc3\xf7", "\xbb\xaa", "\xb9\xe2", "\xd2\xbb", "\xb3\xc9"};
    std::uniform_int_distribution<int> s(0, 9), g(0, 14), two(0, 2);
    std::string name = surnames[s(random)];
    name += given[g(random)];
    if (two(random) != 0)
        name += given[g(random)];
    return name;
}

struct Collection {
    Collection()
    {
        TTarvelDbf store;
        if (store.CreateLibrary(Name) == nullptr)
            throw std::runtime_error("cannot create the benchmark library");
        std::mt19937 random(15);
        const TGoInOut plain = GeneratedGame(random, 1, 200);
        std::uniform_int_distribution<int> year(1950, 2024), month(1, 12), day(1, 28);
        TGoInOut game;
        for (int i = 0; i < Rows; ++i) {
            game.Assign(plain);
            game.GameName = "\xb5\xda" + std::to_string(i) + "\xbe\xd6";
            game.PlayerBlack = i == Rows / 2 ? "Kato Masao" : PlayerName(random);
            game.PlayerWhite = PlayerName(random);
            game.Date =
                std::to_string(year(random)) + "-" + std::to_string(month(random)) + "-" + std::to_string(day(random));
            // Each game's moves differ in its first move, so that every game is its own.
            game.Moves[0] = static_cast<std::uint8_t>(i % 19);
            game.Moves[1] = static_cast<std::uint8_t>(i / 19 % 19);
            game.Moves[2] = static_cast<std::uint8_t>(i / 361 % 19);
            game.Moves[3] = static_cast<std::uint8_t>(i / 6859 % 19);
            game.LibraryStart = -1;
            game.LibraryFile.clear();
            store.AddGame(game);
        }
        store.CloseLibrary();
    }
    TempFolder Folder{"tarvel-collection-bench"};
    std::string Name = Folder / "collection.dbf";
};

Collection& TheCollection()
{
    static Collection collection;
    return collection;
}

int ColumnOf(const char* field)
{
    for (std::size_t k = 0; k < TLibraryModel::Columns.size(); ++k)
        if (std::string(TLibraryModel::Columns[k].Field) == field)
            return static_cast<int>(k);
    return -1;
}

// The window's sort of the whole list by a column: players (some thousands of names), dates, game
// names (600,000 different texts, the worst case for the collator).
void BM_SortColumn(benchmark::State& state, const char* field)
{
    TTarvelDbf store;
    if (store.OpenLibrary(TheCollection().Name) == nullptr) {
        state.SkipWithError("cannot open the library");
        return;
    }
    TLibraryModel model;
    model.SetTable(&store.Table);
    bool descending = false;
    for (auto _ : state) {
        model.SortBy(ColumnOf(field), descending);
        descending = !descending;
        benchmark::DoNotOptimize(model.RecNoAt(0));
    }
    state.counters["rows"] = model.rowCount();
    model.SetTable(nullptr);
}
BENCHMARK_CAPTURE(BM_SortColumn, Players, "bplayer")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SortColumn, Dates, "date")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SortColumn, GameNames, "Gamename")->Unit(benchmark::kMillisecond)->UseRealTime();

// The fuzzy search over every row: a name spaced and cased otherwise than stored, and a player
// with a year.
void BM_FuzzySearch(benchmark::State& state, const char* words)
{
    TTarvelDbf store;
    if (store.OpenLibrary(TheCollection().Name) == nullptr) {
        state.SkipWithError("cannot open the library");
        return;
    }
    const TGameSearch search(words);
    std::size_t found = 0;
    for (auto _ : state) {
        found = search.Filter(store.Table, store.Table.VisibleRecNos()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_FuzzySearch, KatoMasao, "katomasao")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FuzzySearch, PlayerAndYear, "\xb9\xc5\xc1\xa6 2005")->Unit(benchmark::kMillisecond)->UseRealTime();

// Storing a game back into its own row, at the first row and at the last.
void BM_StoreBack(benchmark::State& state)
{
    TTarvelDbf store;
    if (store.OpenLibrary(TheCollection().Name) == nullptr) {
        state.SkipWithError("cannot open the library");
        return;
    }
    const auto recNo = static_cast<std::int32_t>(state.range(0));
    store.Table.SetRecNo(recNo);
    TGoInOut record;
    store.ReadGame(record);
    for (auto _ : state) {
        store.StoreGame(record);
        benchmark::DoNotOptimize(record.LibraryStart);
    }
    if (store.Table.RecNo() != recNo)
        state.SkipWithError("stored into another row");
}
BENCHMARK(BM_StoreBack)->Arg(1)->Arg(Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first import into the library reads every row's COUNT once to know the duplicates.
void BM_KnowGames(benchmark::State& state)
{
    for (auto _ : state) {
        TTarvelDbf store;
        if (store.OpenLibrary(TheCollection().Name) == nullptr) {
            state.SkipWithError("cannot open the library");
            return;
        }
        store.KnowGames();
        benchmark::DoNotOptimize(store.IsOpen);
    }
}
BENCHMARK(BM_KnowGames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The first look for a game of a COUNT reads the games of that COUNT: here every game of the
// collection (all have 200 moves), the worst case.
void BM_FirstLookOfACount(benchmark::State& state)
{
    std::mt19937 random(15);
    const TGoInOut game = GeneratedGame(random, 1, 200);
    for (auto _ : state) {
        TTarvelDbf store;
        if (store.OpenLibrary(TheCollection().Name) == nullptr) {
            state.SkipWithError("cannot open the library");
            return;
        }
        store.KnowGames();
        benchmark::DoNotOptimize(store.RowOfSameGame(game));
    }
}
BENCHMARK(BM_FirstLookOfACount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
