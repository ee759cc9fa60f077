#include "library/PositionSearch.h"

#include "library/FieldText.h"
#include "library/LibraryStore.h"
#include "library/MoveFile.h"
#include "library/SearchGame.h"
#include "library/StoredMoves.h"
#include "record/AsciiCase.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Entries a worker takes at a time: small enough to share the work evenly, large enough that the
// shared counter is rarely touched.
constexpr std::int64_t EntriesPerTake = 64;

const std::string BlackWord = "\xBA\xDA";  // 黑
const std::string WhiteWord = "\xB0\xD7";  // 白
const std::string WinsWord = "\xCA\xA4";   // 胜

bool ResultSays(const std::string& result, const std::string& word, char letter)
{
    const std::string text = Trimmed(result);
    if (text.size() >= 2 && AsciiUpper(text[0]) == letter && text[1] == '+')
        return true;
    return text.compare(0, word.size(), word) == 0 && text.find(WinsWord, word.size()) != std::string::npos;
}

std::string LabelOf(int index)
{
    std::string label;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        label.insert(label.begin(), static_cast<char>('A' + (n - 1) % 26));
    return label;
}

}  // namespace

bool ResultSaysBlackWon(const std::string& result)
{
    return ResultSays(result, BlackWord, 'B');
}

bool ResultSaysWhiteWon(const std::string& result)
{
    return ResultSays(result, WhiteWord, 'W');
}

// One worker's engine, record and buffers, and the replay of one game against the variants that
// its pre-filter let through.
class TPositionSearch::TWorker {
public:
    // Reads the entry's moves into Game as the library store reads them (setup stones, colours
    // and passes restored through the row's MEMO); false when they are not all in the move file.
    bool Read(const TMoveFile& moveFile, const TSearchEntry& entry, const std::string& memo)
    {
        if (moveFile.ReadEntries(entry.Start, entry.Count, FEntries) != TMoveFile::TRead::Read)
            return false;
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
        FManager.Reset();
        for (const std::int16_t p : Game.SetupBlack)
            Place(p, TGoManager::Black);
        for (const std::int16_t p : Game.SetupWhite)
            Place(p, TGoManager::White);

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

    TSearchGame Game;

private:
    // Plays one move as its colour; false when the rules refuse it (the move is then left out).
    bool Apply(const TSearchGame::TMove& move)
    {
        if (move.Point == TSearchGame::OffBoard)
            return false;
        FManager.SideToMove = move.Colour;
        if (move.Point == TSearchGame::Pass) {
            FManager.Pass();
            return true;
        }
        const int c = move.Point / PatternBoardSize;
        const int r = move.Point % PatternBoardSize;
        if (FManager.Play(c, r) != MoveLegal)
            return false;
        Changed(move.Point, TGoManager::Empty, move.Colour);
        const std::uint8_t taken = static_cast<std::uint8_t>(3 - move.Colour);
        for (int i = 0; i < FManager.CapturedCount; ++i) {
            const TBoardPoint& q = FManager.CapturedPoints[static_cast<std::size_t>(i)];
            Changed(q.Col * PatternBoardSize + q.Row, taken, TGoManager::Empty);
        }
        return true;
    }

    void Place(int point, std::uint8_t colour)
    {
        const std::uint8_t old = FManager.Board[static_cast<std::size_t>(point)];
        FManager.Board[static_cast<std::size_t>(point)] = colour;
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

    TGoManager FManager;
    // The record a row's moves are decoded in.
    TGoInOut FStored;
    std::vector<std::uint8_t> FEntries;
    const std::vector<int>* FActive = nullptr;
    const std::vector<TPatternVariant>* FVariants = nullptr;
    std::vector<int> FMismatch;
};

void TPositionSearch::ReadCatalogue(TTarvelDbf& store)
{
    // A copy: the table's list is valid only until its next non-const call.
    const std::vector<std::int32_t> rows = store.Table.VisibleRecNos();
    ReadCatalogue(store, rows);
}

void TPositionSearch::ReadCatalogue(TTarvelDbf& store, const std::vector<std::int32_t>& rows)
{
    Entries.clear();
    FOccupied.clear();
    FKnown.clear();
    Unreadable = 0;
    MoveFileName = store.MoveFilePath();
    TDbfTable& table = store.Table;
    const int start = table.FieldIndex("START");
    const int count = table.FieldIndex("COUNT");
    const int result = table.FieldIndex("RESULT");
    const int memo = table.FieldIndex("MEMO");
    Memos.clear();
    if (start < 0 || count < 0)
        throw DbfError("the library table has no START or COUNT field");
    Entries.reserve(rows.size());
    for (const std::int32_t recNo : rows) {
        TSearchEntry entry;
        entry.RecNo = recNo;
        try {
            entry.Start = ToInteger(Trimmed(table.PeekFieldText(recNo, start)));
            entry.Count = ToInteger(Trimmed(table.PeekFieldText(recNo, count)));
        } catch (const std::exception&) {
            ++Unreadable;
            continue;
        }
        if (result >= 0) {
            const std::string text = table.PeekFieldText(recNo, result);
            entry.BlackWon = ResultSaysBlackWon(text);
            entry.WhiteWon = ResultSaysWhiteWon(text);
        }
        if (memo >= 0) {
            std::string text = Trimmed(table.PeekFieldText(recNo, memo));
            if (!text.empty()) {
                entry.Memo = static_cast<std::int32_t>(Memos.size());
                Memos.push_back(std::move(text));
            }
        }
        Entries.push_back(entry);
    }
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
    TMoveFile moveFile;
    moveFile.OpenForReading(MoveFileName);
    if (FKnown.size() != Entries.size()) {
        FOccupied.assign(Entries.size(), {});
        FKnown.assign(Entries.size(), 0);
    }
    const std::vector<TPatternVariant> variants = pattern.Variants();
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    const std::int64_t total = static_cast<std::int64_t>(Entries.size());
    threads = static_cast<unsigned>(std::clamp<std::int64_t>(total / EntriesPerTake, 1, threads));

    std::atomic<std::int64_t> nextTake{0};
    std::atomic<std::int64_t> unreadable{0};
    std::atomic<std::int64_t> finished{0};
    std::atomic<bool> stopped{false};
    std::mutex telling;
    if (progress && !progress(0))
        stopped = true;
    const std::string noMemo;
    std::vector<std::vector<TPositionMatch>> found(threads);
    auto work = [&](unsigned w) {
        TWorker worker;
        std::vector<int> active;
        active.reserve(variants.size());
        while (!stopped.load(std::memory_order_relaxed)) {
            const std::int64_t first = nextTake.fetch_add(EntriesPerTake, std::memory_order_relaxed);
            if (first >= total)
                break;
            const std::int64_t last = std::min(first + EntriesPerTake, total);
            for (std::int64_t e = first; e < last; ++e) {
                const TSearchEntry& entry = Entries[static_cast<std::size_t>(e)];
                const std::string& memo = entry.Memo >= 0 ? Memos[static_cast<std::size_t>(entry.Memo)] : noMemo;
                TOccupied& occupied = FOccupied[static_cast<std::size_t>(e)];
                bool read = false;
                if (FKnown[static_cast<std::size_t>(e)] == 0) {
                    if (!worker.Read(moveFile, entry, memo)) {
                        unreadable.fetch_add(1, std::memory_order_relaxed);
                        continue;
                    }
                    worker.Game.Occupied(occupied.Black, occupied.White);
                    FKnown[static_cast<std::size_t>(e)] = 1;
                    read = true;
                }
                active.clear();
                for (std::size_t v = 0; v < variants.size(); ++v)
                    if (variants[v].NeedBlack.Within(occupied.Black) && variants[v].NeedWhite.Within(occupied.White))
                        active.push_back(static_cast<int>(v));
                if (active.empty())
                    continue;
                if (!read && !worker.Read(moveFile, entry, memo)) {
                    unreadable.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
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
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < threads; ++w)
        pool.emplace_back(work, w);
    work(0);
    for (std::thread& t : pool)
        t.join();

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
