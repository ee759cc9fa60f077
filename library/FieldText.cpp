/*
 * Cleans the raw text of table fields and reads numbers from it; ToInteger refuses blanks, so
 * padded text must go through Trimmed first.
 */
#include "library/FieldText.h"

#include "record/Errors.h"
#include "record/Gb18030.h"

#include <algorithm>

std::string Trimmed(const std::string& text)
{
    // Without the cast, a signed char would make bytes from 0x80 up negative, and Chinese text
    // would be trimmed as blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // Stopping at begin makes an all-blank text an empty range.
    const auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

std::string StoredText(const std::string& value, std::size_t width)
{
    const std::string_view fitted = Gb18030::Fit(value, width);
    return Trimmed(std::string(fitted.substr(0, fitted.find('\0'))));
}

std::int32_t ToInteger(const std::string& text)
{
    const auto invalid = [&] { return EConvertError("'" + text + "' is not a valid integer value"); };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw invalid();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw invalid();
        value = value * 10 + (text[i] - '0');
        // Checked at each digit, so no length of text can overflow the 64 bits.
        if (value > std::int64_t(INT32_MAX) + 1)
            throw invalid();
    }
    value = negative ? -value : value;
    // The loop lets 2147483648 through for the sake of -2147483648; without the minus it is
    // refused here.
    if (value > INT32_MAX)
        throw invalid();
    return static_cast<std::int32_t>(value);
}
