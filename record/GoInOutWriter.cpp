// The SGF writer: one game, the fifteen information texts in a fixed order, ten moves a line.
// The file is replaced atomically, so a save that fails never destroys the file that was there.

#include "record/Charsets.h"
#include "record/Gbk.h"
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

}  // namespace

std::string TGoInOut::SgfText() const
{
    const std::size_t moveCount =
        std::min(static_cast<std::size_t>(std::max(MoveCount, std::int32_t{0})), Moves.size() / 2);
    std::string text;
    text.reserve(64 + moveCount * 6 + moveCount / 5);
    // A record read from a file in another charset goes back in UTF-8, which the programs that
    // write such files read; GBK without CA is what the design's files are.
    const bool utf8 = !Charset.empty() && Charset != "GBK";
    text += "(;";
    for (const WrittenProperty& property : WrittenProperties) {
        text += property.Tag;
        const std::string& value = property.Field == &TGoInOut::Result ? SgfResult() : this->*property.Field;
        AppendValue(text, utf8 ? Gbk::ToUtf8(value) : value);
        text += ']';
    }
    if (utf8)
        text += "CA[UTF-8]";
    else if (Charsets::LooksLikeUtf8(text))
        // GBK texts that happen to be valid UTF-8 would be read back as UTF-8 without a CA.
        text += "CA[GB2312]";
    AppendPoints(text, "AB", SetupBlack);
    AppendPoints(text, "AW", SetupWhite);
    AppendPoints(text, "AE", SetupEmpty);
    if (PlayerToMove == Black || PlayerToMove == White)
        text += PlayerToMove == Black ? "PL[B]" : "PL[W]";
    text += "\r\n";
    std::uint8_t colour = FirstColour();
    for (std::size_t i = 0; i < moveCount; ++i) {
        if (i < MoveColours.size() && (MoveColours[i] == Black || MoveColours[i] == White))
            colour = MoveColours[i];
        text += colour == Black ? ";B[" : ";W[";
        AppendPoint(text, Moves[2 * i], Moves[2 * i + 1]);
        text += ']';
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
