// SGF reading and writing throughput over a generated corpus of 1,000 games of 250 moves with every
// information text filled in, as a library import would meet them.

#include "bench/BenchSupport.h"
#include "record/Charsets.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"
#include "record/SgfScanner.h"
#include "record/SgfTreeWriter.h"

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

constexpr int GameCount = 1000;
constexpr int MovesPerGame = 250;

// The corpus is written once per process into a temporary folder and removed at exit.
class Corpus {
public:
    Corpus()
    {
        std::mt19937 random(2024);
        for (int i = 0; i < GameCount; ++i) {
            TGoInOut game = GeneratedGame(random, i, MovesPerGame);
            Files.push_back(Folder / ("game" + std::to_string(i) + ".sgf"));
            game.SaveSgfFile(Files.back());
            Bytes += static_cast<std::int64_t>(fs::file_size(Files.back()));
            Games.push_back(std::move(game));
        }
        // All games in one collection file, so that reading is measured without 1,000 opens.
        Collection = Folder / "collection.sgf";
        std::ofstream out(Collection, std::ios::binary);
        for (const TGoInOut& game : Games)
            out << game.SgfText();
    }
    TempFolder Folder{"tarvel-record-bench"};
    std::vector<std::string> Files;
    std::vector<TGoInOut> Games;
    std::string Collection;
    std::int64_t Bytes = 0;
};

Corpus& TheCorpus()
{
    static Corpus corpus;
    return corpus;
}

// Whole files from the page cache, as the open dialog and the library import read them; with files
// this small, opening and closing each one costs more than scanning it.
void BM_LoadSgfFile(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    TGoInOut record;
    for (auto _ : state) {
        for (const std::string& file : corpus.Files)
            benchmark::DoNotOptimize(record.LoadSgfFile(file));
    }
    state.SetBytesProcessed(state.iterations() * corpus.Bytes);
    state.SetItemsProcessed(state.iterations() * GameCount);
}
BENCHMARK(BM_LoadSgfFile)->Unit(benchmark::kMillisecond);

// The same bytes as one collection file, every game read as the library import reads them,
// without the cost of opening 1,000 files.
void BM_LoadSgfCollection(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        const std::vector<TSgfGame> games =
            ReadSgfGames(ReadRecordFile(corpus.Collection), GameCount + 1, TSgfKeep::MainLine);
        if (games.size() != GameCount)
            state.SkipWithError("the collection did not read whole");
        benchmark::DoNotOptimize(games.data());
    }
    state.SetBytesProcessed(state.iterations() * corpus.Bytes);
}
BENCHMARK(BM_LoadSgfCollection)->Unit(benchmark::kMillisecond);

// The same bytes held in memory, every game read to its whole tree with its record, as opening a
// file in the window and the tool's sgf read it; tree_bytes is what the trees hold against the
// text's bytes.
void BM_ReadSgfTrees(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    const std::string text = ReadRecordFile(corpus.Collection);
    std::size_t treeBytes = 0;
    for (auto _ : state) {
        TSgfReader reader(text);
        TSgfGame game;
        treeBytes = 0;
        while (reader.Next(game))
            treeBytes += game.Tree.MemoryBytes();
        benchmark::DoNotOptimize(game.Tree.NodeCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["tree_bytes"] = static_cast<double>(treeBytes);
}
BENCHMARK(BM_ReadSgfTrees)->Unit(benchmark::kMillisecond);

// The reader alone, over the same bytes held in memory, one game at a time.
void BM_ScanSgfText(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    std::vector<std::string> texts;
    for (const TGoInOut& game : corpus.Games)
        texts.push_back(game.SgfText());
    TGoInOut record;
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(record.LoadSgfText(text));
    }
    state.SetBytesProcessed(state.iterations() * corpus.Bytes);
    state.SetItemsProcessed(state.iterations() * GameCount);
}
BENCHMARK(BM_ScanSgfText)->Unit(benchmark::kMillisecond);

// The corpus as one text in memory, and the same games with a comment every tenth move (a line
// of commentary, now and then an escaped bracket), where the values are long enough for the
// scanner's search for their end to matter.
const std::string& CollectionText()
{
    static const std::string text = ReadRecordFile(TheCorpus().Collection);
    return text;
}

const std::string& CommentedCollectionText()
{
    static const std::string text = [] {
        const std::string& plain = CollectionText();
        std::string commented;
        int nodes = 0;
        for (const char c : plain) {
            commented += c;
            if (c == ']' && commented.size() > 6 && commented[commented.size() - 6] == ';' && ++nodes % 10 == 0)
                commented += nodes % 30 == 0 ? "C[Black answers at the cut \\] and white must defend the corner.]"
                                             : "C[A calm move: it takes the point both sides wanted, and gains tempo.]";
        }
        return commented;
    }();
    return text;
}

// Every token of a text as the scanner gives it, summed so that nothing is optimised away. With
// plainMoves, each node tries the short way for a move first, as the readers do.
std::size_t ScanAll(std::string_view text, bool plainMoves)
{
    TSgfScanner scanner(text);
    std::size_t sum = 0;
    while (scanner.FindGameStart())
        for (TSgfToken token = scanner.Next(); token.Kind != TSgfTokenKind::End; token = scanner.Next()) {
            sum += static_cast<std::size_t>(token.Kind) + token.Name.size();
            for (const std::string_view value : token.Values)
                sum += value.size();
            char colour = 0, column = 0, row = 0;
            if (plainMoves && token.Kind == TSgfTokenKind::Node && scanner.NextPlainMove(colour, column, row))
                sum += static_cast<std::size_t>(colour + column + row);
        }
    return sum;
}

// The scanner alone over the corpus in memory: every node, variation and property a token, every
// value unescaped, no record built.
void ScanBench(benchmark::State& state, const std::string& text, bool plainMoves)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanAll(text, plainMoves));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_SgfScanner(benchmark::State& state)
{
    ScanBench(state, CollectionText(), false);
}
BENCHMARK(BM_SgfScanner)->Unit(benchmark::kMillisecond);

void BM_SgfScannerCommented(benchmark::State& state)
{
    ScanBench(state, CommentedCollectionText(), false);
}
BENCHMARK(BM_SgfScannerCommented)->Unit(benchmark::kMillisecond);

// As the readers drive it: a move node "B[dd]" the short way.
void BM_SgfScannerPlainMoves(benchmark::State& state)
{
    ScanBench(state, CollectionText(), true);
}
BENCHMARK(BM_SgfScannerPlainMoves)->Unit(benchmark::kMillisecond);

// The limit the scanner is measured against: a plain memchr pass over the same bytes, stopping at
// every ";" (one stop a node) and doing nothing there.
void SemicolonBench(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        std::size_t nodes = 0;
        const char* end = text.data() + text.size();
        for (const char* at = text.data();; ++at) {
            at = static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(end - at)));
            if (at == nullptr)
                break;
            ++nodes;
        }
        benchmark::DoNotOptimize(nodes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_SgfSemicolonMemchr(benchmark::State& state)
{
    SemicolonBench(state, CollectionText());
}
BENCHMARK(BM_SgfSemicolonMemchr)->Unit(benchmark::kMillisecond);

void BM_SgfSemicolonMemchrCommented(benchmark::State& state)
{
    SemicolonBench(state, CommentedCollectionText());
}
BENCHMARK(BM_SgfSemicolonMemchrCommented)->Unit(benchmark::kMillisecond);

// Every game of the corpus read to its record alone from the one text in memory, as the import
// reads a collection, without the file; BM_ReadSgfTrees reads the same text to trees.
void BM_ReadSgfCollectionText(benchmark::State& state)
{
    const std::string& text = CollectionText();
    for (auto _ : state) {
        TSgfReader reader(text, TSgfKeep::MainLine);
        TSgfGame game;
        std::size_t games = 0;
        while (reader.Next(game))
            ++games;
        if (games != GameCount)
            state.SkipWithError("the collection did not read whole");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadSgfCollectionText)->Unit(benchmark::kMillisecond);

// Composing the file bytes, without the file system.
void BM_SgfText(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        for (const TGoInOut& game : corpus.Games)
            benchmark::DoNotOptimize(game.SgfText());
    }
    state.SetBytesProcessed(state.iterations() * corpus.Bytes);
    state.SetItemsProcessed(state.iterations() * GameCount);
}
BENCHMARK(BM_SgfText)->Unit(benchmark::kMillisecond);

// A full save: temporary file, fsync, rename. Bound by the disk, so only a few games a round.
void BM_SaveSgfFile(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    const std::string target = corpus.Folder / "saved.sgf";
    TGoInOut game = corpus.Games.front();
    for (auto _ : state)
        game.SaveSgfFile(target);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(game.SgfText().size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveSgfFile)->Unit(benchmark::kMicrosecond);

// A commentary: a main line of 18,000 nodes, every node with a comment, and 2,000 variations of
// a node each hung along it.
std::string CommentaryText()
{
    std::string text = "(;GM[1]FF[4]CA[UTF-8]SZ[19]PB[Black]PW[White]C[A commentary of the whole game.]";
    const auto point = [](int i) {
        return std::string{static_cast<char>('a' + i % 19), static_cast<char>('a' + i / 19 % 19)};
    };
    int open = 0;
    for (int i = 0; i < 18000; ++i) {
        if (i % 9 == 5) {
            text += "(;" + std::string(i % 2 == 0 ? "B[" : "W[") + point(i + 7) + "]C[Better here, see the line.])";
            text += "(";
            ++open;
        }
        text +=
            ";" + std::string(i % 2 == 0 ? "B[" : "W[") + point(i) + "]C[Move " + std::to_string(i) + ": good shape.]";
    }
    text += std::string(static_cast<std::size_t>(open), ')') + ")";
    return text;
}

// The whole tree of the commentary read from memory; tree_bytes is what its tree holds, against
// the file's size.
void BM_ReadCommentary(benchmark::State& state)
{
    const std::string text = CommentaryText();
    std::size_t treeBytes = 0;
    for (auto _ : state) {
        const std::vector<TSgfGame> games = ReadSgfGames(text);
        treeBytes = games.front().Tree.MemoryBytes();
        benchmark::DoNotOptimize(games.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["tree_bytes"] = static_cast<double>(treeBytes);
}
BENCHMARK(BM_ReadCommentary)->Unit(benchmark::kMillisecond);

void BM_WriteCommentary(benchmark::State& state)
{
    const std::string text = CommentaryText();
    const std::vector<TSgfGame> games = ReadSgfGames(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(SgfTreeText(games.front()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WriteCommentary)->Unit(benchmark::kMillisecond);

// A board name through the codec, as the board draws it.
void BM_Gb18030ToUtf8Name(benchmark::State& state)
{
    const std::string name = "\xd5\xc5\xe8\xf2 \xbe\xc5\xb6\xce";  // 张栩 九段
    for (auto _ : state)
        benchmark::DoNotOptimize(Gb18030::ToUtf8(name));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Gb18030ToUtf8Name);

// Long texts full of what a conversion stumbles on: Hangul from EUC-KR (which the old GBK texts
// lacked; each one restarted the conversion) and Shift_JIS whose every lead byte is refused, at
// two sizes, so that the time a byte is seen to stay the same.
void BM_ConvertHangul(benchmark::State& state)
{
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "\xc0\xcc";
    for (auto _ : state) {
        bool lost = false;
        benchmark::DoNotOptimize(Charsets::ToGb18030(text, "EUC-KR", lost));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertHangul)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_ConvertMalformedShiftJis(benchmark::State& state)
{
    std::string text;
    for (std::int64_t i = 0; i < state.range(0) / 2; ++i)
        text += "\x81 ";
    for (auto _ : state) {
        bool lost = false;
        benchmark::DoNotOptimize(Charsets::ToGb18030(text, "SHIFT_JIS", lost));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertMalformedShiftJis)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
