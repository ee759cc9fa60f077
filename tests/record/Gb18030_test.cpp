#include "record/Gb18030.h"

#include "record/Charsets.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

const std::string ReplacementChar = "\xef\xbf\xbd";  // U+FFFD

}  // namespace

TEST(Gb18030, EveryCharacterBothWaysAndGbkTextsKeepTheirBytes)
{
    const struct {
        std::string Utf8;
        std::string Bytes;
    } cases[] = {
        {"", ""},
        {"Lee 9p", "Lee 9p"},
        {"张栩", "\xd5\xc5\xe8\xf2"},
        {"黑中盘胜 B+R", "\xba\xda\xd6\xd0\xc5\xcc\xca\xa4 B+R"},
        {"第五届名人战", "\xb5\xda\xce\xe5\xbd\xec\xc3\xfb\xc8\xcb\xd5\xbd"},
        // GBK wrote the euro sign as one byte; the stored byte stays.
        {"5€", "5\x80"},
        // Characters GBK lacks: four bytes each.
        {"이세돌", "\x83\x33\x9a\x33\x83\x31\xf6\x37\x82\x39\x9b\x31"},
        {"a😀b",
         "a\x94\x39\xfc\x36"
         "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Utf8);
        EXPECT_EQ(c.Utf8, Gb18030::ToUtf8(c.Bytes));
        bool lost = false;
        EXPECT_EQ(c.Bytes, Gb18030::FromUtf8(c.Utf8, lost));
        EXPECT_FALSE(lost);
    }
}

TEST(Gb18030, InvalidBytesDecodeVisibly)
{
    const struct {
        const char* Name;
        std::string Bytes;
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
        {"four-byte sequence cut off", "\x83\x33\x9a", ReplacementChar + "3" + ReplacementChar},
        {"four-byte sequence that names no character", "\xfe\x39\xfe\x39x", ReplacementChar + "x"},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Utf8, Gb18030::ToUtf8(c.Bytes));
    }
}

TEST(Gb18030, BytesThatAreNotUtf8EncodeAsQuestionMarks)
{
    const struct {
        const char* Name;
        std::string Utf8;
        std::string Bytes;
    } cases[] = {
        {"broken UTF-8", "x\xc3(\xe5\xbc", "x?(?"},
        {"lone continuation byte", "\x80张", "?\xd5\xc5"},
        {"surrogate", "\xed\xa0\x80", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool lost = false;
        EXPECT_EQ(c.Bytes, Gb18030::FromUtf8(c.Utf8, lost));
        EXPECT_TRUE(lost);
    }
}

TEST(Gb18030, LongTextCrossesConversionChunks)
{
    std::string utf8, bytes;
    for (int i = 0; i < 3000; ++i) {
        utf8 += "张x이";
        bytes += "\xd5\xc5x\x83\x33\x9a\x33";
    }
    EXPECT_EQ(utf8, Gb18030::ToUtf8(bytes));
    EXPECT_EQ(bytes, Gb18030::FromUtf8(utf8));
}

TEST(Gb18030, FieldsAreCutAtACharacterBoundary)
{
    const std::string zhang = Gb18030::FromUtf8("A张三李四王五");  // 13 bytes
    const std::string lee = Gb18030::FromUtf8("이세돌");           // 12 bytes
    const struct {
        const char* Name;
        std::string Text;
        std::size_t Limit;
        std::string Kept;
    } cases[] = {
        {"cut inside a double-byte character", zhang, 12, Gb18030::FromUtf8("A张三李四王")},
        {"cut after a double-byte character", zhang, 11, Gb18030::FromUtf8("A张三李四王")},
        {"fits", zhang, 13, zhang},
        {"cut inside a four-byte character", lee, 10, Gb18030::FromUtf8("이세")},
        {"cut after a four-byte character", lee, 8, Gb18030::FromUtf8("이세")},
        {"nothing whole fits", lee, 3, ""},
        {"a stray lead byte counts as one", "ab\xd5", 2, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Kept, Gb18030::Fit(c.Text, c.Limit));
    }
    EXPECT_TRUE(Gb18030::HasFourByteCharacters(lee));
    EXPECT_FALSE(Gb18030::HasFourByteCharacters(zhang));
    // A double-byte character whose second byte is a digit's is not taken for a four-byte one.
    EXPECT_FALSE(Gb18030::HasFourByteCharacters("\xd5\xc5\x31\x32"));
}

TEST(Gb18030, LongTextsFullOfHardCasesConvertWhole)
{
    // 300,000 Hangul characters, which GBK lacked, from UTF-8 and from EUC-KR.
    std::string utf8, eucKr, stored;
    for (int i = 0; i < 300000; ++i) {
        utf8 += "이";
        eucKr += "\xc0\xcc";
        stored += "\x83\x33\x9a\x33";
    }
    EXPECT_EQ(stored, Gb18030::FromUtf8(utf8));
    EXPECT_EQ(utf8, Gb18030::ToUtf8(stored));
    bool lost = false;
    // One byte more in front, so that characters straddle the edges of the conversion's windows.
    EXPECT_EQ("x" + stored, Charsets::ToGb18030("x" + eucKr, "EUC-KR", lost));
    EXPECT_FALSE(lost);

    // 10 MB of Shift_JIS whose every lead byte is followed by a byte it cannot take, and UTF-8
    // whose every character is cut off: each refused sequence gives one "?".
    std::string shiftJis, cut, expectedJis, expectedCut;
    for (int i = 0; i < 5000000; ++i) {
        shiftJis += "\x81 ";
        expectedJis += "? ";
    }
    for (int i = 0; i < 1000000; ++i) {
        cut +=
            "\xe5\xbc"
            "a";
        expectedCut += "?a";
    }
    EXPECT_EQ(expectedJis, Charsets::ToGb18030(shiftJis, "SHIFT_JIS", lost));
    EXPECT_TRUE(lost);
    EXPECT_EQ(expectedCut, Gb18030::FromUtf8(cut));
}

TEST(Gb18030, EveryGbkCharacterKeepsItsBytes)
{
    // Every double-byte code GBK has, decoded by GBK itself, must decode the same here and encode
    // back to the same two bytes: stored texts and older peers see no change.
    const iconv_t gbk = ::iconv_open("UTF-8", "GBK");
    ASSERT_NE(reinterpret_cast<iconv_t>(-1), gbk);
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            char utf8[8];
            char* source = const_cast<char*>(bytes.data());
            std::size_t sourceLeft = bytes.size();
            char* target = utf8;
            std::size_t targetLeft = sizeof utf8;
            ::iconv(gbk, nullptr, nullptr, nullptr, nullptr);
            if (::iconv(gbk, &source, &sourceLeft, &target, &targetLeft) == static_cast<std::size_t>(-1))
                continue;
            const std::string expected(utf8, static_cast<std::size_t>(target - utf8));
            ++characters;
            ASSERT_EQ(expected, Gb18030::ToUtf8(bytes)) << std::hex << lead << trail;
            ASSERT_EQ(bytes, Gb18030::FromUtf8(expected)) << std::hex << lead << trail;
        }
    ::iconv_close(gbk);
    EXPECT_GT(characters, 21000);
}
