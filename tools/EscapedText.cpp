/*
 * Copies a text byte by byte, replacing control bytes and backslashes with escapes.
 */
#include "tools/EscapedText.h"

std::string EscapedText(std::string_view text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xE4 is negative and would pass for a control
        // byte below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // 0x1B becomes \x1B: the high half 1, then 11 as B.
                out += "\\x";
                out += Hex[byte >> 4];
                out += Hex[byte & 15];
            } else {
                out += c;
            }
        }
    }
    return out;
}
