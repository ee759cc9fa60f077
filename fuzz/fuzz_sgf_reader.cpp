// The SGF reader on arbitrary bytes. Besides crashes and sanitizer reports, it checks the fast
// scanner against a byte-by-byte reading of the scanner's rules, that what the writer makes of the
// record reads back to the same moves, and runs the GBK codec both ways over the same bytes.

#include "record/Gbk.h"
#include "record/GoInOut.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The rules as plainly as they can be written: the scanner must agree with this on every input.
void ReadByRules(TGoInOut& record, std::string_view bytes)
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

bool SameMoves(const TGoInOut& a, const TGoInOut& b)
{
    if (a.MoveCount != b.MoveCount)
        return false;
    for (std::int32_t i = 0; i < a.MoveCount; ++i) {
        std::int32_t ac = 0, ar = 0, bc = 0, br = 0;
        a.GetMove(i, ac, ar);
        b.GetMove(i, bc, br);
        if (ac != bc || ar != br)
            return false;
    }
    return true;
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TGoInOut fast;
    fast.Modified = true;
    const std::int32_t count = fast.LoadSgfText(bytes);
    TGoInOut plain;
    ReadByRules(plain, bytes);
    if (count != fast.MoveCount || fast.Modified || !SameMoves(fast, plain))
        std::abort();
    for (auto text : Texts)
        if (fast.*text != plain.*text)
            std::abort();

    if (MovesWriteAsLetters(fast)) {
        TGoInOut again;
        again.LoadSgfText(fast.SgfText());
        if (!SameMoves(fast, again))
            std::abort();
    }

    const std::string utf8 = Gbk::ToUtf8(bytes);
    if (!IsValidUtf8(utf8))
        std::abort();
    Gbk::FromUtf8(bytes);
    // Text that came from GBK goes back to GBK without a loss wherever it was valid GBK.
    if (Gbk::ToUtf8(Gbk::FromUtf8(utf8)) != utf8 && utf8.find("\xEF\xBF\xBD") == std::string::npos)
        std::abort();
    return 0;
}
