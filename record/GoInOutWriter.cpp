// The SGF writer: one game, its kind, format, charset and size, the fifteen information texts in
// a fixed order, ten moves a line.
// The file is replaced atomically, so a save that fails never destroys the file that was there.

#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SafeSave.h"

#include <algorithm>

namespace {

struct WrittenProperty {
    const char* Tag;
    std::string TGoInOut::*Field;
};

// The order in which the texts are written; readers of our files may rely on it.
constexpr WrittenProperty WrittenProperties[] = {
    {"GN[", &TGoInOut::GameName},    {"BR[", &TGoInOut::BlackRank},   {"WR[", &TGoInOut::WhiteRank},
    {"PB[", &TGoInOut::PlayerBlack}, {"PW[", &TGoInOut::PlayerWhite}, {"DT[", &TGoInOut::Date},
    {"RE[", &TGoInOut::Result},      {"PC[", &TGoInOut::Place},       {"RO[", &TGoInOut::Round},
    {"SO[", &TGoInOut::Source},      {"TM[", &TGoInOut::Time},        {"HA[", &TGoInOut::Handicap},
    {"EV[", &TGoInOut::Event},       {"US[", &TGoInOut::User},        {"KM[", &TGoInOut::Komi},
};

constexpr int MovesPerLine = 10;

// A text as a property value: "]" and "\\" escaped, nothing else changed.
void AppendValue(std::string& out, std::string_view text)
{
    for (const char c : text) {
        if (c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
}

void AppendPoint(std::string& out, std::uint8_t column, std::uint8_t row)
{
    out += static_cast<char>(static_cast<std::uint8_t>(column + 97));
    out += static_cast<char>(static_cast<std::uint8_t>(row + 97));
}

void AppendPoints(std::string& out, const char* name, const std::vector<TRecordPoint>& points)
{
    if (points.empty())
        return;
    out += name;
    for (const TRecordPoint point : points) {
        out += '[';
        AppendPoint(out, point.Col, point.Row);
        out += ']';
    }
}

// The stones set up after count moves, in nodes of their own. A node lists AB, then AW, then AE,
// and a reader keeps a point once for each colour and node, so a stone that comes back to an
// earlier colour, or a point given again, starts a new node: reading the text back places the
// same stones in the same order.
void AppendLaterSetup(std::string& out, const std::vector<TLaterSetup>& setup, std::size_t& next, std::int32_t count)
{
    static constexpr struct {
        std::uint8_t Colour;
        const char* Name;
    } Kinds[] = {{TGoInOut::Black, "AB"}, {TGoInOut::White, "AW"}, {0, "AE"}};
    const auto kindOf = [](std::uint8_t colour) {
        return colour == TGoInOut::Black ? 0 : colour == TGoInOut::White ? 1 : 2;
    };
    while (next < setup.size() && setup[next].AfterMoves <= count) {
        std::vector<TRecordPoint> points[3];
        int kind = 0;
        for (; next < setup.size() && setup[next].AfterMoves <= count; ++next) {
            const int k = kindOf(setup[next].Colour);
            std::vector<TRecordPoint>& given = points[k];
            if (k < kind || std::find(given.begin(), given.end(), setup[next].Point) != given.end())
                break;
            kind = k;
            given.push_back(setup[next].Point);
        }
        out += ';';
        for (int k = 0; k < 3; ++k)
            AppendPoints(out, Kinds[k].Name, points[k]);
    }
}

}  // namespace

std::string TGoInOut::SgfText() const
{
    const std::size_t moveCount =
        std::min(static_cast<std::size_t>(std::max(MoveCount, std::int32_t{0})), Moves.size() / 2);
    std::string text;
    text.reserve(96 + moveCount * 6 + moveCount / 5);
    // A record read from a file in another charset goes back in UTF-8, which the programs that
    // write such files read; the others keep their GB18030 bytes, named GBK while every character
    // is one GBK has, so that readers that know only GBK read them too.
    const bool utf8 = !Charset.empty() && Charset != "GB18030";
    bool fourByte = false;
    for (const WrittenProperty& property : WrittenProperties)
        fourByte = fourByte || Gb18030::HasFourByteCharacters(this->*property.Field);
    text += "(;GM[1]FF[4]";
    text += utf8 ? "CA[UTF-8]" : fourByte ? "CA[GB18030]" : "CA[GBK]";
    text += "SZ[" + std::to_string(BoardSize) + "]";
    for (const WrittenProperty& property : WrittenProperties) {
        text += property.Tag;
        const std::string& value = property.Field == &TGoInOut::Result ? SgfResult() : this->*property.Field;
        AppendValue(text, utf8 ? Gb18030::ToUtf8(value) : value);
        text += ']';
    }
    AppendPoints(text, "AB", SetupBlack);
    AppendPoints(text, "AW", SetupWhite);
    AppendPoints(text, "AE", SetupEmpty);
    if (PlayerToMove == Black || PlayerToMove == White)
        text += PlayerToMove == Black ? "PL[B]" : "PL[W]";
    text += "\r\n";
    std::size_t nextSetup = 0;
    AppendLaterSetup(text, LaterSetup, nextSetup, 0);
    std::uint8_t colour = FirstColour();
    for (std::size_t i = 0; i < moveCount; ++i) {
        if (i < MoveColours.size() && (MoveColours[i] == Black || MoveColours[i] == White))
            colour = MoveColours[i];
        text += colour == Black ? ";B[" : ";W[";
        AppendPoint(text, Moves[2 * i], Moves[2 * i + 1]);
        text += ']';
        AppendLaterSetup(text, LaterSetup, nextSetup, static_cast<std::int32_t>(i + 1));
        colour = static_cast<std::uint8_t>(3 - colour);
        if ((i + 1) % MovesPerLine == 0)
            text += "\r\n";
    }
    if (moveCount % MovesPerLine != 0)
        text += "\r\n";
    text += ')';
    return text;
}

void TGoInOut::SaveSgfFile(const std::string& fileName)
{
    SafeSave(fileName, SgfText());
    Modified = false;
    TextsLost = false;
    Unkept.clear();
    VariationsDropped = 0;
}
