#pragma once

#include <string>
#include <vector>

// The order of the library's lists by a text, which the collation, the window's sort and
// tarvel-tool's "lib list --sort" must all give: groups of UTF-8 texts in ascending order, the
// texts of one group equal to each other. Han by pinyin and before Latin letters, letters without
// regard to case (full-width ones as their letters), runs of digits by their value.
inline const std::vector<std::vector<std::string>>& ChineseCollationGroups()
{
    static const std::vector<std::vector<std::string>> groups = {
        {"阿"},     {"第2局"},    {"第10局"},
        {"李四"},   {"王五"},     {"张三"},
        {"赵"},     {"Anderson"}, {"bob", "BOB", "Bob"},
        {"Game 9"}, {"Game 10"},  {"ＫＡＴＯ", "kato"},
    };
    return groups;
}

// The texts of every group, the last group first and each group's texts reversed: an order that
// any sort has to change.
inline std::vector<std::string> ChineseCollationTextsShuffled()
{
    std::vector<std::string> texts;
    const auto& groups = ChineseCollationGroups();
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        texts.insert(texts.end(), group->rbegin(), group->rend());
    return texts;
}

// The group of a text, or -1.
inline int ChineseCollationGroupOf(const std::string& utf8)
{
    const auto& groups = ChineseCollationGroups();
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const std::string& text : groups[g])
            if (text == utf8)
                return static_cast<int>(g);
    return -1;
}
