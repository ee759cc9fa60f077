/*
 * Checks the conversion between GBK bytes and UTF-8 in both directions: plain round trips, input
 * with no counterpart, and a long text. Bad GBK must decode to U+FFFD and characters GBK lacks
 * must encode as a question mark, with the text around them kept.
 */
#include "record/Gbk.h"

#include <gtest/gtest.h>

namespace {

const std::string ReplacementChar = "\xef\xbf\xbd";  // U+FFFD

}  // namespace

TEST(Gbk, ChineseBothWays)
{
    const struct {
        std::string Utf8;
        std::string Gbk;
    } cases[] = {
        {"", ""},
        {"Lee 9p", "Lee 9p"},
        {"张栩", "\xd5\xc5\xe8\xf2"},
        {"黑中盘胜 B+R", "\xba\xda\xd6\xd0\xc5\xcc\xca\xa4 B+R"},
        {"第五届名人战", "\xb5\xda\xce\xe5\xbd\xec\xc3\xfb\xc8\xcb\xd5\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Utf8);
        EXPECT_EQ(c.Utf8, Gbk::ToUtf8(c.Gbk));
        EXPECT_EQ(c.Gbk, Gbk::FromUtf8(c.Utf8));
    }
}

TEST(Gbk, InvalidGbkDecodesVisibly)
{
    // A digit cannot be a trail byte in GBK, so the lead byte before it is replaced alone and the
    // digit survives.
    const struct {
        const char* Name;
        std::string Gbk;
        std::string Utf8;
    } cases[] = {
        {"byte 0xFF",
         "a\xff"
         "b",
         "a" + ReplacementChar + "b"},
        {"lead byte cut off at the end", "\xd5\xc5\xe8", "张" + ReplacementChar},
        {"lead byte before a digit",
         "\xd5"
         "1\xd5\xc5",
         ReplacementChar + "1张"},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Utf8, Gbk::ToUtf8(c.Gbk));
    }
}

TEST(Gbk, CharactersGbkLacksEncodeAsQuestionMarks)
{
    // A sequence cut off after several bytes gives one question mark, not one a byte: "\xe5\xbc"
    // becomes "?".
    const struct {
        const char* Name;
        std::string Utf8;
        std::string Gbk;
    } cases[] = {
        {"emoji", "a😀b", "a?b"},
        {"Hangul", "이창호", "???"},
        {"broken UTF-8", "x\xc3(\xe5\xbc", "x?(?"},
        {"lone continuation byte", "\x80张", "?\xd5\xc5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Gbk, Gbk::FromUtf8(c.Utf8));
    }
}

TEST(Gbk, LongTextCrossesConversionChunks)
{
    std::string utf8, gbk;
    // Three GBK bytes and four UTF-8 bytes a turn: 9,000 and 12,000 in all.
    for (int i = 0; i < 3000; ++i) {
        utf8 += "张x";
        gbk += "\xd5\xc5x";
    }
    EXPECT_EQ(utf8, Gbk::ToUtf8(gbk));
    EXPECT_EQ(gbk, Gbk::FromUtf8(utf8));
}
