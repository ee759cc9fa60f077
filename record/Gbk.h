#pragma once

#include <string>
#include <string_view>

// GBK <-> UTF-8 at the screen edge. Bytes that are not valid GBK decode to U+FFFD, characters that
// GBK lacks encode to "?"; neither direction ever fails.
namespace Gbk {

// GBK bytes to UTF-8 text.
std::string ToUtf8(std::string_view gbk);

// UTF-8 text to GBK bytes.
std::string FromUtf8(std::string_view utf8);

// UTF-8 text to GBK bytes; lost becomes true when a character had to become "?" (it is never
// set back to false).
std::string FromUtf8(std::string_view utf8, bool& lost);

}  // namespace Gbk
