// The SGF writer: one game, the fifteen information texts in a fixed order, ten moves a line.
// The file is replaced atomically, so a save that fails never destroys the file that was there.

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

}  // namespace

std::string TGoInOut::SgfText() const
{
    const std::size_t moveCount =
        std::min(static_cast<std::size_t>(std::max(MoveCount, std::int32_t{0})), Moves.size() / 2);
    std::string text;
    text.reserve(64 + moveCount * 6 + moveCount / 5);
    text += "(;";
    for (const WrittenProperty& property : WrittenProperties) {
        text += property.Tag;
        text += this->*property.Field;
        text += ']';
    }
    text += "\r\n";
    for (std::size_t i = 0; i < moveCount; ++i) {
        text += i % 2 == 0 ? ";B[" : ";W[";
        text += static_cast<char>(static_cast<std::uint8_t>(Moves[2 * i] + 97));
        text += static_cast<char>(static_cast<std::uint8_t>(Moves[2 * i + 1] + 97));
        text += ']';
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
}
