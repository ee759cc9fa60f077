// The SGF scanner's searches and shortcuts against a plain reading of the same rules, a byte at a
// time, over texts chosen for the edges (a value, an escape or a name cut off by the end of the
// text, blanks before a second value) and over many random texts of the bytes that matter. Every
// text lies in a buffer of its exact size, so that a read past its end shows under the sanitizers.

#include "record/SgfScanner.h"

#include "record/SgfByteSearch.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A copy of text in a heap block of its exact size.
class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view text) : FBytes(new char[text.size()]), FSize(text.size())
    {
        std::copy(text.begin(), text.end(), FBytes.get());
    }
    std::string_view View() const { return {FBytes.get(), FSize}; }

private:
    std::unique_ptr<char[]> FBytes;
    std::size_t FSize;
};

TEST(SgfByteSearch, VectorSearchFindsWhatThePlainOneFinds)
{
    // Every length up to a few vector steps, the byte sought at every place or nowhere, and
    // other structural bytes around it that must not stop the search.
    for (std::size_t length = 0; length <= 70; ++length)
        for (std::size_t place = 0; place <= length; ++place) {
            std::string text(length, 'a');
            if (place < length)
                text[place] = place % 2 == 0 ? ']' : '\\';
            for (std::size_t k = 0; k < place; k += 7)
                text[k] = k % 3 == 0 ? ';' : '(';
            const ExactBuffer buffer(text);
            const char* begin = buffer.View().data();
            const char* end = begin + length;
            for (std::size_t from = 0; from <= length; from += 5) {
                const char* plain = SgfByteSearch::PlainFind<']', '\\'>(begin + from, end);
                const char* found = SgfByteSearch::Find<']', '\\'>(begin + from, end);
                ASSERT_EQ(plain - begin, found - begin)
                    << "length " << length << ", place " << place << ", from " << from;
            }
        }
}

struct Token {
    TSgfTokenKind Kind;
    std::string Name;
    std::vector<std::string> Values;
    std::size_t Offset;
    friend bool operator==(const Token&, const Token&) = default;
};

std::ostream& operator<<(std::ostream& out, const Token& token)
{
    out << static_cast<int>(token.Kind) << ' ' << token.Name;
    for (const std::string& value : token.Values)
        out << '[' << value << ']';
    return out << " @" << token.Offset;
}

// The rules of the scanner read plainly: the reference its searches and shortcuts are held to.
class PlainScanner {
public:
    explicit PlainScanner(std::string_view text) : FText(text) {}

    bool FindGameStart()
    {
        while ((FAt = FText.find('(', FAt)) != std::string_view::npos) {
            ++FAt;
            const std::size_t next = SkipBlanks(FAt);
            if (next < FText.size() && FText[next] == ';')
                return true;
        }
        FAt = FText.size();
        return false;
    }

    Token Next()
    {
        while (FAt < FText.size()) {
            const char c = FText[FAt];
            if (c == ';' || c == '(' || c == ')') {
                ++FAt;
                return {c == ';'   ? TSgfTokenKind::Node
                        : c == '(' ? TSgfTokenKind::TreeOpen
                                   : TSgfTokenKind::TreeClose,
                        {},
                        {},
                        FAt};
            }
            if (c == '[') {
                ++FAt;
                ReadValue();
                continue;
            }
            if (!IsLetter(c)) {
                ++FAt;
                continue;
            }
            const std::size_t start = FAt;
            while (FAt < FText.size() && IsLetter(FText[FAt]))
                ++FAt;
            Token token{TSgfTokenKind::Property, std::string(FText.substr(start, FAt - start)), {}, 0};
            FAt = SkipBlanks(FAt);
            while (FAt < FText.size() && FText[FAt] == '[') {
                ++FAt;
                token.Values.push_back(ReadValue());
                FAt = SkipBlanks(FAt);
            }
            if (!token.Values.empty()) {
                token.Offset = FAt;
                return token;
            }
        }
        return {TSgfTokenKind::End, {}, {}, FAt};
    }

    bool NextPlainMove(std::string& move)
    {
        const std::string_view rest = FText.substr(FAt);
        const auto small = [](char c) { return c >= 'a' && c <= 'z'; };
        if (rest.size() < 5 || (rest[0] != 'B' && rest[0] != 'W') || rest[1] != '[' || rest[4] != ']' || !small(rest[2])
            || !small(rest[3]) || rest.substr(2, 2) == "tt")
            return false;
        const std::size_t after = rest.find_first_not_of(" \n\r\t", 5);
        if (after != std::string_view::npos && rest[after] == '[')
            return false;
        move = rest.substr(0, 4);
        FAt += 5;
        return true;
    }

    void SkipTree()
    {
        for (int depth = 1; FAt < FText.size();) {
            const char c = FText[FAt++];
            if (c == '[')
                ReadValue();
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return;
        }
    }

    std::size_t Offset() const { return FAt; }

private:
    static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsBlank(char c) { return std::string_view(" \t\r\n\v\f").find(c) != std::string_view::npos; }

    std::size_t SkipBlanks(std::size_t at) const
    {
        while (at < FText.size() && IsBlank(FText[at]))
            ++at;
        return at;
    }

    // The value after its "[", escapes taken out, to its "]" or the end of the text.
    std::string ReadValue()
    {
        std::string value;
        while (FAt < FText.size() && FText[FAt] != ']') {
            char c = FText[FAt++];
            if (c == '\\') {
                if (FAt == FText.size())
                    break;
                c = FText[FAt++];
                if (c == '\r' || c == '\n') {
                    if (FAt < FText.size() && (FText[FAt] == '\r' || FText[FAt] == '\n') && FText[FAt] != c)
                        ++FAt;
                    continue;
                }
            }
            value += c;
        }
        if (FAt < FText.size())
            ++FAt;
        return value;
    }

    std::string_view FText;
    std::size_t FAt = 0;
};

Token TokenOf(const TSgfToken& token, std::size_t offset)
{
    Token copy{token.Kind, std::string(token.Name), {}, offset};
    for (const std::string_view value : token.Values)
        copy.Values.emplace_back(value);
    return copy;
}

// Reads text with both scanners as a reader does (a plain move tried after each node; on the
// choice's bits, some variations skipped whole) and fails at the first token they differ on.
void ExpectSameTokens(std::string_view original, unsigned choice)
{
    const ExactBuffer buffer(original);
    const std::string_view text = buffer.View();
    TSgfScanner scanner(text);
    PlainScanner plain(text);
    for (unsigned step = 0;; ++step) {
        const bool found = scanner.FindGameStart();
        ASSERT_EQ(plain.FindGameStart(), found);
        ASSERT_EQ(plain.Offset(), scanner.Offset());
        if (!found)
            return;
        for (;; ++step) {
            const TSgfToken token = scanner.Next();
            const Token expected = plain.Next();
            ASSERT_EQ(expected, TokenOf(token, scanner.Offset())) << "token " << step;
            if (token.Kind == TSgfTokenKind::End)
                break;
            if (token.Kind == TSgfTokenKind::Node && (choice >> (step % 16) & 1) != 0) {
                char colour = 0, column = 0, row = 0;
                std::string move;
                const bool taken = scanner.NextPlainMove(colour, column, row);
                ASSERT_EQ(plain.NextPlainMove(move), taken) << "token " << step;
                if (taken) {
                    EXPECT_EQ(move, (std::string{colour, '[', column, row}));
                }
            }
            if (token.Kind == TSgfTokenKind::TreeOpen && (choice >> (step % 16) & 2) != 0) {
                scanner.SkipTree();
                plain.SkipTree();
                ASSERT_EQ(plain.Offset(), scanner.Offset()) << "token " << step;
            }
        }
    }
}

TEST(SgfScanner, TokensAtTheEdgesOfTheShortWays)
{
    const char* const texts[] = {
        "(;B[dd];W[pp])",
        "(;B[dd]\r\n;W[pp]\r\n)",
        "(;AB[dd][pp]AB [aa] [bb];B[d\\]])",
        "(;B[dd]",
        "(;B[dd",
        "(;B[d",
        "(;AB[dd]",
        "(;AB[dd] ",
        "(;AB[dd] [",
        "(;AB[dd]\\",
        "(;ABC[dd];B[]]W[\\\\];B[\\",
        "(;C[a \\\r\nb\\\n\rc\\\n\nd]PB[x\\]y\\\\]",
        "(;C[\\",
        "(;C[\\]",
        "(;C[ab\\\\\\]cd]]",
        "(;B[dd](;W[pp][qq])(;W[aa]C[(]) )x(;GN[two];W[tt]B[tt])",
        "(;B1[dd]1W[pp]B C[x]a-b[c]",
        "prefix ( ;  B[ab]) (x) (;PlayerBlack[Lee]White[cd]",
        "(;B[dd] [ee]W[\t]PW[A long name with [brackets\\] inside it, longer than a vector step.]",
        "(;[orphan]B[ab]\r\n\r\n;;W[ba]\f;B[ss];W[zz]",
    };
    for (const char* text : texts)
        for (const unsigned choice : {0u, 0xFFFFu, 0x5555u, 0xAAAAu}) {
            SCOPED_TRACE(testing::Message() << text << " / choice " << choice);
            ExpectSameTokens(text, choice);
        }
}

TEST(SgfScanner, RandomTextsReadAsThePlainRulesSay)
{
    // The bytes the scanner tells apart, weighted towards the shapes of real files.
    const std::string alphabet = "BW[]\\;()\r\n \tabdtABC";
    std::mt19937 random(27);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 60);
    for (int i = 0; i < 30000; ++i) {
        std::string text = i % 2 == 0 ? "(;" : "";
        for (std::size_t k = length(random); k > 0; --k)
            text += alphabet[pick(random)];
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text));
        ExpectSameTokens(text, static_cast<unsigned>(random()));
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
