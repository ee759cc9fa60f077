#include "record/Gb18030.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
// The euro sign: GBK, and so every text stored before GB18030, writes it as the one byte 0x80,
// where GB18030 has A2 E3. The byte 0x80 is kept, so that stored texts and older peers agree.
constexpr std::string_view EuroUtf8 = "\xE2\x82\xAC";
constexpr char EuroByte = '\x80';
// The most input bytes iconv is given at once.
constexpr std::size_t ConversionWindow = 4096;

// One open conversion per direction and thread: opening one costs far more than a board name.
class Converter {
public:
    Converter(const char* to, const char* from) : FCd(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (FCd != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(FCd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return FCd != reinterpret_cast<iconv_t>(-1); }

    // Converts from the front of in, appending to out, until the input ends or a sequence cannot be
    // converted; in is left at that sequence. Returns false when it stopped at such a sequence.
    // iconv is given a bounded window of the input at a time: after a sequence it refuses, the
    // caller starts again behind it, and iconv may go over all it was given before it says so, so
    // that a long text full of such sequences would cost the square of its length.
    bool Convert(std::string_view& in, std::string& out)
    {
        ::iconv(FCd, nullptr, nullptr, nullptr, nullptr);
        char chunk[1024];
        while (!in.empty()) {
            const std::size_t window = std::min(in.size(), ConversionWindow);
            const bool wholeRest = window == in.size();
            char* source = const_cast<char*>(in.data());
            std::size_t sourceLeft = window;
            char* target = chunk;
            std::size_t targetLeft = sizeof chunk;
            const std::size_t done = ::iconv(FCd, &source, &sourceLeft, &target, &targetLeft);
            const int error = errno;
            out.append(chunk, static_cast<std::size_t>(target - chunk));
            const std::size_t consumed = window - sourceLeft;
            in.remove_prefix(consumed);
            if (done != static_cast<std::size_t>(-1) || error == E2BIG)
                continue;
            // A character cut by the window's end is whole in the next window.
            if (error == EINVAL && !wholeRest && consumed > 0)
                continue;
            return false;
        }
        return true;
    }

private:
    iconv_t FCd;
};

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr bool InRange(char c, unsigned first, unsigned last)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= first && b <= last;
}

// True when text starts with the shape of a four-byte sequence, valid or not.
bool StartsFourByteShape(std::string_view text)
{
    return text.size() >= 4 && InRange(text[0], 0x81, 0xFE) && InRange(text[1], 0x30, 0x39)
           && InRange(text[2], 0x81, 0xFE) && InRange(text[3], 0x30, 0x39);
}

// How many bytes one "?" stands for when the UTF-8 at the front of text cannot be converted: the
// lead byte and the continuation bytes that belong to it, so a cut-off character gives one "?",
// and a stray byte gives its own.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    std::size_t taken = 1;
    while (taken < length && taken < text.size() && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80)
        ++taken;
    return taken;
}

void AppendFromUtf8(std::string_view utf8, std::string& out, bool& lost)
{
    thread_local Converter converter("GB18030", "UTF-8");
    while (!utf8.empty()) {
        if (converter.Usable() && converter.Convert(utf8, out))
            break;
        const std::size_t length = Utf8SequenceLength(utf8);
        const bool ascii = length == 1 && static_cast<unsigned char>(utf8[0]) < 0x80;
        out += ascii ? utf8[0] : '?';
        lost = lost || !ascii;
        utf8.remove_prefix(length);
    }
}

}  // namespace

namespace Gb18030 {

std::string ToUtf8(std::string_view text)
{
    if (IsAscii(text))
        return std::string(text);
    thread_local Converter converter("UTF-8", "GB18030");
    std::string out;
    out.reserve(text.size() * 3 / 2 + 4);
    while (!text.empty()) {
        if (converter.Usable() && converter.Convert(text, out))
            break;
        // An invalid or cut-off sequence: one replacement, then go on from the next byte, which
        // may well start a valid character; a four-byte sequence that names no character is
        // passed whole, so that its digits do not show. Without a converter only ASCII passes.
        const char c = text[0];
        std::size_t length = 1;
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else if (c == EuroByte) {
            out += EuroUtf8;
        } else {
            out += Replacement;
            length = StartsFourByteShape(text) ? 4 : 1;
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string FromUtf8(std::string_view utf8)
{
    bool lost = false;
    return FromUtf8(utf8, lost);
}

std::string FromUtf8(std::string_view utf8, bool& lost)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (;;) {
        const std::size_t euro = utf8.find(EuroUtf8);
        AppendFromUtf8(utf8.substr(0, euro), out, lost);
        if (euro == std::string_view::npos)
            return out;
        out += EuroByte;
        utf8.remove_prefix(euro + EuroUtf8.size());
    }
}

std::size_t CharacterLength(std::string_view text)
{
    if (text.size() >= 2 && InRange(text[0], 0x81, 0xFE)) {
        if (InRange(text[1], 0x40, 0x7E) || InRange(text[1], 0x80, 0xFE))
            return 2;
        if (StartsFourByteShape(text))
            return 4;
    }
    return 1;
}

std::string_view Fit(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t at = 0;
    while (at < limit) {
        const std::size_t length = CharacterLength(text.substr(at));
        if (at + length > limit)
            break;
        at += length;
    }
    return text.substr(0, at);
}

bool HasFourByteCharacters(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else {
            const std::size_t length = CharacterLength(text.substr(at));
            if (length == 4)
                return true;
            at += length;
        }
    return false;
}

}  // namespace Gb18030
