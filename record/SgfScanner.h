#pragma once

#include "record/SgfByteSearch.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One token of an SGF game tree.
enum class TSgfTokenKind : std::uint8_t {
    TreeOpen,   // "(": a variation begins
    TreeClose,  // ")": the innermost open variation ends
    Node,       // ";": a node begins
    Property,   // a name and its values
    End,        // the text ended
};

struct TSgfToken {
    TSgfTokenKind Kind = TSgfTokenKind::End;
    // A property's name as the file spells it ("B", "PlayerBlack"); empty for other tokens.
    std::string_view Name;
    // A property's values, unescaped; valid until the scanner is called again.
    std::span<const std::string_view> Values;
};

// Splits SGF text (FF[1] to FF[4]) into the tokens of its game trees. It knows brackets, escapes
// and soft line breaks, not what a property means: a value is its bytes with "\" escapes taken out
// ("\" makes the next byte plain, "\" before a line break removes both); text outside any game,
// letters that name no value and values that have no name are passed over. Never throws; reads
// the text in one pass, long values and skipped variations sixteen bytes at a time, and keeps no
// more than the current property's values.
class TSgfScanner {
public:
    // The text must outlive the scanner.
    explicit TSgfScanner(std::string_view text);

    // Moves to just after the "(" of the next game (a "(" followed, after blanks, by ";"); false
    // when the text holds no further game.
    bool FindGameStart();

    // The next token inside a game.
    TSgfToken Next();

    // The short way for the common move node: when the text at the scanner is "B[xy]" or "W[xy]"
    // with two letters a..z, not "tt", and no second value follows, that property is passed and its colour letter and
    // point are returned; else the scanner stays where it is and false is returned. The rest of the node is read by
    // Next as usual.
    bool NextPlainMove(char& colour, char& column, char& row);

    // Passes over the rest of a variation whose "(" Next just returned, with everything inside it,
    // to its ")".
    void SkipTree();

    // How far into the text the scanner is, in bytes.
    std::size_t Offset() const { return static_cast<std::size_t>(FAt - FBegin); }

private:
    TSgfToken NextProperty();
    TSgfToken ReadProperty();
    void SkipValue();

    const char* FBegin;
    const char* FAt;
    const char* FEnd;
    // The values of the current property are its first entries; the vector holds one from the
    // start and only grows, so that a property costs no allocation once a longer one was read.
    std::vector<std::string_view> FValues;
    // The unescaped values of the current property, one string each. A deque, so that views into
    // earlier values stay valid while more are added.
    std::deque<std::string> FScratch;
};

// Always inline: these run once or twice for every move of a file, and a call that hands the token
// back through memory costs as much as finding it (the scanner ran at a third of its speed).
[[gnu::always_inline]] inline TSgfToken TSgfScanner::Next()
{
    while (FAt < FEnd) {
        const char c = *FAt;
        switch (c) {
        case ';':
            ++FAt;
            return {TSgfTokenKind::Node, {}, {}};
        case '(':
            ++FAt;
            return {TSgfTokenKind::TreeOpen, {}, {}};
        case ')':
            ++FAt;
            return {TSgfTokenKind::TreeClose, {}, {}};
        case '[':
            // A value without a name is passed over whole, so its brackets cannot mislead.
            ++FAt;
            SkipValue();
            continue;
        default:
            break;
        }
        if (SgfByteSearch::IsNameLetter(c)) {
            TSgfToken token = NextProperty();
            if (token.Kind == TSgfTokenKind::Property)
                return token;
            continue;  // letters outside any property: passed over
        }
        ++FAt;
    }
    return {};
}

// The property at FAt. The common one, a name of one or two letters with one value of two plain
// bytes and nothing after it that could add a value ("B[dd];", "SZ[19]PB["), is read here with
// a few comparisons; the rest by ReadProperty.
[[gnu::always_inline]] inline TSgfToken TSgfScanner::NextProperty()
{
    using SgfByteSearch::IsBlank;
    using SgfByteSearch::IsNameLetter;
    using SgfByteSearch::IsPlainValueByte;
    if (FEnd - FAt >= 7) {
        const char* name = FAt;
        const char* open = name + 1 + (IsNameLetter(name[1]) ? 1 : 0);
        if (open[0] == '[' && open[3] == ']' && IsPlainValueByte(open[1]) && IsPlainValueByte(open[2]) && open[4] != '['
            && !IsBlank(open[4])) {
            FValues[0] = std::string_view(open + 1, 2);
            FAt = open + 4;
            return {TSgfTokenKind::Property, std::string_view(name, static_cast<std::size_t>(open - name)),
                    std::span<const std::string_view>(FValues.data(), 1)};
        }
    }
    return ReadProperty();
}

inline bool TSgfScanner::NextPlainMove(char& colour, char& column, char& row)
{
    if (FEnd - FAt < 5 || (FAt[0] != 'B' && FAt[0] != 'W') || FAt[1] != '[' || FAt[4] != ']' || FAt[2] < 'a'
        || FAt[2] > 'z' || FAt[3] < 'a' || FAt[3] > 'z' || (FAt[2] == 't' && FAt[3] == 't'))
        return false;
    // A second value ("B[aa][bb]") makes it no plain move: the whole property goes the usual
    // way, so that the tree keeps every value as read.
    const char* after = FAt + 5;
    while (after < FEnd && (*after == ' ' || *after == '\n' || *after == '\r' || *after == '\t'))
        ++after;
    if (after < FEnd && *after == '[')
        return false;
    colour = FAt[0];
    column = FAt[2];
    row = FAt[3];
    FAt += 5;
    return true;
}
