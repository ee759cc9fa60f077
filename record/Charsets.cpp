#include "record/Charsets.h"

#include "record/AsciiCase.h"
#include "record/Gb18030.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
// The most input bytes iconv is given at once.
constexpr std::size_t ConversionWindow = 4096;

constexpr bool IsAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An iconv descriptor owned for one conversion.
class Iconv {
public:
    Iconv(const char* to, const char* from) : FCd(::iconv_open(to, from)) {}
    ~Iconv()
    {
        if (Usable())
            ::iconv_close(FCd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Usable() const { return FCd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return FCd; }

private:
    iconv_t FCd;
};

// Converts all of in; every sequence iconv refuses costs one input byte and gives one replacement,
// so a damaged text still converts as far as it goes. Returns whether anything was replaced.
bool ConvertAll(Iconv& cd, std::string_view in, std::string& out, std::string_view replacement)
{
    bool replaced = false;
    char chunk[4096];
    ::iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    while (!in.empty()) {
        // A bounded window at a time: after a refused sequence the rest is given again, and iconv
        // may go over all it was given before it refuses, which over a long damaged text would
        // cost the square of its length.
        const std::size_t window = std::min(in.size(), ConversionWindow);
        const bool wholeRest = window == in.size();
        char* source = const_cast<char*>(in.data());
        std::size_t sourceLeft = window;
        char* target = chunk;
        std::size_t targetLeft = sizeof chunk;
        const std::size_t done = ::iconv(cd.Get(), &source, &sourceLeft, &target, &targetLeft);
        const int error = errno;
        out.append(chunk, static_cast<std::size_t>(target - chunk));
        const std::size_t consumed = window - sourceLeft;
        in.remove_prefix(consumed);
        if (done != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // A character cut by the window's end is whole in the next window.
        if (error == EINVAL && !wholeRest && consumed > 0)
            continue;
        out += replacement;
        replaced = true;
        in.remove_prefix(1);
        ::iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Flush a shift state (stateful charsets such as ISO-2022).
    char* target = chunk;
    std::size_t targetLeft = sizeof chunk;
    ::iconv(cd.Get(), nullptr, nullptr, &target, &targetLeft);
    out.append(chunk, static_cast<std::size_t>(target - chunk));
    return replaced;
}

// The length of the well-formed multi-byte UTF-8 sequence at at (a byte >= 0x80); 0 when there is
// none: a byte that leads no sequence, a sequence cut short, an overlong form, a surrogate or a
// code point past U+10FFFF.
std::size_t WellFormedLength(const unsigned char* at, const unsigned char* end)
{
    const unsigned char lead = *at;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (static_cast<std::size_t>(end - at) < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((at[k] & 0xC0) != 0x80)
            return 0;
    if ((lead == 0xE0 && at[1] < 0xA0) || (lead == 0xED && at[1] >= 0xA0) || (lead == 0xF0 && at[1] < 0x90)
        || (lead == 0xF4 && at[1] >= 0x90))
        return 0;
    return length;
}

}  // namespace

namespace Charsets {

TByteOrderMark FindByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {"UTF-8", 3};
    if (bytes.starts_with("\xFF\xFE"))
        return {"UTF-16LE", 2};
    if (bytes.starts_with("\xFE\xFF"))
        return {"UTF-16BE", 2};
    return {};
}

std::string CharsetOfCa(std::string_view ca)
{
    std::string name;
    for (const char c : ca)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            name += AsciiUpper(c);
    // A charset's name is letters, digits and a few marks; iconv takes anything else for the
    // locale's own charset, which names nothing the file said.
    const bool named = std::any_of(name.begin(), name.end(), [](char c) { return IsAlphanumeric(c); })
                       && std::all_of(name.begin(), name.end(), [](char c) {
                              return IsAlphanumeric(c) || std::string_view("-_.:()+").find(c) != std::string_view::npos;
                          });
    if (!named)
        return {};
    // GB18030 holds GB2312 and GBK byte for byte: their texts need no conversion.
    for (std::string_view gb : {"GB2312", "GBK", "GB18030", "CP936", "EUC-CN", "EUCCN", "GB_2312-80", "CSGB2312",
                                "WINDOWS-936", "MS936", "X-GBK"})
        if (name == gb)
            return "GB18030";
    if (name == "UTF-8" || name == "UTF8")
        return "UTF-8";
    // Only a charset iconv can read from is any use.
    const Iconv probe("UTF-8", name.c_str());
    return probe.Usable() ? name : std::string();
}

TUtf8Evidence Utf8Evidence(std::string_view bytes)
{
    TUtf8Evidence evidence;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = WellFormedLength(at, end);
        if (length == 0) {
            ++evidence.Damaged;
            ++at;
        } else {
            evidence.WellFormed += length;
            at += length;
        }
    }
    return evidence;
}

bool LooksLikeUtf8(std::string_view bytes)
{
    const TUtf8Evidence evidence = Utf8Evidence(bytes);
    return evidence.Damaged == 0 && evidence.WellFormed > 0;
}

std::string ToUtf8(std::string_view bytes, const std::string& charset)
{
    if (charset == "UTF-8" || (IsAscii(bytes) && charset.find("UTF-16") == std::string::npos))
        return std::string(bytes);
    if (charset == "GB18030")
        return Gb18030::ToUtf8(bytes);
    Iconv cd("UTF-8", charset.c_str());
    if (!cd.Usable())
        return Gb18030::ToUtf8(bytes);
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 4);
    ConvertAll(cd, bytes, out, Replacement);
    return out;
}

std::string ToGb18030(std::string_view text, const std::string& charset, bool& lost)
{
    if (charset == "GB18030" || IsAscii(text))
        return std::string(text);
    std::string utf8;
    if (charset == "UTF-8") {
        utf8 = text;
    } else {
        Iconv cd("UTF-8", charset.c_str());
        if (!cd.Usable())
            return std::string(text);
        // A byte that is not valid in charset becomes "?", as a damaged UTF-8 byte does.
        if (ConvertAll(cd, text, utf8, "?"))
            lost = true;
    }
    return Gb18030::FromUtf8(utf8, lost);
}

}  // namespace Charsets
