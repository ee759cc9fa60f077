#include "record/Gbk.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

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
    bool Convert(std::string_view& in, std::string& out)
    {
        ::iconv(FCd, nullptr, nullptr, nullptr, nullptr);
        char chunk[1024];
        while (!in.empty()) {
            char* source = const_cast<char*>(in.data());
            std::size_t sourceLeft = in.size();
            char* target = chunk;
            std::size_t targetLeft = sizeof chunk;
            const std::size_t done = ::iconv(FCd, &source, &sourceLeft, &target, &targetLeft);
            const int error = errno;
            out.append(chunk, static_cast<std::size_t>(target - chunk));
            in.remove_prefix(in.size() - sourceLeft);
            if (done != static_cast<std::size_t>(-1))
                continue;
            if (error != E2BIG)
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

// How many bytes one "?" stands for when the UTF-8 at the front of text cannot be converted: the
// lead byte and the continuation bytes that belong to it, so a cut-off or unknown character gives
// one "?", and a stray byte gives its own.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    std::size_t taken = 1;
    while (taken < length && taken < text.size() && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80)
        ++taken;
    return taken;
}

}  // namespace

namespace Gbk {

std::string ToUtf8(std::string_view gbk)
{
    if (IsAscii(gbk))
        return std::string(gbk);
    thread_local Converter converter("UTF-8", "GBK");
    std::string out;
    out.reserve(gbk.size() * 3 / 2 + 4);
    while (!gbk.empty()) {
        if (converter.Usable() && converter.Convert(gbk, out))
            break;
        // An invalid or cut-off sequence: one replacement for its first byte, then go on from the
        // next byte, which may well start a valid character. Without a converter only ASCII passes.
        if (static_cast<unsigned char>(gbk[0]) < 0x80)
            out += gbk[0];
        else
            out += Replacement;
        gbk.remove_prefix(1);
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
    thread_local Converter converter("GBK", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (converter.Usable() && converter.Convert(utf8, out))
            break;
        const std::size_t length = Utf8SequenceLength(utf8);
        const bool ascii = length == 1 && static_cast<unsigned char>(utf8[0]) < 0x80;
        out += ascii ? utf8[0] : '?';
        lost = lost || !ascii;
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace Gbk
