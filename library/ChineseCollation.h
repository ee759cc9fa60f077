#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct UCollator;

// The order of the library's lists when they are sorted by a text, in the window and in
// tarvel-tool alike: ICU's collator for zh_CN (pinyin), Latin letters without regard to case,
// runs of digits by their value. ICU is loaded when a collation is first made, not when the
// program starts: its libraries cost a core command's start more than all the rest.
//
// One collation is used by one thread at a time; Ranks makes its own for each thread it uses.
class TChineseCollation {
public:
    // Throws std::runtime_error ("no Chinese collation: ...") when ICU cannot be loaded or has no
    // collator to give.
    TChineseCollation();
    ~TChineseCollation();
    TChineseCollation(const TChineseCollation&) = delete;
    TChineseCollation& operator=(const TChineseCollation&) = delete;

    // The collation key of a GBK text: two keys compare byte for byte as the texts collate.
    // Bytes that do not decode collate as replacement characters.
    std::string Key(const std::string& gbk) const;
    // Negative, zero or positive as a collates before, equal to or after b.
    int Compare(const std::string& a, const std::string& b) const;

    // The rank of each of the GBK texts, from 0, equal for texts the collation holds equal (a
    // TTextRanker of library/RowOrder.h). The keys of a long list are made on a few threads.
    static std::vector<std::int32_t> Ranks(const std::vector<std::string>& gbkTexts);

private:
    struct TClose {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, TClose> FCollator;
};
