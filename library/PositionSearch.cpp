#include "library/PositionSearch.h"

#include "library/FieldText.h"
#include "library/LibraryStore.h"
#include "library/MoveFile.h"
#include "library/MoveReader.h"
#include "library/SearchBoard.h"
#include "library/SearchGame.h"
#include "library/StoredMoves.h"
#include "library/TableRows.h"
#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/GoInOut.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <sched.h>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <type_traits>

// The pre-filter of a library is made without clearing it first (make_unique_for_overwrite).
static_assert(std::is_trivially_default_constructible_v<TPointSet>);

namespace {

// Entries a worker takes at a time: small enough to share the work evenly, large enough that the
// shared counter is rarely touched.
constexpr std::int64_t EntriesPerTake = 64;

constexpr std::string_view BlackWord = "\xBA\xDA";  // 黑
constexpr std::string_view WhiteWord = "\xB0\xD7";  // 白
constexpr std::string_view WinsWord = "\xCA\xA4";   // 胜

// text without the bytes up to and including the space at both ends, as Trimmed cuts a field.
std::string_view TrimmedView(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ResultSays(std::string_view result, std::string_view word, char letter)
{
    const std::string_view text = TrimmedView(result);
    if (text.size() >= 2 && AsciiUpper(text[0]) == letter && text[1] == '+')
        return true;
    return text.starts_with(word) && text.find(WinsWord, word.size()) != std::string_view::npos;
}

// A field's integer as ToInteger(Trimmed(text)) reads it; the common case of nothing but a few
// digits is read here, anything else (and every error) by ToInteger itself.
std::int32_t FieldInteger(std::string_view text)
{
    const std::string_view digits = TrimmedView(text);
    if (!digits.empty() && digits.size() <= 9) {
        std::int32_t value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return ToInteger(std::string(digits));
            value = value * 10 + (c - '0');
        }
        return value;
    }
    return ToInteger(std::string(digits));
}

// The pre-filter of a game stored without a MEMO, from its entries as the move file stores them:
// what TSearchGame::Occupied gives for the game TStoredMoves::Decode makes of them (black first and
// alternating; passes and fillers place nothing). False when an entry is missing (a zero byte).
bool OccupiedOfPlainGame(const std::uint8_t* stored, std::int32_t count, TPointSet& black, TPointSet& white)
{
    black = {};
    white = {};
    TPointSet* side[2] = {&black, &white};
    for (std::int32_t k = 0; k < count; ++k) {
        const unsigned c = stored[2 * k];
        const unsigned r = stored[2 * k + 1];
        if (c == 0 || r == 0)
            return false;
        if (c <= PatternBoardSize && r <= PatternBoardSize)
            side[k & 1]->Add(static_cast<int>((c - 1) * PatternBoardSize + (r - 1)));
    }
    return true;
}

std::string LabelOf(int index)
{
    std::string label;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        label.insert(label.begin(), static_cast<char>('A' + (n - 1) % 26));
    return label;
}

// Rows a catalogue thread takes at a time: enough that the rows and their games are a few large
// reads, few enough that the threads share the rows evenly.
constexpr std::int64_t RowsPerSlice = 2048;

// Runs work(w) for w = 0 .. threads - 1, w = 0 on the calling thread, and rethrows the first
// exception a thread met once all have ended (a thread that throws tells the others by stop).
template <class TWork>
void OnThreads(unsigned threads, std::atomic<bool>& stop, const TWork& work)
{
    std::exception_ptr failure;
    std::mutex failing;
    auto guarded = [&](unsigned w) {
        try {
            work(w);
        } catch (...) {
            const std::lock_guard<std::mutex> one(failing);
            if (!failure)
                failure = std::current_exception();
            stop.store(true, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < threads; ++w)
        pool.emplace_back(guarded, w);
    guarded(0);
    for (std::thread& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

// The cores this process may run on: all of them, or those it was bound to (taskset).
unsigned Cores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsFor(std::int64_t items, std::int64_t perTake, unsigned threads)
{
    if (threads == 0)
        threads = Cores();
    return static_cast<unsigned>(std::clamp<std::int64_t>((items + perTake - 1) / perTake, 1, threads));
}

// Whether the pre-filter of a game (the points each colour ever held) lets a variant through;
// with active, the variants it lets through are listed there.
bool LetsThrough(const std::vector<TPatternVariant>& variants, const TPointSet& black, const TPointSet& white,
                 std::vector<int>* active)
{
    bool any = false;
    for (std::size_t v = 0; v < variants.size(); ++v)
        if (variants[v].NeedBlack.Within(black) && variants[v].NeedWhite.Within(white)) {
            if (active == nullptr)
                return true;
            active->push_back(static_cast<int>(v));
            any = true;
        }
    return any;
}

// The bytes of the move file a game's entries take, for TMoveReader::Prepare; false when its
// START and COUNT cannot name entries of a move file.
bool SpanOf(const TSearchEntry& entry, std::int64_t& first, std::int64_t& end)
{
    if (entry.Start < 1 || entry.Count < 0 || entry.Count > TMoveFile::MaxEntries)
        return false;
    first = (std::int64_t(entry.Start) - 1) * TMoveFile::BlockSize;
    end = first + 2 * std::int64_t(entry.Count);
    return true;
}

// A stretch of the move file that a run of games lies in.
struct TStretch {
    std::int64_t First = std::numeric_limits<std::int64_t>::max();
    std::int64_t End = 0;
    std::int64_t Wanted = 0;

    void Add(const TSearchEntry& entry)
    {
        std::int64_t first = 0, end = 0;
        if (!SpanOf(entry, first, end))
            return;
        First = std::min(First, first);
        End = std::max(End, end);
        Wanted += end - first;
    }
};

}  // namespace

bool ResultSaysBlackWon(const std::string& result)
{
    return ResultSays(result, BlackWord, 'B');
}

bool ResultSaysWhiteWon(const std::string& result)
{
    return ResultSays(result, WhiteWord, 'W');
}

// One worker's board, game and buffers: a game's moves as the library store reads them, and the
// replay of the game against the variants that its pre-filter let through.
class TPositionSearch::TWorker {
public:
    TWorker(const TPosixFile& moveFile, std::int64_t size) : Reader(moveFile, size) {}

    // Reads the entry's moves into Game as the library store reads them (setup stones, colours
    // and passes restored through the row's MEMO); false when they are not all in the move file.
    bool Read(const TSearchEntry& entry, const std::string& memo)
    {
        if (Reader.Read(entry.Start, entry.Count, FEntries) != TMoveFile::TRead::Read)
            return false;
        if (memo.empty()) {
            // What TStoredMoves::Decode and TSearchGame::FromRecord make of a row without a MEMO
            // (the moves black first and alternating, no setup), without the record between.
            Game.Clear();
            std::uint8_t colour = TGoInOut::Black;
            for (std::size_t k = 0; k + 1 < FEntries.size(); k += 2) {
                const std::uint8_t c = FEntries[k];
                const std::uint8_t r = FEntries[k + 1];
                std::int16_t point = TSearchGame::OffBoard;
                if (c < PatternBoardSize && r < PatternBoardSize)
                    point = static_cast<std::int16_t>(c * PatternBoardSize + r);
                else if (c == TGoInOut::PassCoord && r == TGoInOut::PassCoord)
                    point = TSearchGame::Pass;
                Game.Moves.push_back({colour, point});
                colour = colour == TGoInOut::Black ? TGoInOut::White : TGoInOut::Black;
            }
            return true;
        }
        TStoredMoves::Decode(FEntries, memo, FStored);
        Game.FromRecord(FStored);
        return true;
    }

    // Replays Game until the region holds one of the variants; fills match and returns true then.
    bool Replay(const std::vector<TPatternVariant>& variants, const std::vector<int>& active, TPositionMatch& match)
    {
        FActive = &active;
        FVariants = &variants;
        FMismatch.assign(active.size(), 0);
        for (std::size_t k = 0; k < active.size(); ++k)
            FMismatch[k] = variants[static_cast<std::size_t>(active[k])].StoneCount;
        FBoard.Reset();
        for (const std::int16_t p : Game.SetupBlack)
            Place(p, TSearchBoard::Black);
        for (const std::int16_t p : Game.SetupWhite)
            Place(p, TSearchBoard::White);

        int played = 0;
        int matched = Matched();
        std::size_t next = 0;
        while (matched < 0 && next < Game.Moves.size()) {
            if (Apply(Game.Moves[next++])) {
                ++played;
                matched = Matched();
            }
        }
        if (matched < 0)
            return false;

        const TPatternVariant& v = variants[static_cast<std::size_t>(active[static_cast<std::size_t>(matched)])];
        match.Move = played;
        match.Symmetry = v.Symmetry;
        match.Swapped = v.Swapped;
        match.NextPoint = TPositionMatch::NoNextMove;
        while (next < Game.Moves.size()) {
            const TSearchGame::TMove& m = Game.Moves[next++];
            if (!Apply(m))
                continue;
            match.NextPoint =
                m.Point == TSearchGame::Pass
                    ? TPositionMatch::NextPass
                    : static_cast<std::int16_t>(TBoardSymmetry::Map(TBoardSymmetry::Inverse(v.Symmetry), m.Point));
            break;
        }
        return true;
    }

    TMoveReader Reader;
    TSearchGame Game;

private:
    // Plays one move as its colour; false when the rules refuse it (the move is then left out).
    bool Apply(const TSearchGame::TMove& move)
    {
        if (move.Point == TSearchGame::OffBoard)
            return false;
        if (move.Point == TSearchGame::Pass) {
            FBoard.Pass();
            return true;
        }
        if (!FBoard.Play(move.Point, move.Colour))
            return false;
        Changed(move.Point, TSearchBoard::Empty, move.Colour);
        const std::uint8_t taken = static_cast<std::uint8_t>(3 - move.Colour);
        for (int i = 0; i < FBoard.CapturedCount(); ++i)
            Changed(FBoard.Captured()[i], taken, TSearchBoard::Empty);
        return true;
    }

    void Place(int point, std::uint8_t colour)
    {
        const std::uint8_t old = FBoard.At(point);
        FBoard.Place(point, colour);
        Changed(point, old, colour);
    }

    // Keeps each active variant's count of region points that differ from its target.
    void Changed(int point, std::uint8_t from, std::uint8_t to)
    {
        for (std::size_t k = 0; k < FActive->size(); ++k) {
            const std::uint8_t t =
                (*FVariants)[static_cast<std::size_t>((*FActive)[k])].Target[static_cast<std::size_t>(point)];
            if (t != TPatternVariant::NotInRegion)
                FMismatch[k] += (to != t) - (from != t);
        }
    }

    // The first active variant (by position in the list) the region now holds, or -1.
    int Matched() const
    {
        for (std::size_t k = 0; k < FMismatch.size(); ++k)
            if (FMismatch[k] == 0)
                return static_cast<int>(k);
        return -1;
    }

    TSearchBoard FBoard;
    // The record a row's moves with a MEMO are decoded in.
    TGoInOut FStored;
    std::vector<std::uint8_t> FEntries;
    const std::vector<int>* FActive = nullptr;
    const std::vector<TPatternVariant>* FVariants = nullptr;
    std::vector<int> FMismatch;
};

void TPositionSearch::ReadCatalogue(TTarvelDbf& store, unsigned threads)
{
    ReadRows(store.Table, store.MoveFilePath(), nullptr, threads, nullptr, nullptr);
}

void TPositionSearch::ReadCatalogue(TTarvelDbf& store, const std::vector<std::int32_t>& recNos, unsigned threads)
{
    ReadRows(store.Table, store.MoveFilePath(), &recNos, threads, nullptr, nullptr);
}

void TPositionSearch::ReadCatalogue(const TDbfTable& table, const std::string& moveFileName, unsigned threads)
{
    ReadRows(table, moveFileName, nullptr, threads, nullptr, nullptr);
}

std::vector<TPositionMatch> TPositionSearch::Search(const TDbfTable& table, const std::string& moveFileName,
                                                    const TPositionPattern& pattern, unsigned threads)
{
    std::vector<TPositionMatch> matches;
    ReadRows(table, moveFileName, nullptr, threads, &pattern, &matches);
    return matches;
}

void TPositionSearch::ReadRows(const TDbfTable& table, const std::string& moveFileName,
                               const std::vector<std::int32_t>* recNos, unsigned threads,
                               const TPositionPattern* pattern, std::vector<TPositionMatch>* matches)
{
    const std::vector<TPatternVariant> variants =
        pattern != nullptr ? pattern->Variants() : std::vector<TPatternVariant>{};
    Entries.clear();
    Memos.clear();
    FOccupied.reset();
    FKnown.clear();
    Unreadable = 0;
    MoveFileName = moveFileName;
    const int startField = table.FieldIndex("START");
    const int countField = table.FieldIndex("COUNT");
    const int resultField = table.FieldIndex("RESULT");
    const int memoField = table.FieldIndex("MEMO");
    if (startField < 0 || countField < 0)
        throw DbfError("the library table has no START or COUNT field");
    const std::vector<TDbfField>& fields = table.Fields();
    const TTableRows rows(table);
    TPosixFile moveFile;
    moveFile.OpenForReading(MoveFileName);
    const std::int64_t moveFileSize = moveFile.Size();

    // Every row gets its slot in the lists; rows that are not shown or cannot be read leave theirs
    // empty, and the lists are closed up at the end, so the entries keep the rows' order.
    const std::int64_t total = recNos != nullptr ? static_cast<std::int64_t>(recNos->size()) : rows.Count();
    const std::int64_t slices = (total + RowsPerSlice - 1) / RowsPerSlice;
    Entries.resize(static_cast<std::size_t>(total));
    // Not cleared: each thread writes the sets of its own rows, and FKnown says which are written.
    FOccupied = std::make_unique_for_overwrite<TOccupied[]>(static_cast<std::size_t>(total));
    FKnown.assign(static_cast<std::size_t>(total), 0);
    std::vector<std::uint8_t> used(static_cast<std::size_t>(total), 0);
    std::vector<std::vector<std::string>> sliceMemos(static_cast<std::size_t>(slices));
    // The matches of each slice, by the slots of their rows until the lists are closed up.
    std::vector<std::vector<TPositionMatch>> sliceMatches(static_cast<std::size_t>(pattern != nullptr ? slices : 0));
    std::atomic<std::int64_t> unreadableGames{0};
    std::atomic<std::int64_t> nextSlice{0};
    std::atomic<std::int64_t> unreadable{0};
    std::atomic<bool> stop{false};

    OnThreads(ThreadsFor(total, RowsPerSlice, threads), stop, [&](unsigned) {
        TWorker worker(moveFile, moveFileSize);
        std::vector<std::uint8_t> bytes;
        std::vector<const std::uint8_t*> rowOf(RowsPerSlice);
        std::vector<int> active;
        while (!stop.load(std::memory_order_relaxed)) {
            const std::int64_t slice = nextSlice.fetch_add(1, std::memory_order_relaxed);
            if (slice >= slices)
                break;
            const std::int64_t first = slice * RowsPerSlice;
            const std::int64_t last = std::min(first + RowsPerSlice, total);
            const auto length = static_cast<std::size_t>(rows.RecordLength());
            std::fill(rowOf.begin(), rowOf.end(), nullptr);
            if (recNos == nullptr) {
                const auto count = static_cast<std::int32_t>(last - first);
                if (rows.Read(static_cast<std::int32_t>(first + 1), count, bytes) != count)
                    throw EReadError("Stream read error");
                for (std::int64_t k = first; k < last; ++k) {
                    const std::uint8_t* row = bytes.data() + static_cast<std::size_t>(k - first) * length;
                    if (table.Shows(row))
                        rowOf[static_cast<std::size_t>(k - first)] = row;
                }
            } else {
                // The rows of a grid are mostly in the table's order: read the stretch they lie in
                // at once when it is not much longer than they are, else each row apart.
                std::int32_t low = std::numeric_limits<std::int32_t>::max(), high = 0;
                for (std::int64_t k = first; k < last; ++k) {
                    const std::int32_t recNo = (*recNos)[static_cast<std::size_t>(k)];
                    if (recNo >= 1 && recNo <= rows.Count()) {
                        low = std::min(low, recNo);
                        high = std::max(high, recNo);
                    }
                }
                const bool together = high >= low && high - low < 4 * (last - first) + 64;
                const std::int32_t held = together ? rows.Read(low, high - low + 1, bytes) : 0;
                if (!together)
                    bytes.resize(static_cast<std::size_t>(last - first) * length);
                for (std::int64_t k = first; k < last; ++k) {
                    const std::int32_t recNo = (*recNos)[static_cast<std::size_t>(k)];
                    if (recNo < 1 || recNo > rows.Count())
                        continue;
                    if (together) {
                        if (recNo - low < held)
                            rowOf[static_cast<std::size_t>(k - first)] =
                                bytes.data() + static_cast<std::size_t>(recNo - low) * length;
                        continue;
                    }
                    std::uint8_t* row = bytes.data() + static_cast<std::size_t>(k - first) * length;
                    std::vector<std::uint8_t> one;
                    if (rows.Read(recNo, 1, one) == 1) {
                        std::copy(one.begin(), one.end(), row);
                        rowOf[static_cast<std::size_t>(k - first)] = row;
                    }
                }
            }

            std::vector<std::string>& memos = sliceMemos[static_cast<std::size_t>(slice)];
            TStretch stretch;
            for (std::int64_t k = first; k < last; ++k) {
                const std::uint8_t* row = rowOf[static_cast<std::size_t>(k - first)];
                const bool shown = row != nullptr || recNos != nullptr;
                if (!shown)
                    continue;
                TSearchEntry entry;
                try {
                    if (row == nullptr)
                        throw EReadError("Stream read error");
                    entry.RecNo =
                        recNos != nullptr ? (*recNos)[static_cast<std::size_t>(k)] : static_cast<std::int32_t>(k + 1);
                    const auto text = [&](int field) {
                        return TTableRows::Text(row, fields[static_cast<std::size_t>(field)]);
                    };
                    entry.Start = FieldInteger(text(startField));
                    entry.Count = FieldInteger(text(countField));
                    if (resultField >= 0) {
                        const std::string_view result = text(resultField);
                        entry.BlackWon = ResultSays(result, BlackWord, 'B');
                        entry.WhiteWon = ResultSays(result, WhiteWord, 'W');
                    }
                    if (memoField >= 0) {
                        const std::string_view memo = TrimmedView(text(memoField));
                        if (!memo.empty()) {
                            entry.Memo = static_cast<std::int32_t>(memos.size());
                            memos.emplace_back(memo);
                        }
                    }
                } catch (const std::exception&) {
                    unreadable.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                Entries[static_cast<std::size_t>(k)] = entry;
                used[static_cast<std::size_t>(k)] = 1;
                stretch.Add(entry);
            }

            worker.Reader.Prepare(stretch.First, stretch.End, stretch.Wanted);
            const std::string noMemo;
            for (std::int64_t k = first; k < last; ++k) {
                if (used[static_cast<std::size_t>(k)] == 0)
                    continue;
                const TSearchEntry& entry = Entries[static_cast<std::size_t>(k)];
                const std::string& memo = entry.Memo >= 0 ? memos[static_cast<std::size_t>(entry.Memo)] : noMemo;
                // A game whose moves cannot be read stays without a pre-filter (its sets empty,
                // FKnown 0); the search tries it again and counts it.
                TOccupied& occupied = FOccupied[static_cast<std::size_t>(k)];
                occupied = {};
                bool read = false;
                if (entry.Memo < 0) {
                    const std::uint8_t* stored = nullptr;
                    if (worker.Reader.Stored(entry.Start, entry.Count, stored) != TMoveFile::TRead::Read
                        || !OccupiedOfPlainGame(stored, entry.Count, occupied.Black, occupied.White)) {
                        unreadableGames.fetch_add(1, std::memory_order_relaxed);
                        continue;
                    }
                } else {
                    if (!worker.Read(entry, memo)) {
                        unreadableGames.fetch_add(1, std::memory_order_relaxed);
                        continue;
                    }
                    worker.Game.Occupied(occupied.Black, occupied.White);
                    read = true;
                }
                FKnown[static_cast<std::size_t>(k)] = 1;
                // With a pattern, the game is searched at once, its moves still in memory.
                active.clear();
                if (pattern == nullptr || TStoredMoves::BoardSize(memo) != pattern->BoardSize
                    || !LetsThrough(variants, occupied.Black, occupied.White, &active))
                    continue;
                TPositionMatch match;
                if ((read || worker.Read(entry, memo)) && worker.Replay(variants, active, match)) {
                    match.Entry = static_cast<std::int32_t>(k);
                    match.RecNo = entry.RecNo;
                    match.BlackWon = match.Swapped ? entry.WhiteWon : entry.BlackWon;
                    sliceMatches[static_cast<std::size_t>(slice)].push_back(match);
                }
            }
        }
    });

    // Close up the lists, the memos of each slice numbered after those of the slices before it.
    std::size_t kept = 0;
    std::int32_t memoBase = 0;
    for (std::int64_t slice = 0; slice < slices; ++slice) {
        const std::int64_t first = slice * RowsPerSlice;
        const std::int64_t last = std::min(first + RowsPerSlice, total);
        const TPositionMatch* match = nullptr;
        const TPositionMatch* lastMatch = nullptr;
        if (matches != nullptr) {
            const auto& found = sliceMatches[static_cast<std::size_t>(slice)];
            match = found.data();
            lastMatch = found.data() + found.size();
        }
        for (auto k = static_cast<std::size_t>(first); k < static_cast<std::size_t>(last); ++k) {
            if (used[k] == 0)
                continue;
            if (match != lastMatch && match->Entry == static_cast<std::int32_t>(k)) {
                matches->push_back(*match++);
                matches->back().Entry = static_cast<std::int32_t>(kept);
            }
            if (Entries[k].Memo >= 0)
                Entries[k].Memo += memoBase;
            if (kept != k) {
                Entries[kept] = Entries[k];
                FOccupied[kept] = FOccupied[k];
                FKnown[kept] = FKnown[k];
            }
            ++kept;
        }
        auto& memos = sliceMemos[static_cast<std::size_t>(slice)];
        memoBase += static_cast<std::int32_t>(memos.size());
        Memos.insert(Memos.end(), std::make_move_iterator(memos.begin()), std::make_move_iterator(memos.end()));
    }
    Entries.resize(kept);
    FKnown.resize(kept);
    Unreadable = unreadable.load() + (pattern != nullptr ? unreadableGames.load() : 0);
}

bool TPositionSearch::HasPrefilter() const
{
    return FKnown.size() == Entries.size()
           && std::all_of(FKnown.begin(), FKnown.end(), [](std::uint8_t k) { return k != 0; });
}

std::vector<TPositionMatch> TPositionSearch::Run(const TPositionPattern& pattern, unsigned threads,
                                                 const std::atomic<bool>* stop, std::atomic<std::int64_t>* done)
{
    return Run(pattern, threads, [stop, done](std::int64_t finished) {
        if (done != nullptr)
            done->store(finished, std::memory_order_relaxed);
        return stop == nullptr || !stop->load(std::memory_order_relaxed);
    });
}

std::vector<TPositionMatch> TPositionSearch::Run(const TPositionPattern& pattern, unsigned threads,
                                                 const std::function<bool(std::int64_t done)>& progress)
{
    TPosixFile moveFile;
    moveFile.OpenForReading(MoveFileName);
    const std::int64_t moveFileSize = moveFile.Size();
    if (FKnown.size() != Entries.size()) {
        FOccupied = std::make_unique_for_overwrite<TOccupied[]>(Entries.size());
        FKnown.assign(Entries.size(), 0);
    }
    const std::vector<TPatternVariant> variants = pattern.Variants();
    const std::int64_t total = static_cast<std::int64_t>(Entries.size());
    threads = ThreadsFor(total, EntriesPerTake, threads);

    std::atomic<std::int64_t> nextTake{0};
    std::atomic<std::int64_t> unreadable{0};
    std::atomic<std::int64_t> finished{0};
    std::atomic<bool> stopped{false};
    std::mutex telling;
    if (progress && !progress(0))
        stopped = true;
    const std::string noMemo;
    std::vector<std::vector<TPositionMatch>> found(threads);
    auto passes = [&](const TOccupied& occupied, std::vector<int>* active) {
        return LetsThrough(variants, occupied.Black, occupied.White, active);
    };
    OnThreads(threads, stopped, [&](unsigned w) {
        TWorker worker(moveFile, moveFileSize);
        std::vector<int> active;
        active.reserve(variants.size());
        std::uint8_t wanted[EntriesPerTake];
        while (!stopped.load(std::memory_order_relaxed)) {
            const std::int64_t first = nextTake.fetch_add(EntriesPerTake, std::memory_order_relaxed);
            if (first >= total)
                break;
            const std::int64_t last = std::min(first + EntriesPerTake, total);
            // The games to read: those without a pre-filter and those it lets through, read
            // together when they lie together.
            TStretch stretch;
            for (std::int64_t e = first; e < last; ++e) {
                const auto i = static_cast<std::size_t>(e);
                wanted[e - first] = FKnown[i] == 0 || passes(FOccupied[i], nullptr);
                if (wanted[e - first])
                    stretch.Add(Entries[i]);
            }
            worker.Reader.Prepare(stretch.First, stretch.End, stretch.Wanted);
            for (std::int64_t e = first; e < last; ++e) {
                if (!wanted[e - first])
                    continue;
                const auto i = static_cast<std::size_t>(e);
                const TSearchEntry& entry = Entries[i];
                const std::string& memo = entry.Memo >= 0 ? Memos[static_cast<std::size_t>(entry.Memo)] : noMemo;
                if (TStoredMoves::BoardSize(memo) != pattern.BoardSize)
                    continue;
                if (!worker.Read(entry, memo)) {
                    unreadable.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                TOccupied& occupied = FOccupied[i];
                if (FKnown[i] == 0) {
                    worker.Game.Occupied(occupied.Black, occupied.White);
                    FKnown[i] = 1;
                }
                active.clear();
                if (!passes(occupied, &active))
                    continue;
                TPositionMatch match;
                if (!worker.Replay(variants, active, match))
                    continue;
                match.Entry = static_cast<std::int32_t>(e);
                match.RecNo = entry.RecNo;
                match.BlackWon = match.Swapped ? entry.WhiteWon : entry.BlackWon;
                found[w].push_back(match);
            }
            const std::int64_t now = finished.fetch_add(last - first, std::memory_order_relaxed) + (last - first);
            if (progress) {
                const std::lock_guard<std::mutex> one(telling);
                if (!progress(now))
                    stopped.store(true, std::memory_order_relaxed);
            }
        }
    });

    Unreadable = unreadable.load();
    std::vector<TPositionMatch> matches;
    for (const auto& part : found)
        matches.insert(matches.end(), part.begin(), part.end());
    std::sort(matches.begin(), matches.end(),
              [](const TPositionMatch& a, const TPositionMatch& b) { return a.Entry < b.Entry; });
    return matches;
}

std::vector<TContinuation> ContinuationTable(const std::vector<TPositionMatch>& matches, const TPatternRegion& region)
{
    std::vector<TContinuation> rows;
    std::map<int, std::size_t> rowOfPoint;
    TContinuation other;
    for (const TPositionMatch& m : matches) {
        if (m.NextPoint == TPositionMatch::NoNextMove)
            continue;
        TContinuation* row = &other;
        if (m.NextPoint >= 0 && region.Contains(m.NextPoint)) {
            auto [at, added] = rowOfPoint.emplace(m.NextPoint, rows.size());
            if (added) {
                rows.emplace_back();
                rows.back().Point = m.NextPoint;
            }
            row = &rows[at->second];
        }
        if (row->Count++ == 0)
            row->FirstRecNo = m.RecNo;
        row->BlackWins += m.BlackWon ? 1 : 0;
    }
    // Matches come in entry order, so the first game of each row is the earliest; a stable sort
    // keeps rows of equal count in the order their first game came.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TContinuation& a, const TContinuation& b) { return a.Count > b.Count; });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].Label = LabelOf(static_cast<int>(i));
    if (other.Count > 0)
        rows.push_back(other);
    return rows;
}
