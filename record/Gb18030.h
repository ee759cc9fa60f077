#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// GB18030 <-> UTF-8, for the texts of records, library rows and the network link, which are
// GB18030 bytes: GBK byte for byte for every character GBK has (the euro sign included, which GBK
// writes as the one byte 0x80), and every other character as a four-byte sequence. Neither
// direction ever fails: bytes that are not valid GB18030 decode to U+FFFD, and bytes that are not
// valid UTF-8 encode to "?".
namespace Gb18030 {

// GB18030 bytes to UTF-8 text.
std::string ToUtf8(std::string_view text);

// UTF-8 text to GB18030 bytes.
std::string FromUtf8(std::string_view utf8);

// UTF-8 text to GB18030 bytes; lost becomes true when bytes that were not valid UTF-8 had to
// become "?" (it is never set back to false).
std::string FromUtf8(std::string_view utf8, bool& lost);

// The length of the character at the front of text (not empty): 1 for ASCII and for a byte that
// starts no valid sequence, 2 for a double-byte character, 4 for a four-byte one.
std::size_t CharacterLength(std::string_view text);

// The longest front of text, at most limit bytes, that ends at a character boundary: what a field
// of limit bytes keeps, never half a character.
std::string_view Fit(std::string_view text, std::size_t limit);

// True when text holds a four-byte sequence, a character that GBK lacks.
bool HasFourByteCharacters(std::string_view text);

}  // namespace Gb18030
