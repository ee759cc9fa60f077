#include "library/GameSearch.h"

#include "library/DbfTable.h"
#include "record/Gb18030.h"

#include <cstring>

namespace {

constexpr char FieldBreak = '\x1f';

// The length of the character at text[at]: 2 or 4 for a GB18030 character, else 1. A four-byte
// character's second and fourth bytes are ASCII digits, which must not be matched on their own.
std::size_t CharLength(std::string_view text, std::size_t at)
{
    return Gb18030::CharacterLength(text.substr(at));
}

// Appends the folded form of text (GB18030 bytes) to out.
void FoldInto(std::string_view text, std::string& out)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = CharLength(text, i);
        if (length == 1) {
            if (c == ' ' || c == '\t')
                ;
            else if (c >= 'A' && c <= 'Z')
                out += static_cast<char>(c - 'A' + 'a');
            else if (c >= 0x80)
                out += '?';  // a byte that starts no character, so it cannot pair with the next one
            else
                out += static_cast<char>(c);
        } else if (length == 4) {
            out.append(text.data() + i, 4);
        } else {
            const auto t = static_cast<unsigned char>(text[i + 1]);
            if (c == 0xA1 && t == 0xA1)
                ;  // the full-width space
            else if (c == 0xA3 && t >= 0xB0 && t <= 0xB9)
                out += static_cast<char>('0' + (t - 0xB0));
            else if (c == 0xA3 && t >= 0xC1 && t <= 0xDA)
                out += static_cast<char>('a' + (t - 0xC1));
            else if (c == 0xA3 && t >= 0xE1 && t <= 0xFA)
                out += static_cast<char>('a' + (t - 0xE1));
            else
                out.append(text.data() + i, 2);
        }
        i += length;
    }
}

// Whether word occurs in text starting at a character boundary.
bool ContainsWhole(std::string_view text, std::string_view word)
{
    std::size_t boundary = 0;
    std::size_t from = 0;
    while (from + word.size() <= text.size()) {
        const void* hit = ::memmem(text.data() + from, text.size() - from, word.data(), word.size());
        if (hit == nullptr)
            return false;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        while (boundary < at)
            boundary += CharLength(text, boundary);
        if (boundary == at)
            return true;
        from = boundary;
    }
    return false;
}

}  // namespace

std::string SearchFold(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    FoldInto(text, out);
    return out;
}

const std::vector<const char*>& TGameSearch::Fields()
{
    static const std::vector<const char*> fields = {"BPLAYER", "WPLAYER", "GAMENAME", "EVENT",
                                                    "PLACE",   "DATE",    "RESULT"};
    return fields;
}

TGameSearch::TGameSearch(std::string_view typed) : FText(typed)
{
    // Words are split at spaces before folding, which drops the spaces inside them.
    std::string word;
    auto finish = [&] {
        std::string folded = SearchFold(word);
        if (!folded.empty())
            FWords.push_back(std::move(folded));
        word.clear();
    };
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t length = CharLength(typed, i);
        const std::string_view ch = typed.substr(i, length);
        if (ch == " " || ch == "\t" || ch == "\xA1\xA1")
            finish();
        else
            word.append(ch);
        i += length;
    }
    finish();
}

bool TGameSearch::Matches(std::string_view folded) const
{
    for (const std::string& word : FWords)
        if (!ContainsWhole(folded, word))
            return false;
    return true;
}

std::vector<std::int32_t> TGameSearch::Filter(const TDbfTable& table, const std::vector<std::int32_t>& rows) const
{
    if (Empty())
        return rows;
    std::vector<int> fields;
    for (const char* name : Fields()) {
        const int k = table.FieldIndex(name);
        if (k >= 0)
            fields.push_back(k);
    }
    std::vector<std::int32_t> found;
    std::string folded;
    for (const std::int32_t recNo : rows) {
        folded.clear();
        for (const int k : fields) {
            FoldInto(table.PeekFieldText(recNo, k), folded);
            folded += FieldBreak;
        }
        if (Matches(folded))
            found.push_back(recNo);
    }
    return found;
}
