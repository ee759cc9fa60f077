/*
 * Checks the ordering of GB18030 texts, both as integer ranks for a whole list and as a comparison
 * of two texts. Test texts with Chinese characters are written in UTF-8 and converted first,
 * because the collation works on GB18030 bytes. Ranks and Compare have to tell the same order.
 */
#include "library/ChineseCollation.h"

#include "ChineseCollationCases.h"
#include "record/Gb18030.h"

#include <gtest/gtest.h>

TEST(ChineseCollation, RanksTheSharedCasesInTheirGroups)
{
    std::vector<std::string> gbk;
    std::vector<int> groups;
    for (const std::string& text : ChineseCollationTextsShuffled()) {
        gbk.push_back(Gb18030::FromUtf8(text));
        groups.push_back(ChineseCollationGroupOf(text));
    }
    const std::vector<std::int32_t> ranks = TChineseCollation::Ranks(gbk);
    ASSERT_EQ(gbk.size(), ranks.size());
    // Testing both "less" and "equal" for all pairs means that texts of one group must tie, and
    // not merely stay unreversed.
    for (std::size_t a = 0; a < gbk.size(); ++a) {
        for (std::size_t b = 0; b < gbk.size(); ++b) {
            SCOPED_TRACE(Gb18030::ToUtf8(gbk[a]) + " / " + Gb18030::ToUtf8(gbk[b]));
            EXPECT_EQ(groups[a] < groups[b], ranks[a] < ranks[b]);
            EXPECT_EQ(groups[a] == groups[b], ranks[a] == ranks[b]);
        }
    }
    // The ranks are dense, from 0, as a ranker gives them.
    EXPECT_EQ(static_cast<std::int32_t>(ChineseCollationGroups().size()) - 1,
              *std::max_element(ranks.begin(), ranks.end()));
}

TEST(ChineseCollation, CompareAgreesWithTheRanksAndSurvivesBytesThatDoNotDecode)
{
    const TChineseCollation collation;
    EXPECT_LT(collation.Compare(Gb18030::FromUtf8("李四"), Gb18030::FromUtf8("张三")), 0);
    // Digits compare as a number: byte by byte, '1' before '9' would put "Game 10" first.
    EXPECT_GT(collation.Compare("Game 10", "Game 9"), 0);
    EXPECT_EQ(0, collation.Compare("bob", "BOB"));
    // A cut double-byte character and a lone high byte sort somewhere, and the same way each time.
    const std::string broken = "\xB0";
    EXPECT_EQ(collation.Compare(broken, "a"), collation.Compare(broken, "a"));
    EXPECT_EQ(0, collation.Compare(broken, broken));
}

// Long lists are keyed on several threads; the ranks are those of one thread.
TEST(ChineseCollation, ALongListRanksAsItsPartsDo)
{
    std::vector<std::string> texts;
    // The texts repeat after 2 * 997 = 1994 entries, so the list holds many duplicates.
    for (int i = 0; i < 50000; ++i)
        texts.push_back(Gb18030::FromUtf8(i % 2 == 0 ? "张" : "李") + std::to_string(i % 997));
    const std::vector<std::int32_t> ranks = TChineseCollation::Ranks(texts);
    const TChineseCollation collation;
    // The step gives 11 neighbouring pairs, from k = 1 to k = 49991, spread over the whole list.
    for (std::size_t k = 1; k < texts.size(); k += 4999) {
        const int order = collation.Compare(texts[k - 1], texts[k]);
        EXPECT_EQ(order < 0, ranks[k - 1] < ranks[k]);
        EXPECT_EQ(order == 0, ranks[k - 1] == ranks[k]);
    }
}
