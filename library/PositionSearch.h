#pragma once

#include "library/PositionPattern.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDbfTable;
class TTarvelDbf;

// One game of a library as the position search reads it: its row, where its moves lie in the
// move file, and how it ended.
struct TSearchEntry {
    std::int32_t RecNo = 0;
    std::int32_t Start = 0;  // the first 700-byte block, from 1
    std::int32_t Count = 0;  // move byte pairs stored
    std::int32_t Memo = -1;  // the row's MEMO in TPositionSearch::Memos, -1 when it is empty
    bool BlackWon = false;
    bool WhiteWon = false;
};

// A game that reached the pattern, at the first move after which it did.
struct TPositionMatch {
    // NextPoint when the game ends at the match.
    static constexpr std::int16_t NoNextMove = -2;
    // NextPoint of a pass.
    static constexpr std::int16_t NextPass = -1;

    std::int32_t Entry = 0;  // index in the search's Entries
    std::int32_t RecNo = 0;
    // Moves played (passes included, refused moves not) when the region held the pattern; 0 at
    // the start, before the first move.
    std::int32_t Move = 0;
    int Symmetry = 0;
    bool Swapped = false;
    // The move played next, taken back through the inverse symmetry to the pattern's own board, or
    // NextPass / NoNextMove.
    std::int16_t NextPoint = NoNextMove;
    // Whether the pattern's black side won (the game's white one when the colours were swapped).
    bool BlackWon = false;
};

// The search of a library for the games whose board held a position in a region, under any of the
// board's symmetries and, when asked, with the colours swapped.
//
// The catalogue is read on every core: each thread takes a slice of the rows, reads them and the
// moves of their games with a few large reads, and builds the games' pre-filter in the same pass:
// the points each colour ever occupied, read from the move bytes without a replay. A search splits
// the games among worker threads, each replaying its games with the board engine's rules
// (TSearchBoard), and replays a game only when the pre-filter lets it through: the occupied points
// must hold the pattern's stones under at least one variant. The pre-filter is kept in memory for
// the next search; it is only ever derived from the move file, and nothing is written anywhere.
class TPositionSearch {
public:
    // The games searched, in the order the results keep.
    std::vector<TSearchEntry> Entries;
    // The move file the entries point into; opened for reading only by each search.
    std::string MoveFileName;
    // The MEMO texts of the entries that have one (they say how the row's moves hold setup stones).
    std::vector<std::string> Memos;
    // Rows whose START, COUNT or moves could not be read by the latest catalogue or search.
    std::int64_t Unreadable = 0;

    // The rows the library's table shows (live and passing its filter), read without moving the
    // cursor, and the pre-filter of their games; replaces Entries and takes the store's move file.
    // Must run on the thread that owns the store, which stays unchanged until it returns. threads
    // 0 means one per core the process may use. A table whose header counts rows its file lacks
    // is read in the rows it holds; a move file that cannot be opened gives EInOutError; a row
    // whose START or COUNT is not a number is left out and counted in Unreadable.
    void ReadCatalogue(TTarvelDbf& store, unsigned threads = 0);
    // The same for the given physical rows (1..RecordCount), in the order given; a row outside the
    // table or beyond the file's end is left out and counted in Unreadable.
    void ReadCatalogue(TTarvelDbf& store, const std::vector<std::int32_t>& recNos, unsigned threads = 0);
    // The rows an open table shows and the games in moveFileName, for a reader that opens the
    // table alone: a search needs none of what the store builds when it opens a library.
    void ReadCatalogue(const TDbfTable& table, const std::string& moveFileName, unsigned threads = 0);
    // ReadCatalogue(table, moveFileName) and Run(pattern) in one pass: each game is searched as
    // soon as its row and moves are read, on every core, without waiting for the rest of the
    // catalogue. Returns what Run returns; Entries and the pre-filter are then those of
    // ReadCatalogue, and Unreadable counts the rows and the games that could not be read.
    std::vector<TPositionMatch> Search(const TDbfTable& table, const std::string& moveFileName,
                                       const TPositionPattern& pattern, unsigned threads = 0);

    // Searches every entry and returns the matches in entry order. threads 0 means one per core
    // the process may use. When stop turns true the workers finish the game in hand and the
    // matches found so far are returned. done, when given, counts the entries finished, for a
    // progress display. Throws EInOutError when the move file cannot be opened.
    std::vector<TPositionMatch> Run(const TPositionPattern& pattern, unsigned threads = 0,
                                    const std::atomic<bool>* stop = nullptr, std::atomic<std::int64_t>* done = nullptr);
    // The same, telling progress how many entries are finished after each share a worker takes;
    // progress is called from the workers (one at a time) and stops the search by returning false.
    std::vector<TPositionMatch> Run(const TPositionPattern& pattern, unsigned threads,
                                    const std::function<bool(std::int64_t done)>& progress);

    // Whether the pre-filter of every entry is held (after a search that was not stopped).
    bool HasPrefilter() const;

private:
    struct TOccupied {
        TPointSet Black;
        TPointSet White;
    };
    class TWorker;

    // Every ReadCatalogue and Search: recNos nullptr reads the rows the table shows; with a
    // pattern, the games are searched in the same pass and their matches put in matches.
    void ReadRows(const TDbfTable& table, const std::string& moveFileName, const std::vector<std::int32_t>* recNos,
                  unsigned threads, const TPositionPattern* pattern, std::vector<TPositionMatch>* matches);

    // The pre-filter of each entry, filled in where FKnown says so (at least Entries.size() sets).
    std::unique_ptr<TOccupied[]> FOccupied;
    // 1 for each entry whose FOccupied is filled in (bytes, not bool, so workers write distinct bytes).
    std::vector<std::uint8_t> FKnown;
};

// The next moves of the matched games, counted per point of the pattern's region.
struct TContinuation {
    // Labels are "A".."Z", then "AA", "AB"...; the row of moves outside the region and passes has
    // an empty label and Point -1 (shown as "其他").
    std::string Label;
    int Point = -1;
    int Count = 0;
    int BlackWins = 0;
    std::int32_t FirstRecNo = 0;  // the first matching game, in entry order, that played it
};

// The continuation table: one row per region point played next, by count (then by the first game
// that played it), then the "other" row when any next move left the region or passed. Games that
// end at their match move have no next move and are not counted.
std::vector<TContinuation> ContinuationTable(const std::vector<TPositionMatch>& matches, const TPatternRegion& region);

// Whether a result (the words form the library keeps, or "B+..."/"W+...") says black or white won.
bool ResultSaysBlackWon(const std::string& result);
bool ResultSaysWhiteWon(const std::string& result);
