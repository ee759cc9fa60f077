// The reader must give the design's own files exactly the record that the flat scanner it replaced
// gave them. That scanner is kept here, as plainly as its rules read, as the reference: files the
// writer makes of games without passes, setup or moves out of turn, whose texts hold no byte up to
// "$" and none of "\", "]", "[", ";" and "(" (which the scanner dropped or misread), and the
// fixture written by the design's writer.

#include "record/GoInOut.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The scanner: bytes up to "$", ";" and "(" dropped everywhere; "[" makes the accumulator the
// name, "]" hands a non-empty value to SetProperty.
void ReadWithOldScanner(TGoInOut& record, std::string_view bytes)
{
    record.Clear();
    std::string accumulator, name;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ';' || byte == '(' || byte <= 36)
            continue;
        if (byte == '[') {
            name = accumulator;
            accumulator.clear();
        } else if (byte == ']') {
            if (!accumulator.empty())
                record.SetProperty(name, accumulator);
            accumulator.clear();
        } else {
            accumulator += c;
        }
    }
    record.Modified = false;
}

constexpr std::array<std::string TGoInOut::*, 16> Texts = {
    &TGoInOut::Komi,   &TGoInOut::Round,     &TGoInOut::Time,        &TGoInOut::Source,
    &TGoInOut::Event,  &TGoInOut::BlackRank, &TGoInOut::WhiteRank,   &TGoInOut::Place,
    &TGoInOut::Date,   &TGoInOut::GameName,  &TGoInOut::PlayerBlack, &TGoInOut::PlayerWhite,
    &TGoInOut::Result, &TGoInOut::Handicap,  &TGoInOut::User,        &TGoInOut::ResultText};

std::vector<std::pair<int, int>> MovesOf(const TGoInOut& record)
{
    std::vector<std::pair<int, int>> moves;
    for (std::int32_t i = 0; i < record.MoveCount; ++i) {
        std::int32_t column = 0, row = 0;
        record.GetMove(i, column, row);
        moves.emplace_back(column, row);
    }
    return moves;
}

void ExpectSameRecord(const TGoInOut& old, const TGoInOut& now)
{
    for (auto text : Texts)
        EXPECT_EQ(old.*text, now.*text);
    EXPECT_EQ(MovesOf(old), MovesOf(now));
    EXPECT_FALSE(now.NeedsColours());
    EXPECT_EQ(old.LibraryStart, now.LibraryStart);
    EXPECT_EQ(old.Modified, now.Modified);
}

// A text the scanner read unchanged: printable ASCII above "$" without the bytes it misread, and
// GB2312 characters.
std::string RandomText(std::mt19937& random)
{
    static const std::string ascii = [] {
        std::string bytes;
        for (char c = '%'; c <= '~'; ++c)
            if (c != '\\' && c != ']' && c != '[' && c != ';' && c != '(')
                bytes += c;
        return bytes;
    }();
    std::uniform_int_distribution<int> length(0, 12), pick(0, 3), lead(0xB0, 0xD7), trail(0xA1, 0xFE);
    std::uniform_int_distribution<std::size_t> asciiAt(0, ascii.size() - 1);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        if (pick(random) == 0) {
            text += static_cast<char>(lead(random));
            text += static_cast<char>(trail(random));
        } else {
            text += ascii[asciiAt(random)];
        }
    }
    return text;
}

}  // namespace

TEST(OldReader, WriterFilesReadAsTheScannerReadThem)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> point(0, 18), moves(0, 400);
    const std::string results[] = {"B+R", "W+3.5", "\xba\xda\xd6\xd0\xc5\xcc\xca\xa4", "Draw", ""};
    for (int game = 0; game < 300; ++game) {
        SCOPED_TRACE(game);
        TGoInOut written;
        for (std::size_t t = 0; t + 1 < Texts.size(); ++t)
            written.*Texts[t] = RandomText(random);
        written.Result = results[static_cast<std::size_t>(game) % std::size(results)];
        for (int n = moves(random); n > 0; --n)
            written.AddMove(static_cast<std::uint8_t>(point(random)), static_cast<std::uint8_t>(point(random)));
        const std::string file = written.SgfText();

        TGoInOut old, now;
        ReadWithOldScanner(old, file);
        now.LoadSgfText(file);
        ExpectSameRecord(old, now);
    }
}

TEST(OldReader, TheDesignsChineseFileReadsAsBefore)
{
    // The fixture carries FF, GM, SZ and CA[gb2312] as editors write them; the scanner ignored them.
    TGoInOut old, now;
    std::string bytes;
    {
        FILE* in = std::fopen(TARVEL_FIXTURES "/record/gbk_game.sgf", "rb");
        ASSERT_NE(nullptr, in);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            bytes.append(buffer, got);
        std::fclose(in);
    }
    ReadWithOldScanner(old, bytes);
    now.LoadSgfFile(TARVEL_FIXTURES "/record/gbk_game.sgf");
    ExpectSameRecord(old, now);
    EXPECT_EQ("GB18030", now.Charset);
}
