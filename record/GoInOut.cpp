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
    MoveColours.clear();
    SetupBlack.clear();
    SetupWhite.clear();
    SetupEmpty.clear();
    PlayerToMove = 0;
    Charset.clear();
    TextsLost = false;
    Unkept.clear();
    VariationsDropped = 0;
}

void TGoInOut::AddMove(std::uint8_t column, std::uint8_t row)
{
    AddMove(column, row, 0);
}

void TGoInOut::AddPass(std::uint8_t colour)
{
    AddMove(PassCoord, PassCoord, colour);
}

std::uint8_t TGoInOut::MoveColour(std::int32_t index) const
{
    if (index < 0)
        return FirstColour();
    // Walk back to the nearest move whose colour is given; the colours alternate from there.
    std::size_t i = static_cast<std::size_t>(index);
    std::size_t steps = 0;
    for (;;) {
        if (i < MoveColours.size() && (MoveColours[i] == Black || MoveColours[i] == White))
            return steps % 2 == 0 ? MoveColours[i] : static_cast<std::uint8_t>(3 - MoveColours[i]);
        if (i == 0)
            break;
        --i;
        ++steps;
    }
    // steps is now index: the first move has FirstColour, and the others alternate from it.
    const std::uint8_t first = FirstColour();
    return steps % 2 == 0 ? first : static_cast<std::uint8_t>(3 - first);
}

bool TGoInOut::IsPass(std::int32_t index) const
{
    std::int32_t column = 0, row = 0;
    GetMove(index, column, row);
    return index >= 0 && column == PassCoord && row == PassCoord;
}

std::uint8_t TGoInOut::FirstColour() const
{
    if (PlayerToMove == Black || PlayerToMove == White)
        return PlayerToMove;
    return !SetupBlack.empty() && SetupWhite.empty() ? White : Black;
}

bool TGoInOut::NeedsColours() const
{
    if (!SetupBlack.empty() || !SetupWhite.empty() || !SetupEmpty.empty() || PlayerToMove != 0)
        return true;
    // Without setup the first colour is black; a colour given out of turn breaks the alternation.
    std::uint8_t expected = Black;
    for (std::int32_t i = 0; i < MoveCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (IsPass(i) || (k < MoveColours.size() && MoveColours[k] != 0 && MoveColours[k] != expected))
            return true;
        expected = static_cast<std::uint8_t>(3 - expected);
    }
    return false;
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

std::string TGoInOut::SgfResult() const
{
    const std::string_view text(Result);
    if (!text.starts_with(BlackWord) && !text.starts_with(WhiteWord))
        return Result;
    const std::string side = text.starts_with(BlackWord) ? "B+" : "W+";
    const std::string_view rest = text.substr(BlackWord.size());
    if (rest == WinsByResignation)
        return side + "R";
    if (rest.starts_with(Wins))
        return side + std::string(rest.substr(Wins.size()));
    return Result;
}
