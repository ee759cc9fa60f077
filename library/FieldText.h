#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reading the texts that the table's character fields and field specifications hold.

// text without the bytes up to and including the space at both ends, as other dBase writers pad
// their values.
std::string Trimmed(const std::string& text);

// The text a character field width bytes wide gives back, trimmed, for a value stored into it:
// the value up to a NUL, cut to the width at a character boundary as the table cuts it.
std::string StoredText(const std::string& value, std::size_t width);

// A decimal integer with an optional sign and nothing else; EConvertError
// ("'%s' is not a valid integer value") for any other text or a value outside 32 bits.
std::int32_t ToInteger(const std::string& text);
