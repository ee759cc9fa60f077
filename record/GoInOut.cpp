#include "record/GoInOut.h"

#include "record/AsciiCase.h"

#include <algorithm>
#include <string_view>

TGoInOut::TGoInOut() : Moves(MinMoveBytes, 0) {}

void TGoInOut::Clear()
{
    for (std::string* text : {&Komi, &Round, &Time, &Source, &Event, &BlackRank, &WhiteRank, &Place, &Date, &GameName,
                              &PlayerBlack, &PlayerWhite, &Result, &Handicap, &User, &ResultText})
        text->clear();
    MoveCount = 0;
    LibraryStart = -1;
    LibraryFile.clear();
    Modified = false;
}

void TGoInOut::AddMove(std::uint8_t column, std::uint8_t row)
{
    const std::size_t at = 2 * static_cast<std::size_t>(MoveCount);
    if (Moves.size() < at + 2)
        Moves.resize(std::max(at + 2, Moves.size() * 2), 0);
    Moves[at] = column;
    Moves[at + 1] = row;
    ++MoveCount;
    Modified = true;
}

void TGoInOut::GetMove(std::int32_t index, std::int32_t& column, std::int32_t& row) const
{
    if (index < 0 || 2 * static_cast<std::size_t>(index) + 1 >= Moves.size()) {
        column = 0;
        row = 0;
        return;
    }
    column = Moves[2 * static_cast<std::size_t>(index)];
    row = Moves[2 * static_cast<std::size_t>(index) + 1];
}

void TGoInOut::Assign(const TGoInOut& source)
{
    if (this != &source)
        *this = source;
}

void TGoInOut::SetMoveBytes(std::span<const std::uint8_t> bytes, std::size_t byteCount)
{
    byteCount = std::min(byteCount, bytes.size());
    if (Moves.size() < byteCount)
        Moves.resize(byteCount, 0);
    std::copy_n(bytes.begin(), byteCount, Moves.begin());
}

namespace {

// The Chinese result words as GBK bytes: 黑 black, 白 white, 中盘胜 wins by resignation, 胜 wins.
constexpr std::string_view BlackWord = "\xBA\xDA";
constexpr std::string_view WhiteWord = "\xB0\xD7";
constexpr std::string_view WinsByResignation = "\xD6\xD0\xC5\xCC\xCA\xA4";
constexpr std::string_view Wins = "\xCA\xA4";

}  // namespace

void TGoInOut::ParseResult(const std::string& text)
{
    if (text.size() >= 2 && text[1] == '+') {
        ResultText = AsciiUpper(text[0]) == 'B' ? BlackWord : WhiteWord;
        if (text.size() > 2 && AsciiUpper(text[2]) == 'R')
            ResultText += WinsByResignation;
        else
            ResultText.append(Wins).append(text, 2);
        return;
    }
    ResultText = text;
}
