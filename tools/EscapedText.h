#pragma once

#include <string>
#include <string_view>

// Text as one line of the tool's output, so that a text from a file or a peer cannot print lines
// or terminal controls of its choosing: the bytes below 0x20 and 0x7F become \n, \r, \t or \xHH,
// the backslash becomes \\, every other byte (those of UTF-8 or GB18030 characters included)
// stands as it is. Undoing the escapes gives the bytes back.
std::string EscapedText(std::string_view text);
