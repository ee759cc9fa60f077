// The position search's catalogue: the rows it takes from the table and the pre-filter it builds
// on several threads, against what the table and a search without that pre-filter say.

#include "LibraryTestSupport.h"
#include "library/FieldText.h"
#include "library/LibraryStore.h"
#include "library/PositionSearch.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Games = 5000;  // more than two of the catalogue's slices of rows

// A library of short games: every seventh one with handicap stones (stored with a MEMO), every
// eleventh one deleted, and one row whose START is no number.
class PositionSearchCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Folder = new TempFolder;
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(Name()));
        std::mt19937 random(27);
        for (int g = 1; g <= Games; ++g) {
            TGoInOut game;
            game.PlayerBlack = "black" + std::to_string(g % 13);
            game.Result = g % 3 == 0 ? "B+R" : "W+0.5";
            if (g % 7 == 0) {
                game.SetupBlack = {{3, 3}, {15, 15}};
                game.PlayerToMove = TGoInOut::White;
            }
            const int moves = 10 + static_cast<int>(random() % 40);
            for (int m = 0; m < moves; ++m)
                game.AddMove(static_cast<std::uint8_t>(random() % 19), static_cast<std::uint8_t>(random() % 19));
            store.AddGame(game);
        }
        for (int g = 11; g <= Games; g += 11) {
            store.Table.SetRecNo(g);
            store.DeleteGame();
        }
        store.Table.SetRecNo(BadRow);
        store.Table.Edit();
        store.Table.SetFieldText("START", "x");
        store.Table.Post();
        store.CloseLibrary();
    }
    static void TearDownTestSuite() { delete Folder; }

    static std::string Name() { return *Folder / "many.dbf"; }

    // What the catalogue must hold for one row, read through the table's own cursorless reading.
    static void ExpectEntryOfRow(const TTarvelDbf& store, const TPositionSearch& search, const TSearchEntry& entry)
    {
        const TDbfTable& table = store.Table;
        SCOPED_TRACE("row " + std::to_string(entry.RecNo));
        EXPECT_EQ(ToInteger(Trimmed(table.PeekFieldText(entry.RecNo, table.FieldIndex("START")))), entry.Start);
        EXPECT_EQ(ToInteger(Trimmed(table.PeekFieldText(entry.RecNo, table.FieldIndex("COUNT")))), entry.Count);
        const std::string result = table.PeekFieldText(entry.RecNo, table.FieldIndex("RESULT"));
        EXPECT_EQ(ResultSaysBlackWon(result), entry.BlackWon);
        EXPECT_EQ(ResultSaysWhiteWon(result), entry.WhiteWon);
        const std::string memo = Trimmed(table.PeekFieldText(entry.RecNo, table.FieldIndex("MEMO")));
        ASSERT_EQ(!memo.empty(), entry.Memo >= 0);
        if (entry.Memo >= 0) {
            EXPECT_EQ(memo, search.Memos[static_cast<std::size_t>(entry.Memo)]);
        }
    }

    static TPositionPattern HandicapCorner()
    {
        TPositionPattern pattern;
        pattern.Board[3 * 19 + 3] = TGoManager::Black;
        pattern.Region = TPatternRegion::TopLeft();
        return pattern;
    }

    static constexpr std::int32_t BadRow = 3000;
    static TempFolder* Folder;
};

TempFolder* PositionSearchCatalogue::Folder = nullptr;

TEST_F(PositionSearchCatalogue, HoldsEveryShownRowInOrderOnAnyNumberOfThreads)
{
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.OpenLibrary(Name()));
    const std::vector<std::int32_t> shown = store.Table.VisibleRecNos();
    for (const unsigned threads : {1u, 3u, 8u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        TPositionSearch search;
        search.ReadCatalogue(store, threads);
        EXPECT_EQ(1, search.Unreadable) << "the row whose START is no number";
        ASSERT_EQ(shown.size() - 1, search.Entries.size());
        std::size_t e = 0;
        for (const std::int32_t recNo : shown) {
            if (recNo == BadRow)
                continue;
            ASSERT_EQ(recNo, search.Entries[e].RecNo);
            ExpectEntryOfRow(store, search, search.Entries[e++]);
        }
        EXPECT_TRUE(search.HasPrefilter());
    }
}

TEST_F(PositionSearchCatalogue, PrefilterFindsWhatASearchWithoutItFinds)
{
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.OpenLibrary(Name()));
    TPositionSearch search;
    search.ReadCatalogue(store, 4);
    // The same games with no pre-filter: the search reads and replays every one of them.
    TPositionSearch plain;
    plain.Entries = search.Entries;
    plain.Memos = search.Memos;
    plain.MoveFileName = search.MoveFileName;
    ASSERT_FALSE(plain.HasPrefilter());

    TPositionPattern stones;  // two stones side by side, and nothing else matters
    stones.Region = {4, 4, 5, 4};
    stones.Board[4 * 19 + 4] = TGoManager::Black;
    stones.Board[5 * 19 + 4] = TGoManager::White;
    for (const TPositionPattern& pattern : {HandicapCorner(), stones}) {
        const std::vector<TPositionMatch> found = search.Run(pattern, 5);
        const std::vector<TPositionMatch> all = plain.Run(pattern, 2);
        ASSERT_EQ(all.size(), found.size());
        ASSERT_FALSE(found.empty());
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(all[k].RecNo, found[k].RecNo);
            EXPECT_EQ(all[k].Move, found[k].Move);
            EXPECT_EQ(all[k].Symmetry, found[k].Symmetry);
            EXPECT_EQ(all[k].NextPoint, found[k].NextPoint);
        }
    }
    // The catalogue and the search in one pass, over several slices, find the same.
    for (const TPositionPattern& pattern : {HandicapCorner(), stones}) {
        TPositionSearch fused;
        const std::vector<TPositionMatch> together = fused.Search(store.Table, store.MoveFilePath(), pattern, 3);
        const std::vector<TPositionMatch> apart = search.Run(pattern);
        EXPECT_EQ(1, fused.Unreadable) << "the row whose START is no number";
        ASSERT_EQ(apart.size(), together.size());
        for (std::size_t k = 0; k < apart.size(); ++k) {
            EXPECT_EQ(apart[k].Entry, together[k].Entry);
            EXPECT_EQ(apart[k].RecNo, together[k].RecNo);
            EXPECT_EQ(apart[k].Move, together[k].Move);
            EXPECT_EQ(apart[k].BlackWon, together[k].BlackWon);
        }
    }
    // Every handicap game holds the corner before its first move, as its setup.
    const std::vector<TPositionMatch> corner = search.Run(HandicapCorner());
    int atStart = 0;
    for (const TPositionMatch& m : corner)
        atStart += m.Move == 0 ? 1 : 0;
    EXPECT_EQ(Games / 7 - Games / 77, atStart);
}

TEST_F(PositionSearchCatalogue, GivenRowsKeepTheirOrderAndRowsOutsideTheTableAreUnreadable)
{
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.OpenLibrary(Name()));
    // A grid sorted backwards, with a row scattered in, and rows the table does not have.
    std::vector<std::int32_t> rows = {Games + 1, 17, 0};
    for (std::int32_t r = Games; r >= 1; r -= 3)
        rows.push_back(r);
    rows.push_back(-4);
    TPositionSearch search;
    search.ReadCatalogue(store, rows, 6);
    EXPECT_EQ(3, search.Unreadable);
    std::size_t e = 0;
    for (const std::int32_t recNo : rows) {
        if (recNo < 1 || recNo > Games)
            continue;
        ASSERT_LT(e, search.Entries.size());
        ASSERT_EQ(recNo, search.Entries[e].RecNo);
        ExpectEntryOfRow(store, search, search.Entries[e++]);
    }
    EXPECT_EQ(e, search.Entries.size());

    store.Table.Filter = "black5";
    store.Table.Filtered = true;
    store.Table.Refresh();
    TPositionSearch filtered;
    filtered.ReadCatalogue(store);
    ASSERT_EQ(store.Table.VisibleRecNos().size(), filtered.Entries.size());
    for (std::size_t k = 0; k < filtered.Entries.size(); ++k)
        EXPECT_EQ(store.Table.VisibleRecNos()[k], filtered.Entries[k].RecNo);
}

TEST_F(PositionSearchCatalogue, CutFilesGiveTheRowsAndGamesTheyHold)
{
    TempFolder folder;
    const std::string name = folder / "cut.dbf";
    std::filesystem::copy_file(Name(), name);
    std::filesystem::copy_file(TTarvelDbf::MoveFileName(Name()), TTarvelDbf::MoveFileName(name));
    // The table cut in the middle of row 4001, the move file after the blocks of 2500 games.
    std::filesystem::resize_file(name, 673 + 4000 * 413 + 100);
    std::filesystem::resize_file(TTarvelDbf::MoveFileName(name), 2500 * 700 + 10);

    TDbfTable table;
    table.TableName = name;
    table.Open();
    TPositionSearch search;
    search.ReadCatalogue(table, TTarvelDbf::ExistingMoveFileName(name));
    EXPECT_EQ(1, search.Unreadable);
    ASSERT_EQ(4000 - 4000 / 11 - 1, static_cast<int>(search.Entries.size()));
    EXPECT_EQ(4000, search.Entries.back().RecNo);
    EXPECT_FALSE(search.HasPrefilter());
    // Each game of the cut blocks (one block a game, game g in block g) is tried, and counted,
    // by every search.
    std::int64_t cut = 0;
    for (const TSearchEntry& entry : search.Entries)
        cut += entry.RecNo > 2500 ? 1 : 0;
    ASSERT_GT(cut, 1000);
    TPositionPattern empty;
    TPositionSearch fused;
    fused.Search(table, TTarvelDbf::ExistingMoveFileName(name), empty);
    EXPECT_EQ(1 + cut, fused.Unreadable) << "the row whose START is no number, and the cut games";
    for (int run = 0; run < 2; ++run) {
        const std::vector<TPositionMatch> matches = search.Run(empty);
        EXPECT_EQ(cut, search.Unreadable);
        EXPECT_FALSE(matches.empty());
        for (const TPositionMatch& m : matches)
            EXPECT_LE(m.RecNo, 2500);
    }
}

}  // namespace
