// The SGF reader on arbitrary bytes. Besides crashes and sanitizer reports, it checks that every
// game read has only board points as setup stones and a colour for every move, that what the
// writer makes of a game reads back to the same game, and runs the GB18030 codec both ways over
// the same bytes.

#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"
#include "record/SgfTreeWriter.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr std::array<std::string TGoInOut::*, 16> Texts = {
    &TGoInOut::Komi,   &TGoInOut::Round,     &TGoInOut::Time,        &TGoInOut::Source,
    &TGoInOut::Event,  &TGoInOut::BlackRank, &TGoInOut::WhiteRank,   &TGoInOut::Place,
    &TGoInOut::Date,   &TGoInOut::GameName,  &TGoInOut::PlayerBlack, &TGoInOut::PlayerWhite,
    &TGoInOut::Result, &TGoInOut::Handicap,  &TGoInOut::User,        &TGoInOut::ResultText};

// Every move letter the writer makes stays a plain letter for the reader.
bool MovesWriteAsLetters(const TGoInOut& record)
{
    for (std::int32_t i = 0; i < 2 * record.MoveCount; ++i) {
        const auto letter = static_cast<std::uint8_t>(record.Moves[static_cast<std::size_t>(i)] + 97);
        if (letter < 'a' || letter > 'z')
            return false;
    }
    return true;
}

// A record saved in UTF-8 keeps its texts only where they are valid GB18030.
bool TextsSurviveUtf8(const TGoInOut& record)
{
    for (auto text : Texts)
        if (Gb18030::FromUtf8(Gb18030::ToUtf8(record.*text)) != record.*text)
            return false;
    return true;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void CheckGame(const TSgfGame& game)
{
    const TGoInOut& record = game.Record;
    Check(!record.Modified && record.LibraryStart == -1);
    for (const auto* setup : {&record.SetupBlack, &record.SetupWhite, &record.SetupEmpty})
        for (const TRecordPoint p : *setup)
            Check(p.Col < 19 && p.Row < 19);
    for (std::int32_t i = 0; i < record.MoveCount; ++i) {
        const std::uint8_t colour = record.MoveColour(i);
        Check(colour == TGoInOut::Black || colour == TGoInOut::White);
    }

    if (!MovesWriteAsLetters(record) || (record.Charset != "GB18030" && !TextsSurviveUtf8(record)))
        return;
    const std::string written = record.SgfText();
    const std::vector<TSgfGame> again = ReadSgfGames(written);
    Check(again.size() == 1);
    const TGoInOut& back = again.front().Record;
    for (auto text : Texts)
        if (text != &TGoInOut::Result)
            Check(back.*text == record.*text);
    Check(back.SgfResult() == record.SgfResult());
    Check(back.MoveCount == record.MoveCount);
    for (std::int32_t i = 0; i < record.MoveCount; ++i) {
        std::int32_t ac = 0, ar = 0, bc = 0, br = 0;
        record.GetMove(i, ac, ar);
        back.GetMove(i, bc, br);
        Check(ac == bc && ar == br && record.MoveColour(i) == back.MoveColour(i));
    }
    Check(back.SetupBlack == record.SetupBlack && back.SetupWhite == record.SetupWhite
          && back.SetupEmpty == record.SetupEmpty && back.PlayerToMove == record.PlayerToMove
          && back.LaterSetup == record.LaterSetup);
    Check(back.SgfText() == written);
}

// The tree written back reads as a tree of as many nodes, whose writing is the same text again.
void CheckTree(const TSgfGame& game)
{
    if (game.Record.Charset != "GB18030" || game.BoardSize() == 0 || !game.IsGo())
        return;
    const std::string written = SgfTreeText(game);
    const std::vector<TSgfGame> again = ReadSgfGames(written);
    Check(again.size() == 1);
    Check(again.front().Tree.NodeCount() == game.Tree.NodeCount());
    Check(SgfTreeText(again.front()) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    for (const TSgfGame& game : ReadSgfGames(bytes, 8)) {
        CheckGame(game);
        CheckTree(game);
    }

    const std::string utf8 = Gb18030::ToUtf8(bytes);
    if (!IsValidUtf8(utf8))
        std::abort();
    Gb18030::FromUtf8(bytes);
    // Text that came from GB18030 goes back to GB18030 without a loss wherever it was valid.
    if (Gb18030::ToUtf8(Gb18030::FromUtf8(utf8)) != utf8 && utf8.find("\xEF\xBF\xBD") == std::string::npos)
        std::abort();
    return 0;
}
