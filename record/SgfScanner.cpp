#include "record/SgfScanner.h"

#include "record/SgfByteSearch.h"

#include <cstring>

namespace {

using SgfByteSearch::IsBlank;
using SgfByteSearch::IsNameLetter;
using SgfByteSearch::IsPlainValueByte;

inline const char* SkipBlanks(const char* at, const char* end)
{
    while (at < end && IsBlank(*at))
        ++at;
    return at;
}

// Finds the "]" that ends the value starting at at; a "]" preceded by an odd number of "\" is
// escaped. Returns end when the value runs to the end of the text; escaped tells whether the
// value holds a "\".
inline const char* ValueEnd(const char* at, const char* end, bool& escaped)
{
    escaped = false;
    // Most values are points, two plain bytes: tested first, with branches the processor learns,
    // so that it runs ahead to the next node instead of waiting for a search's result.
    if (end - at >= 3 && at[2] == ']' && IsPlainValueByte(at[0]) && IsPlainValueByte(at[1]))
        return at + 2;
    for (;;) {
        const char* stop = SgfByteSearch::Find<']', '\\'>(at, end);
        if (stop == end || *stop == ']')
            return stop;
        escaped = true;
        if (end - stop <= 2)
            return end;
        at = stop + 2;
    }
}

// The bytes of an escaped value with its escapes taken out: "\" makes the next byte plain, and
// "\" before a line break removes both. The copy goes a run of plain bytes at a time.
std::string_view Unescaped(std::string_view value, std::string& scratch)
{
    scratch.clear();
    const char* at = value.data();
    const char* const end = value.data() + value.size();
    while (at < end) {
        const void* found = std::memchr(at, '\\', static_cast<std::size_t>(end - at));
        const char* slash = found != nullptr ? static_cast<const char*>(found) : end;
        scratch.append(at, slash);
        if (slash == end || slash + 1 == end)
            break;
        at = slash + 1;
        if (*at == '\n' || *at == '\r') {
            // CR LF and LF CR are one line break.
            if (at + 1 < end && (at[1] == '\n' || at[1] == '\r') && at[1] != *at)
                ++at;
        } else {
            scratch += *at;
        }
        ++at;
    }
    return scratch;
}

}  // namespace

TSgfScanner::TSgfScanner(std::string_view text)
    : FBegin(text.data()), FAt(text.data()), FEnd(text.data() + text.size()), FValues(1)
{
}

bool TSgfScanner::FindGameStart()
{
    while (FAt < FEnd) {
        const char* open = static_cast<const char*>(std::memchr(FAt, '(', static_cast<std::size_t>(FEnd - FAt)));
        if (open == nullptr) {
            FAt = FEnd;
            return false;
        }
        FAt = open + 1;
        const char* next = SkipBlanks(FAt, FEnd);
        if (next < FEnd && *next == ';')
            return true;
    }
    return false;
}

// Reads the letters at FAt and, when a value follows, the property they name; an End token when
// no "[" follows them. A value points into the text when it holds no escape, else into scratch.
TSgfToken TSgfScanner::ReadProperty()
{
    const char* at = FAt + 1;
    while (at < FEnd && IsNameLetter(*at))
        ++at;
    const std::string_view name(FAt, static_cast<std::size_t>(at - FAt));
    if (at < FEnd && *at != '[')
        at = SkipBlanks(at, FEnd);
    if (at >= FEnd || *at != '[') {
        FAt = at;
        return {};
    }
    std::size_t count = 0;
    std::size_t used = 0;
    do {
        ++at;
        bool escaped = false;
        const char* close = ValueEnd(at, FEnd, escaped);
        std::string_view value(at, static_cast<std::size_t>(close - at));
        at = close < FEnd ? close + 1 : FEnd;
        if (escaped) {
            // Each unescaped value keeps its own string, so that the next cannot overwrite it.
            if (FScratch.size() <= used)
                FScratch.emplace_back();
            value = Unescaped(value, FScratch[used++]);
        }
        if (count < FValues.size())
            FValues[count] = value;
        else
            FValues.push_back(value);
        ++count;
        if (at < FEnd && *at != '[')
            at = SkipBlanks(at, FEnd);
    } while (at < FEnd && *at == '[');
    FAt = at;
    return {TSgfTokenKind::Property, name, std::span<const std::string_view>(FValues.data(), count)};
}

void TSgfScanner::SkipValue()
{
    bool escaped = false;
    const char* close = ValueEnd(FAt, FEnd, escaped);
    FAt = close < FEnd ? close + 1 : FEnd;
}

void TSgfScanner::SkipTree()
{
    int depth = 1;
    while (FAt < FEnd) {
        FAt = SgfByteSearch::Find<'(', ')', '['>(FAt, FEnd);
        if (FAt >= FEnd)
            return;
        const char c = *FAt++;
        if (c == '[')
            SkipValue();
        else if (c == '(')
            ++depth;
        else if (--depth == 0)
            return;
    }
}
