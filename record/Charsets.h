#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Deciding the charset of a record file and bringing its texts into GB18030, the one charset the
// record, the window, the library and the wire use. Conversions never fail: bytes that are not
// valid in their charset become U+FFFD on the way to UTF-8 and "?" on the way to GB18030.
namespace Charsets {

// A byte-order mark at the start of a file: the charset it names ("UTF-8", "UTF-16LE",
// "UTF-16BE") and its length; an empty charset and 0 when there is none.
struct TByteOrderMark {
    std::string_view Charset;
    std::size_t Length = 0;
};
TByteOrderMark FindByteOrderMark(std::string_view bytes);

// The charset an SGF CA value names, as iconv knows it: "GB18030" for the GB family (GB2312, GBK,
// GB18030, CP936, ...), whose texts are GB18030 bytes as they stand, "UTF-8" for its spellings,
// else the value in capitals when iconv can convert from it; empty when it names nothing iconv
// knows.
std::string CharsetOfCa(std::string_view ca);

// What bytes say about UTF-8: how many of their bytes lie in well-formed multi-byte UTF-8
// sequences, and how many other bytes are not ASCII (a cut or damaged sequence, or another
// charset's bytes).
struct TUtf8Evidence {
    std::size_t WellFormed = 0;
    std::size_t Damaged = 0;
};
TUtf8Evidence Utf8Evidence(std::string_view bytes);

// True when bytes are valid UTF-8 and hold at least one multi-byte sequence.
bool LooksLikeUtf8(std::string_view bytes);

// Text in charset (as CharsetOfCa gives it) to GB18030 bytes; lost becomes true when a byte
// sequence not valid in charset was replaced by "?".
std::string ToGb18030(std::string_view text, const std::string& charset, bool& lost);

// Bytes in charset to UTF-8; sequences not valid in charset become U+FFFD.
std::string ToUtf8(std::string_view bytes, const std::string& charset);

}  // namespace Charsets
