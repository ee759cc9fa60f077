/*
 * Holds the position search to a slow plain check over real games, and to hand-worked results over
 * small inputs. The suite's setup imports the fixture games into one temporary library and keeps
 * the board after each move of every stored game. SearchAndCheck runs a pattern through the search
 * in two ways, compares these with each other and walks the matches beside the kept games. The
 * tests on that library differ mainly in the pattern they choose, often a region cut out of a kept
 * board by Moved; the later ones need no fixture games. A point is one number, column * 19 + row,
 * both from 0.
 */
#include "library/PositionSearch.h"

#include "LibraryTestSupport.h"
#include "library/LibraryStore.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using TBoard = std::array<std::uint8_t, PatternPointCount>;

// Every position of a game as the board shows it when the game is opened from the library: the
// position after k moves, for k from 0 to the number of moves.
struct TGamePositions {
    std::int32_t RecNo = 0;
    // One entry more than Moves: After[0] is the board before the first move, and Moves[k] leads
    // from After[k] to After[k + 1].
    std::vector<TBoard> After;
    std::vector<std::int16_t> Moves;  // the point of move k, -1 for a pass
};

std::uint8_t SwapColour(std::uint8_t v)
{
    return v == 1 || v == 2 ? static_cast<std::uint8_t>(3 - v) : v;
}

// The plain check: the first position of the game whose region, moved by any symmetry and
// perhaps with its colours swapped, holds the pattern; -1 when none does.
int FirstMatchByBruteForce(const TGamePositions& game, const TPositionPattern& pattern)
{
    // The position is the outer loop, so the earliest one wins whichever orientation fits it. The
    // result does not tell which symmetry or swap that was; HoldsUnder covers that part.
    for (std::size_t k = 0; k < game.After.size(); ++k)
        for (int swap = 0; swap <= (pattern.SwapColours ? 1 : 0); ++swap)
            for (int s = 0; s < 8; ++s) {
                bool all = true;
                for (int p = 0; p < PatternPointCount && all; ++p) {
                    if (!pattern.Region.Contains(p))
                        continue;
                    // Pattern point p is looked for at its image Map(s, p) on the board. Empty
                    // points of the region are compared too, so an extra stone there rules the
                    // position out.
                    const std::uint8_t want = swap ? SwapColour(pattern.Board[p]) : pattern.Board[p];
                    all = game.After[k][TBoardSymmetry::Map(s, p)] == want;
                }
                if (all)
                    return static_cast<int>(k);
            }
    return -1;
}

// Checks just the orientation a match reports. Several can fit one position, as when the pattern
// is its own mirror image, so the reported symmetry is tested for holding and not compared with a
// single expected value.
bool HoldsUnder(const TBoard& board, const TPositionPattern& pattern, int symmetry, bool swapped)
{
    for (int p = 0; p < PatternPointCount; ++p) {
        if (!pattern.Region.Contains(p))
            continue;
        const std::uint8_t want = swapped ? SwapColour(pattern.Board[p]) : pattern.Board[p];
        if (board[TBoardSymmetry::Map(symmetry, p)] != want)
            return false;
    }
    return true;
}

// The pattern of a position, moved by a symmetry (its region too) and perhaps colour-swapped.
TPositionPattern Moved(const TBoard& board, const TPatternRegion& region, int symmetry, bool swap)
{
    TPositionPattern pattern;
    for (int p = 0; p < PatternPointCount; ++p)
        if (region.Contains(p))
            pattern.Board[TBoardSymmetry::Map(symmetry, p)] = swap ? SwapColour(board[p]) : board[p];
    // Two opposite corners are enough to move the rectangle, but a symmetry can change which is
    // left or upper, hence the minima and maxima. The clockwise quarter turn takes the corners 0,0
    // and 8,8 to 18,0 and 10,8, which sort into 10,0 to 18,8, the top right.
    const int a = TBoardSymmetry::Map(symmetry, region.Col1 * 19 + region.Row1);
    const int b = TBoardSymmetry::Map(symmetry, region.Col2 * 19 + region.Row2);
    pattern.Region = {std::min(a / 19, b / 19), std::min(a % 19, b % 19), std::max(a / 19, b / 19),
                      std::max(a % 19, b % 19)};
    pattern.SwapColours = swap;
    return pattern;
}

// A library made of the real games in the fixture folder, and every position of each game as the
// library gives the game back.
class PositionSearchReal : public ::testing::Test {
protected:
    // Runs once, so the tests share Folder and Games. The boards come from the games as ReadGame
    // gives them back, not from the source files, so the plain check works on the stored records.
    static void SetUpTestSuite()
    {
        Folder = new TempFolder;
        Games = new std::vector<TGamePositions>;
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(*Folder / "real.dbf"));
        std::vector<std::string> files;
        for (const auto& f : std::filesystem::directory_iterator(std::string(TARVEL_FIXTURES) + "/search"))
            if (f.path().extension() == ".sgf" || f.path().extension() == ".mgt")
                files.push_back(f.path().string());
        // Directory order is unspecified and the tests name games by index, so sorting keeps row
        // numbers and indices the same on each run.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files)
            store.ImportFile(f);
        TGoInOut record;
        for (store.Table.First(); !store.Table.Eof(); store.Table.Next()) {
            record.Clear();
            store.ReadGame(record);
            Games->push_back(PositionsOf(record, store.Table.RecNo()));
        }
        store.CloseLibrary();
    }
    static void TearDownTestSuite()
    {
        delete Games;
        delete Folder;
    }

    // Works in two passes. The first replays the source to learn which moves the manager accepts;
    // the second rebuilds the board after each of those. Move numbers thus count accepted moves:
    // if the fifth of ten is refused, the sixth takes its number and the game has ten boards, for
    // 0 to 9 moves.
    static TGamePositions PositionsOf(const TGoInOut& source, std::int32_t recNo)
    {
        TGamePositions game;
        game.RecNo = recNo;
        TGoInOut loaded;
        TGoManager manager;
        // Loaded as the board loads a game: its setup stones, then its moves; the refused ones drop out.
        manager.Reset();
        manager.PlaceSetup(source);
        // Assign brings the setup along with the moves; a count of 0 then drops the moves alone,
        // since Rebuild still needs the setup.
        loaded.Assign(source);
        loaded.MoveCount = 0;
        manager.Replay(source, 0, source.MoveCount);
        for (const TPlayedMove& move : manager.Played)
            loaded.AddMove(move.Col, move.Row, move.Colour);
        const int total = loaded.MoveCount;
        for (int k = 0; k <= total; ++k) {
            manager.Rebuild(loaded, k);
            game.After.push_back(manager.Board);
            if (k < total)
                game.Moves.push_back(
                    loaded.IsPass(k) ? TPositionMatch::NextPass
                                     : static_cast<std::int16_t>(loaded.Moves[2 * k] * 19 + loaded.Moves[2 * k + 1]));
        }
        return game;
    }

    // Runs the search and holds every found and every missed game to the plain check.
    std::vector<TPositionMatch> SearchAndCheck(const TPositionPattern& pattern)
    {
        TTarvelDbf store;
        EXPECT_NE(nullptr, store.OpenLibrary(*Folder / "real.dbf"));
        TPositionSearch search;
        search.ReadCatalogue(store);
        const std::vector<TPositionMatch> matches = search.Run(pattern, 3);
        EXPECT_EQ(0, search.Unreadable);
        // The catalogue and the search in one pass find the same.
        TPositionSearch fused;
        const std::vector<TPositionMatch> together = fused.Search(store.Table, store.MoveFilePath(), pattern, 2);
        EXPECT_EQ(0, fused.Unreadable);
        EXPECT_TRUE(fused.HasPrefilter());
        EXPECT_EQ(search.Entries.size(), fused.Entries.size());
        // The four-iterator form also fails on different lengths. Comparing Entry as well as RecNo
        // demands that both ways number their catalogue entries alike.
        EXPECT_TRUE(std::equal(matches.begin(), matches.end(), together.begin(), together.end(),
                               [](const TPositionMatch& a, const TPositionMatch& b) {
                                   return a.Entry == b.Entry && a.RecNo == b.RecNo && a.Move == b.Move
                                          && a.Symmetry == b.Symmetry && a.Swapped == b.Swapped
                                          && a.NextPoint == b.NextPoint && a.BlackWon == b.BlackWon;
                               }));
        // Matches and games are walked side by side, which relies on both being in row order with
        // at most one match a game. A match out of order or repeated is not taken, so m stays
        // behind and the count after the loop fails.
        std::size_t m = 0;
        for (const TGamePositions& game : *Games) {
            SCOPED_TRACE("row " + std::to_string(game.RecNo));
            const int expected = FirstMatchByBruteForce(game, pattern);
            const bool found = m < matches.size() && matches[m].RecNo == game.RecNo;
            EXPECT_EQ(expected >= 0, found);
            if (!found)
                continue;
            const TPositionMatch& match = matches[m++];
            EXPECT_EQ(expected, match.Move);
            EXPECT_TRUE(
                HoldsUnder(game.After[static_cast<std::size_t>(match.Move)], pattern, match.Symmetry, match.Swapped));
            // The next move is reported as seen from the pattern, so the played point goes back
            // through the inverse of the match's symmetry. Under symmetry 1 the pattern's point 0
            // lies at 18 * 19 + 0 = 342 on the board, and a move there is expected as 0. A pass is
            // no point and keeps its value.
            std::int16_t next = TPositionMatch::NoNextMove;
            if (match.Move < static_cast<int>(game.Moves.size())) {
                const std::int16_t played = game.Moves[static_cast<std::size_t>(match.Move)];
                next = played < 0 ? played
                                  : static_cast<std::int16_t>(
                                      TBoardSymmetry::Map(TBoardSymmetry::Inverse(match.Symmetry), played));
            }
            EXPECT_EQ(next, match.NextPoint);
        }
        EXPECT_EQ(matches.size(), m) << "matches of rows that are not games";
        return matches;
    }

    static TempFolder* Folder;
    static std::vector<TGamePositions>* Games;
};

TempFolder* PositionSearchReal::Folder = nullptr;
std::vector<TGamePositions>* PositionSearchReal::Games = nullptr;

// Each case is tried in 16 orientations, 2 colourings by 8 symmetries. The game must be among the
// matches, but perhaps at an earlier move, because the region can already look the same before the
// chosen position.
TEST_F(PositionSearchReal, PositionsOfAGameFindItAtTheirMoveOrBeforeUnderEverySymmetry)
{
    // The cases name games and moves by number, so the size of the fixture set and the length of
    // its last game, index 24, are pinned first.
    ASSERT_EQ(25u, Games->size());
    ASSERT_EQ(78u, Games->back().Moves.size()) << "the handicap game, with its passes";
    struct TCase {
        std::size_t Game;
        int Move;
        TPatternRegion Region;
    };
    const TCase cases[] = {
        {0, 6, TPatternRegion::TopRight()},
        {3, 20, TPatternRegion::BottomLeft()},
        {7, 45, TPatternRegion::Whole()},
        {11, 12, TPatternRegion::TopLeft()},
        {15, 90, {4, 2, 12, 9}},
        {19, 30, TPatternRegion::BottomRight()},
        {22, 150, TPatternRegion::Whole()},
        {5, 1, TPatternRegion::TopLeft()},
        // The handicap game: its setup alone, after its pass and the two black moves in a row, and
        // at its end after the last passes.
        {24, 0, TPatternRegion::Whole()},
        {24, 15, TPatternRegion::TopRight()},
        {24, 78, TPatternRegion::Whole()},
    };
    for (const TCase& c : cases) {
        const TGamePositions& game = (*Games)[c.Game];
        // A move number beyond the end falls back to the last position: with 61 boards, 90 becomes
        // 60.
        const int move = std::min(c.Move, static_cast<int>(game.After.size()) - 1);
        for (int swap = 0; swap <= 1; ++swap)
            for (int s = 0; s < 8; ++s) {
                SCOPED_TRACE("game " + std::to_string(c.Game) + " move " + std::to_string(move) + " symmetry "
                             + TBoardSymmetry::Name(s) + (swap ? " swapped" : ""));
                const TPositionPattern pattern = Moved(game.After[static_cast<std::size_t>(move)], c.Region, s, swap);
                const std::vector<TPositionMatch> matches = SearchAndCheck(pattern);
                const auto own = std::find_if(matches.begin(), matches.end(),
                                              [&](const TPositionMatch& m) { return m.RecNo == game.RecNo; });
                ASSERT_NE(matches.end(), own);
                EXPECT_LE(own->Move, move);
            }
    }
}

TEST_F(PositionSearchReal, ColourSwappedPatternIsFoundOnlyWhenAsked)
{
    const TGamePositions& game = (*Games)[2];
    TPositionPattern pattern = Moved(game.After[25], TPatternRegion::Whole(), 0, true);
    // Moved has set the flag along with the exchanged colours; the first search must run without
    // it.
    pattern.SwapColours = false;
    EXPECT_TRUE(SearchAndCheck(pattern).empty());
    pattern.SwapColours = true;
    EXPECT_FALSE(SearchAndCheck(pattern).empty());
}

TEST_F(PositionSearchReal, PatternThatNoGameReachesFindsNothing)
{
    // A black wall along the first line of a corner, with white inside it.
    TPositionPattern pattern;
    pattern.Region = TPatternRegion::TopLeft();
    for (int c = 0; c < 9; ++c)
        pattern.Board[c * 19 + 0] = TGoManager::Black;
    pattern.Board[4 * 19 + 1] = TGoManager::White;
    // The plain check inside also confirms that no fixture game reaches this pattern, so an empty
    // result is the right answer and not a missed match.
    EXPECT_TRUE(SearchAndCheck(pattern).empty());
}

TEST_F(PositionSearchReal, RandomRectanglesAgreeWithThePlainCheck)
{
    // The standard fixes the output of mt19937 for a given seed, and the draws are made in
    // separate declarators, so the 40 rounds come out in the same order each time.
    std::mt19937 random(16);
    for (int round = 0; round < 40; ++round) {
        const TGamePositions& game = (*Games)[random() % Games->size()];
        const int move = static_cast<int>(random() % game.After.size());
        const int c1 = static_cast<int>(random() % 19), c2 = static_cast<int>(random() % 19);
        const int r1 = static_cast<int>(random() % 19), r2 = static_cast<int>(random() % 19);
        const TPatternRegion region{std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
        SCOPED_TRACE("round " + std::to_string(round));
        SearchAndCheck(
            Moved(game.After[static_cast<std::size_t>(move)], region, static_cast<int>(random() % 8), false));
    }
}

TEST_F(PositionSearchReal, StoppedSearchKeepsWhatItFound)
{
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.OpenLibrary(*Folder / "real.dbf"));
    TPositionSearch search;
    search.ReadCatalogue(store);
    TPositionPattern empty;  // the empty board: every game without setup stones holds it at its start
    const std::atomic<bool> stop{true};
    std::atomic<std::int64_t> done{0};
    EXPECT_TRUE(search.Run(empty, 2, &stop, &done).empty());
    EXPECT_EQ(0, done.load());
    const std::vector<TPositionMatch> all = search.Run(empty, 2, nullptr, &done);
    // Of the 25 games the handicap one starts with stones on the board, which leaves 24 matches;
    // done still counts all 25.
    ASSERT_EQ(Games->size() - 1, all.size());
    EXPECT_EQ(static_cast<std::int64_t>(Games->size()), done.load());
    EXPECT_TRUE(search.HasPrefilter());
    for (const TPositionMatch& m : all)
        EXPECT_EQ(0, m.Move);
}

// A library of hand-made games, for the continuation table.
TEST(PositionSearch, ContinuationsAreCountedPerPointAndLabelledByFrequency)
{
    TempFolder folder;
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(folder / "c.dbf"));
    // Each game: black's first stone on a 4-4 point, then white's answer.
    struct TGame {
        const char* Sgf;
    };
    // Mirrored, the second and third games fall on the first: pd at 15,3 becomes 3,3 and its
    // answer qc at 16,2 becomes 2,2, the same as cc. The third game does this with its rows.
    const TGame games[] = {
        {"(;RE[B+R];B[dd];W[cc])"},    // A after the top-left 4-4: 3-3 invasion
        {"(;RE[W+2.5];B[pd];W[qc])"},  // the same under a mirror
        {"(;RE[B+1.5];B[dp];W[cq])"},  // and again
        {"(;RE[W+R];B[dd];W[fc])"},    // B: the approach
        {"(;RE[B+R];B[pp];W[jj])"},    // outside the corner: other
        {"(;RE[B+R];B[dd])"},          // no next move: not counted
        {"(;RE[B+R];B[dc];W[dd])"},    // never the pattern
    };
    for (const TGame& g : games) {
        TGoInOut record;
        record.LoadSgfText(g.Sgf);
        store.AddGame(record);
    }
    TPositionPattern pattern;
    pattern.Board[3 * 19 + 3] = TGoManager::Black;
    pattern.Region = TPatternRegion::TopLeft();
    TPositionSearch search;
    search.ReadCatalogue(store);
    const std::vector<TPositionMatch> matches = search.Run(pattern);
    // Six of the seven games hold the lone corner stone. The sixth matches but has nothing after
    // it, so the counts below add up to 5.
    ASSERT_EQ(6u, matches.size());
    EXPECT_EQ(1, matches[0].Move);
    const std::vector<TContinuation> table = ContinuationTable(matches, pattern.Region);
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ("A", table[0].Label);
    EXPECT_EQ(2 * 19 + 2, table[0].Point);
    EXPECT_EQ(3, table[0].Count);
    EXPECT_EQ(2, table[0].BlackWins);
    EXPECT_EQ(1, table[0].FirstRecNo);
    EXPECT_EQ("B", table[1].Label);
    EXPECT_EQ(5 * 19 + 2, table[1].Point);
    EXPECT_EQ(1, table[1].Count);
    EXPECT_EQ(0, table[1].BlackWins);
    EXPECT_EQ(4, table[1].FirstRecNo);
    // Moves outside the region share one row with no label and point -1. It comes last though its
    // count equals that of B.
    EXPECT_EQ("", table[2].Label);
    EXPECT_EQ(-1, table[2].Point);
    EXPECT_EQ(1, table[2].Count);
    EXPECT_EQ(5, table[2].FirstRecNo);
}

TEST(PositionSearch, RegionTexts)
{
    struct TCase {
        const char* Text;
        bool Ok;
        TPatternRegion Region;
    };
    const TCase cases[] = {
        {"whole", true, {0, 0, 18, 18}},
        {"tl", true, {0, 0, 8, 8}},
        {"tr", true, {10, 0, 18, 8}},
        {"bl", true, {0, 10, 8, 18}},
        {"br", true, {10, 10, 18, 18}},
        {"2,3,7,5", true, {2, 3, 7, 5}},
        {"7,5,2,3", true, {2, 3, 7, 5}},
        {"0,0,19,3", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4x", false, {}},
        {"", false, {}},
        {"-1,0,3,3", false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TPatternRegion region;
        ASSERT_EQ(c.Ok, TPatternRegion::Parse(c.Text, region));
        if (!c.Ok)
            continue;
        EXPECT_EQ(c.Region.Col1, region.Col1);
        EXPECT_EQ(c.Region.Row1, region.Row1);
        EXPECT_EQ(c.Region.Col2, region.Col2);
        EXPECT_EQ(c.Region.Row2, region.Row2);
    }
}

TEST(PositionSearch, SymmetriesAreEightDistinctMovesOfTheBoardEachUndoneByItsInverse)
{
    // Column 2, row 5 lies on no axis or diagonal of the board, so its eight images differ; the
    // centre would map to itself each time and prove nothing.
    const int probe = 2 * 19 + 5;
    std::vector<int> images;
    for (int s = 0; s < TBoardSymmetry::Count; ++s) {
        for (int p = 0; p < PatternPointCount; ++p)
            EXPECT_EQ(p, TBoardSymmetry::Map(TBoardSymmetry::Inverse(s), TBoardSymmetry::Map(s, p))) << s;
        images.push_back(TBoardSymmetry::Map(s, probe));
    }
    std::sort(images.begin(), images.end());
    EXPECT_EQ(images.end(), std::adjacent_find(images.begin(), images.end()));
    // The quarter turn is clockwise: the top-left corner goes to the top right.
    EXPECT_EQ(18 * 19 + 0, TBoardSymmetry::Map(1, 0));
}

}  // namespace
