#pragma once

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
// the text in one pass and keeps no more than the current property's values.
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
    // with two letters a..z, not "tt", that property is passed and its colour letter and point are
    // returned; else the scanner stays where it is and false is returned. The rest of the node is
    // read by Next as usual.
    bool NextPlainMove(char& colour, char& column, char& row);

    // Passes over the rest of a variation whose "(" Next just returned, with everything inside it,
    // to its ")".
    void SkipTree();

    // How far into the text the scanner is, in bytes.
    std::size_t Offset() const { return static_cast<std::size_t>(FAt - FBegin); }

private:
    static constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    TSgfToken NextProperty();
    void SkipValue();
    const char* ValueEnd(bool& escaped) const;
    std::string_view ReadValue(std::string& scratch);
    void SkipBlanks();

    const char* FBegin;
    const char* FAt;
    const char* FEnd;
    std::vector<std::string_view> FValues;
    // A deque, so that views into earlier values stay valid while more are added.
    std::deque<std::string> FScratch;
};

// Inline: these run once or twice for every move of a file.
inline TSgfToken TSgfScanner::Next()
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
        if (IsLetter(c)) {
            TSgfToken token = NextProperty();
            if (token.Kind == TSgfTokenKind::Property)
                return token;
            continue;  // letters outside any property: passed over
        }
        ++FAt;
    }
    return {};
}

inline bool TSgfScanner::NextPlainMove(char& colour, char& column, char& row)
{
    if (FEnd - FAt < 5 || (FAt[0] != 'B' && FAt[0] != 'W') || FAt[1] != '[' || FAt[4] != ']' || FAt[2] < 'a'
        || FAt[2] > 'z' || FAt[3] < 'a' || FAt[3] > 'z' || (FAt[2] == 't' && FAt[3] == 't'))
        return false;
    colour = FAt[0];
    column = FAt[2];
    row = FAt[3];
    FAt += 5;
    return true;
}
