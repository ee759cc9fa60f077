#include "library/GameSearch.h"

#include "LibraryTestSupport.h"
#include "library/LibraryStore.h"
#include "record/Gb18030.h"

#include <gtest/gtest.h>

namespace {

std::string G(const char* utf8)
{
    return Gb18030::FromUtf8(utf8);
}

}  // namespace

TEST(GameSearch, FoldsCaseSpacesAndFullWidthLettersAndDigits)
{
    struct Case {
        const char* Text;
        const char* Folded;
    } cases[] = {
        {"Kato Masao", "katomasao"},  {"ＫＡＴＯ　ｍａｓａｏ", "katomasao"},
        {"２００５－03", "2005－03"},  // full-width punctuation stays
        {"加藤 正夫", "加藤正夫"},    {"\tA B\t", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(G(c.Folded), SearchFold(G(c.Text)));
    }
    // A trail byte in the ASCII range is part of its character, not a letter to fold.
    EXPECT_EQ(std::string("\x81\x41"), SearchFold("\x81\x41"));
    // A lead byte cut off at the end of a field, or before a space, pairs with nothing.
    EXPECT_EQ(std::string("ab?"), SearchFold("AB\xB9"));
    EXPECT_EQ(std::string("?o"), SearchFold("\xC2 O"));
}

TEST(GameSearch, EveryWordMustOccurAsWholeCharacters)
{
    const std::string row =
        SearchFold(G("古力")) + '\x1f' + SearchFold(G("Kato Masao")) + '\x1f' + SearchFold(G("2005-03-12")) + '\x1f';
    struct Case {
        const char* Typed;
        bool Found;
    } cases[] = {
        {"古力", true},       {"古力 2005", true},  {"古力　２００５", true},
        {"katomasao", true},  {"KATO masao", true}, {"Kato Masao 古力", true},
        {"古力 2006", false}, {"古力2005", false},  {"masaokato", false},
        {"", true},           {"   ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(c.Found, TGameSearch(G(c.Typed)).Matches(row));
    }
    // "力" is C1A6; the bytes A6 and C1 of "古力" followed by "A" must not be read as another
    // character that straddles two.
    const std::string straddle = "\xB9\xC5\xC1\xA6";  // 古力
    EXPECT_FALSE(TGameSearch("\xC5\xC1").Matches(straddle));
    EXPECT_TRUE(TGameSearch("\xC1\xA6").Matches(straddle));
    EXPECT_TRUE(TGameSearch(G("")).Empty());
    // A character GBK lacks is four bytes, two of them ASCII digits ("이" is 83 33 9A 33): a digit
    // typed is not found inside it, and the character itself is found whole.
    const std::string korean = SearchFold(G("이세돌")) + '\x1f';
    EXPECT_FALSE(TGameSearch("3").Matches(korean));
    EXPECT_TRUE(TGameSearch(G("세돌")).Matches(korean));
    EXPECT_EQ(G("이세돌"), SearchFold(G("이 세돌")));
}

TEST(GameSearch, FiltersTheRowsOfALibraryByPlayersNamesEventPlaceDateAndResult)
{
    TempFolder folder;
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(folder / "games.dbf"));
    struct Game {
        const char* Black;
        const char* White;
        const char* Date;
        const char* Event;
    } games[] = {
        {"古力", "李世石", "2005-03-12", "应氏杯"},
        {"Kato Masao", "Cho Chikun", "1979", "本因坊战"},
        {"古力", "常昊", "2006/1/2", "春兰杯"},
        {"加藤正夫", "林海峰", "1980年5月", "名人战"},
    };
    for (const Game& g : games) {
        TGoInOut record;
        record.PlayerBlack = G(g.Black);
        record.PlayerWhite = G(g.White);
        record.Date = G(g.Date);
        record.Event = G(g.Event);
        store.AddGame(record);
    }
    const std::vector<std::int32_t> all{1, 2, 3, 4};
    struct Case {
        const char* Typed;
        std::vector<std::int32_t> Rows;
    } cases[] = {
        {"古力", {1, 3}}, {"古力 2005", {1}}, {"katomasao", {2}}, {"CHO chikun 1979", {2}}, {"加藤 正夫", {4}},
        {"春兰", {3}},    {"1980", {4}},      {"", {1, 2, 3, 4}}, {"古力 本因坊", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(c.Rows, TGameSearch(G(c.Typed)).Filter(store.Table, all));
    }
    // Only the rows it is given are looked at (a filter may have taken others away).
    EXPECT_EQ((std::vector<std::int32_t>{3}), TGameSearch(G("古力")).Filter(store.Table, {2, 3, 4}));
}
