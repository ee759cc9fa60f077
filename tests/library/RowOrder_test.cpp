/*
 * Checks how date texts become sortable numbers and how rows are put in order by a field. The
 * fixture fills a temporary library through Add and sorts row numbers through Sorted, with a plain
 * byte comparison in place of a language-aware one. The last test ties SortedPlace to SortRows:
 * both must agree on where a row belongs, ties and empty texts included.
 */
#include "library/RowOrder.h"

#include "LibraryTestSupport.h"
#include "library/GameDate.h"
#include "library/LibraryStore.h"
#include "record/Gb18030.h"

#include <gtest/gtest.h>

TEST(GameDate, ReadsYearsMonthsAndDaysWithTheUsualSeparators)
{
    struct Case {
        const char* Text;
        // Year * 10000 + month * 100 + day, with 0 for a part not given, so 2005-03 comes before
        // each day of that March. A text that is not read as a date gives -1.
        std::int32_t Key;
    } cases[] = {
        {"2005", 20050000},
        {"2005-03", 20050300},
        {"2005-03-12", 20050312},
        {"2005/3/1", 20050301},
        {"2005.03.12", 20050312},
        {" 1998-11-30 ", 19981130},
        {"2005-03-12,13", 20050312},
        {"1980年5月", 19800500},
        {"1980年5月6日", 19800506},
        {"1980年", 19800000},
        {"2005 3 12", 20050312},
        {"2005-13", -1},
        {"2005-03-32", -1},
        {"98-03-12", -1},
        {"20050312", -1},
        {"", -1},
        {"unknown", -1},
        {"2005-03-123", -1},
        {"2005-", 20050000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The table is written in UTF-8, while GameDateKey is given GB18030 bytes; this matters
        // for the cases with Chinese characters.
        EXPECT_EQ(c.Key, GameDateKey(Gb18030::FromUtf8(c.Text)));
    }
}

namespace {

// Ranks by the bytes of the texts, enough to see where the texts go.
std::vector<std::int32_t> ByteRanks(const std::vector<std::string>& texts)
{
    return RanksByComparison(texts.size(), [&](std::size_t a, std::size_t b) { return texts[a].compare(texts[b]); });
}

class RowOrderTest : public ::testing::Test {
protected:
    void Add(const char* black, const char* date)
    {
        TGoInOut record;
        record.PlayerBlack = black;
        record.Date = date;
        Store.AddGame(record);
    }
    // An empty list stands for all visible rows, so this helper cannot sort an empty list.
    std::vector<std::int32_t> Sorted(const char* field, bool descending, std::vector<std::int32_t> rows = {})
    {
        if (rows.empty())
            rows = Store.Table.VisibleRecNos();
        SortRows(Store.Table, rows, Store.Table.FieldIndex(field), SortKindOf(field), descending, ByteRanks);
        return rows;
    }

    // Declared before Store, so it is destroyed after it and the folder outlives the open table.
    TempFolder Folder;
    TTarvelDbf Store;
};

}  // namespace

TEST_F(RowOrderTest, DatesSortAsDatesTheOtherTextsAfterAndEmptyLastBothWays)
{
    ASSERT_NE(nullptr, Store.CreateLibrary(Folder / "games.dbf"));
    Add("b", "2005-03-12");  // 1
    Add("a", "unknown");     // 2
    Add("c", "1998");        // 3
    Add("a", "");            // 4
    Add("d", "2005/3/1");    // 5
    Add("b", "1998");        // 6
    // Rows 3 and 6 tie on 19980000 and keep file order, here and in the descending sort below.
    EXPECT_EQ((std::vector<std::int32_t>{3, 6, 5, 1, 2, 4}), Sorted("DATE", false));
    EXPECT_EQ((std::vector<std::int32_t>{1, 5, 3, 6, 2, 4}), Sorted("date", true));
    // Equal texts keep their file order in both directions.
    EXPECT_EQ((std::vector<std::int32_t>{2, 4, 1, 6, 3, 5}), Sorted("BPLAYER", false));
    EXPECT_EQ((std::vector<std::int32_t>{5, 3, 1, 6, 2, 4}), Sorted("BPLAYER", true));
    // Only the rows given are sorted, and the cursor stays where it was.
    Store.Table.SetRecNo(3);
    EXPECT_EQ((std::vector<std::int32_t>{6, 1}), Sorted("DATE", false, {1, 6}));
    EXPECT_EQ(3, Store.Table.RecNo());
}

TEST_F(RowOrderTest, CountsSortByTheirValue)
{
    ASSERT_NE(nullptr, Store.CreateLibrary(Folder / "games.dbf"));
    for (int moves : {10, 2, 100}) {
        TGoInOut record;
        for (int k = 0; k < moves; ++k)
            record.AddMove(static_cast<std::uint8_t>(k % 19), static_cast<std::uint8_t>(k / 19));
        Store.AddGame(record);
    }
    // By value 2, 10, 100 gives rows 2, 1, 3; as plain text 10 and 100 would come before 2.
    EXPECT_EQ((std::vector<std::int32_t>{2, 1, 3}), Sorted("COUNT", false));
    EXPECT_EQ(TSortKind::Text, SortKindOf("GAMENAME"));
}

TEST_F(RowOrderTest, ARowAddedToASortedListGoesWhereTheSortPutsIt)
{
    ASSERT_NE(nullptr, Store.CreateLibrary(Folder / "games.dbf"));
    const char* players[] = {"b", "a", "", "c", "a", "d", "b", ""};
    const char* dates[] = {"2005", "unknown", "1998-3", "", "2005", "x", "1998-03", "2001"};
    for (int i = 0; i < 8; ++i)
        Add(players[i], dates[i]);
    // Must order texts as ByteRanks does, or the place found would differ from the sort.
    auto compare = [](const std::string& a, const std::string& b) { return a.compare(b); };
    for (const char* field : {"BPLAYER", "DATE"}) {
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(std::string(field) + (descending ? " desc" : ""));
            const std::vector<std::int32_t> sorted = Sorted(field, descending);
            for (std::size_t k = 0; k < sorted.size(); ++k) {
                // Taking out row k leaves the rows before it in place, so k is also where it must
                // go back. Rows 3 and 7 have the same date key, 19980300, from different texts,
                // which tests the tie.
                std::vector<std::int32_t> without = sorted;
                without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
                EXPECT_EQ(k, SortedPlace(Store.Table, without, sorted[k], Store.Table.FieldIndex(field),
                                         SortKindOf(field), descending, compare))
                    << "row " << sorted[k];
            }
        }
    }
}
