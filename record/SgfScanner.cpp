#include "record/SgfScanner.h"

#include <cstring>

namespace {

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

TSgfScanner::TSgfScanner(std::string_view text) : FBegin(text.data()), FAt(text.data()), FEnd(text.data() + text.size())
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
        const char* next = FAt;
        while (next < FEnd && IsBlank(*next))
            ++next;
        if (next < FEnd && *next == ';')
            return true;
    }
    return false;
}

// Finds the "]" that ends the value starting at FAt; a "]" preceded by an odd number of "\" is
// escaped. Returns FEnd when the value runs to the end of the text.
const char* TSgfScanner::ValueEnd(bool& escaped) const
{
    // One pass that also notes a "\\": values are short, and most hold none.
    escaped = false;
    const char* p = FAt;
    for (; p < FEnd; ++p) {
        if (*p == ']')
            return p;
        if (*p == '\\') {
            escaped = true;
            if (++p == FEnd)
                break;
        }
    }
    return FEnd;
}

// Reads one value after its "["; the view points into the text when no escape was met, else into
// scratch.
std::string_view TSgfScanner::ReadValue(std::string& scratch)
{
    bool escaped = false;
    const char* close = ValueEnd(escaped);
    const char* start = FAt;
    FAt = close < FEnd ? close + 1 : FEnd;
    if (!escaped)
        return std::string_view(start, static_cast<std::size_t>(close - start));
    scratch.clear();
    for (const char* p = start; p < close; ++p) {
        if (*p != '\\') {
            scratch += *p;
            continue;
        }
        if (++p == close)
            break;
        if (*p == '\n' || *p == '\r') {
            // CR LF and LF CR are one line break.
            if (p + 1 < close && (p[1] == '\n' || p[1] == '\r') && p[1] != *p)
                ++p;
            continue;
        }
        scratch += *p;
    }
    return scratch;
}

void TSgfScanner::SkipBlanks()
{
    while (FAt < FEnd && IsBlank(*FAt))
        ++FAt;
}

// Reads the letters at FAt and, when a value follows, the property they name; an End token when
// no "[" follows them.
TSgfToken TSgfScanner::NextProperty()
{
    const char* nameStart = FAt;
    while (FAt < FEnd && IsLetter(*FAt))
        ++FAt;
    const std::string_view name(nameStart, static_cast<std::size_t>(FAt - nameStart));
    SkipBlanks();
    if (FAt >= FEnd || *FAt != '[')
        return {};
    FValues.clear();
    std::size_t used = 0;
    while (FAt < FEnd && *FAt == '[') {
        ++FAt;
        if (FScratch.size() <= used)
            FScratch.emplace_back();
        FValues.push_back(ReadValue(FScratch[used]));
        // A value unescaped into scratch must not be overwritten by the next one.
        if (FValues.back().data() == FScratch[used].data())
            ++used;
        SkipBlanks();
    }
    return {TSgfTokenKind::Property, name, FValues};
}

void TSgfScanner::SkipValue()
{
    bool escaped = false;
    const char* close = ValueEnd(escaped);
    FAt = close < FEnd ? close + 1 : FEnd;
}

void TSgfScanner::SkipTree()
{
    int depth = 1;
    while (FAt < FEnd) {
        const char* stop = FAt;
        while (stop < FEnd && *stop != '(' && *stop != ')' && *stop != '[')
            ++stop;
        FAt = stop;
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
