#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDbfTable;

// Folds a text (GB18030 bytes) for the fuzzy search: ASCII letters to lower case, full-width
// letters and digits to their half-width lower-case forms, and spaces (ASCII blanks and the
// full-width space) dropped; every other character, two bytes or four, is kept as it stands. A
// byte of 0x80 and above that starts no character with the bytes after it (a name cut in the
// middle of a character) becomes "?", so that dropping a space never joins it to the next
// character: the result is ASCII and whole GB18030 characters only.
std::string SearchFold(std::string_view text);

// The fuzzy search of the library: the words of what the user typed (GB18030, separated by spaces
// of either width), each folded; a game matches when every word occurs, whole characters only, in
// the folded text of one of its searched fields: the players, the game name, the event, the
// place, the date and the result.
class TGameSearch {
public:
    // The table fields the search looks in, by name.
    static const std::vector<const char*>& Fields();

    TGameSearch() = default;
    explicit TGameSearch(std::string_view typed);

    // What the user typed, as given.
    const std::string& Text() const { return FText; }
    // True when the text holds no word: such a search shows every game.
    bool Empty() const { return FWords.empty(); }
    // Whether every word occurs in folded, the searched fields' folded texts joined with a byte
    // below the space between them (so that no word runs from one field into the next).
    bool Matches(std::string_view folded) const;

    // The rows among rows (physical numbers) whose searched fields match, in the same order. An
    // empty search returns rows as they are. Rows are read without moving the table's cursor.
    std::vector<std::int32_t> Filter(const TDbfTable& table, const std::vector<std::int32_t>& rows) const;

private:
    std::string FText;
    std::vector<std::string> FWords;
};
