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
    BoardSize = MaxBoardSize;
    LibraryStart = -1;
    LibraryFile.clear();
    Modified = false;
    MoveColours.clear();
    SetupBlack.clear();
    SetupWhite.clear();
    SetupEmpty.clear();
    PlayerToMove = 0;
    LaterSetup.clear();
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
    if (!SetupBlack.empty() || !SetupWhite.empty() || !SetupEmpty.empty() || PlayerToMove != 0 || !LaterSetup.empty())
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

// The Chinese result words as GB18030 bytes: 黑 black, 白 white, 中盘胜 wins by resignation, 胜
// wins, 超时胜 wins on time; the margins' 目 points, 点 points, 子 stones, 半 half, 又 and; 和棋
// and 和 a draw, 无胜负 no result.
constexpr std::string_view BlackWord = "\xBA\xDA";
constexpr std::string_view WhiteWord = "\xB0\xD7";
constexpr std::string_view WinsByResignation = "\xD6\xD0\xC5\xCC\xCA\xA4";
constexpr std::string_view Wins = "\xCA\xA4";
constexpr std::string_view WinsOnTime = "\xB3\xAC\xCA\xB1\xCA\xA4";
constexpr std::string_view PointsWord = "\xC4\xBF";
constexpr std::string_view PointWord = "\xB5\xE3";
constexpr std::string_view StonesWord = "\xD7\xD3";
constexpr std::string_view HalfWord = "\xB0\xEB";
constexpr std::string_view AndWord = "\xD3\xD6";
constexpr std::string_view DrawWords[] = {"\xBA\xCD\xC6\xE5", "\xBA\xCD"};
constexpr std::string_view NoResultWords = "\xCE\xDE\xCA\xA4\xB8\xBA";

// A margin in quarters of a point.
using Quarters = std::int64_t;

// Takes a decimal number at the front of text ("3", "3.5", "0.25") as quarters; false when text
// does not start with one or it is not a whole number of quarters.
bool TakeNumber(std::string_view& text, Quarters& quarters)
{
    std::size_t at = 0;
    Quarters whole = 0;
    while (at < text.size() && at < 9 && text[at] >= '0' && text[at] <= '9')
        whole = whole * 10 + (text[at++] - '0');
    if (at == 0)
        return false;
    quarters = whole * 4;
    if (at < text.size() && text[at] == '.') {
        const std::string_view fraction = text.substr(at + 1, 2);
        const std::size_t digits = fraction.find_first_not_of("0123456789") == std::string_view::npos
                                       ? fraction.size()
                                       : fraction.find_first_not_of("0123456789");
        if (digits == 0)
            return false;
        Quarters hundredths = 0;
        for (std::size_t k = 0; k < 2; ++k)
            hundredths = hundredths * 10 + (k < digits ? fraction[k] - '0' : 0);
        if (hundredths % 25 != 0)
            return false;
        quarters += hundredths / 25;
        at += 1 + digits;
    }
    text.remove_prefix(at);
    return true;
}

bool Take(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    text.remove_prefix(word.size());
    return true;
}

// A fraction "a/b" at the front of text as quarters of a stone; false unless b is 2 or 4.
bool TakeFraction(std::string_view& text, Quarters& quarters)
{
    if (text.size() < 3 || text[1] != '/' || text[0] < '0' || text[0] > '9' || (text[2] != '2' && text[2] != '4'))
        return false;
    const Quarters a = text[0] - '0';
    quarters = text[2] == '2' ? a * 2 : a;
    text.remove_prefix(3);
    return true;
}

// A whole margin in Chinese words, in points: 3目半, 半目, 3.5目, 7点, 2子, 2又1/4子, 1/4子, 3子半;
// false for anything else.
bool MarginInPoints(std::string_view text, Quarters& points)
{
    if (text == std::string(HalfWord) + std::string(PointsWord)) {
        points = 2;
        return true;
    }
    // Stones: a fraction alone, or a whole number with "又" and a fraction; each stone two points.
    Quarters stones = 0;
    if (!TakeFraction(text, stones)) {
        if (!TakeNumber(text, stones))
            return false;
        if (Take(text, PointsWord) || Take(text, PointWord)) {
            points = stones + (Take(text, HalfWord) ? 2 : 0);
            return text.empty();
        }
        Quarters fraction = 0;
        if (Take(text, AndWord)) {
            if (!TakeFraction(text, fraction))
                return false;
            stones += fraction;
        }
    }
    if (!Take(text, StonesWord))
        return false;
    if (Take(text, HalfWord))
        stones += 2;
    points = 2 * stones;
    return text.empty();
}

std::string PointsText(Quarters quarters)
{
    std::string text = std::to_string(quarters / 4);
    static constexpr const char* Fractions[] = {"", ".25", ".5", ".75"};
    return text + Fractions[quarters % 4];
}

// A margin already in SGF form: a number, or the words SGF gives a result without a score.
bool IsSgfMargin(std::string_view text)
{
    for (std::string_view word : {"R", "Resign", "T", "Time", "F", "Forfeit"})
        if (text == word)
            return true;
    Quarters ignored = 0;
    std::string_view rest = text;
    if (TakeNumber(rest, ignored) && rest.empty())
        return true;
    // Numbers that are no whole number of quarters are still numbers.
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos
           && std::count(text.begin(), text.end(), '.') <= 1 && text.front() != '.' && text.back() != '.';
}

}  // namespace

void TGoInOut::ParseResult(const std::string& text)
{
    // A bare number is a margin in points, which the words say: "B+5.5" is 黑胜5.5目, as is the
    // 黑胜5.5 that earlier versions stored in libraries.
    auto isNumber = [](std::string_view margin) {
        return !margin.empty() && margin.find_first_not_of("0123456789.") == std::string_view::npos
               && std::count(margin.begin(), margin.end(), '.') <= 1 && margin.front() != '.' && margin.back() != '.';
    };
    auto is = [&text](std::string_view word) { return SameIgnoringAsciiCase(text, word); };
    if (text.size() >= 2 && text[1] == '+') {
        ResultText = AsciiUpper(text[0]) == 'B' ? BlackWord : WhiteWord;
        const std::string_view margin = std::string_view(text).substr(2);
        if (!margin.empty() && AsciiUpper(margin.front()) == 'R')
            ResultText += WinsByResignation;
        else if (SameIgnoringAsciiCase(margin, "T") || SameIgnoringAsciiCase(margin, "Time"))
            ResultText += WinsOnTime;
        else if (isNumber(margin))
            ResultText.append(Wins).append(margin).append(PointsWord);
        else
            ResultText.append(Wins).append(margin);
        return;
    }
    // A draw in any of its forms reads 和棋, which is also what the file's RE[0] for it reads back.
    if (is("0") || is("Draw") || is("Jigo")
        || std::find(std::begin(DrawWords), std::end(DrawWords), text) != std::end(DrawWords)) {
        ResultText = DrawWords[0];
        return;
    }
    if (is("Void")) {
        ResultText = NoResultWords;
        return;
    }
    std::string_view words(text);
    if ((Take(words, BlackWord) || Take(words, WhiteWord)) && Take(words, Wins) && isNumber(words)) {
        ResultText = text + std::string(PointsWord);
        return;
    }
    ResultText = text;
}

std::string TGoInOut::SgfResult() const
{
    const std::string_view text(Result);
    for (std::string_view draw : DrawWords)
        if (text == draw)
            return "0";
    if (text == NoResultWords)
        return "Void";
    if (!text.starts_with(BlackWord) && !text.starts_with(WhiteWord))
        return Result;
    const std::string side = text.starts_with(BlackWord) ? "B+" : "W+";
    std::string_view rest = text.substr(BlackWord.size());
    if (rest == WinsByResignation)
        return side + "R";
    if (rest == WinsOnTime)
        return side + "T";
    if (!Take(rest, Wins))
        return Result;
    if (rest.empty() || IsSgfMargin(rest))
        return side + std::string(rest);
    Quarters points = 0;
    if (MarginInPoints(rest, points))
        return side + PointsText(points);
    return Result;
}
