#include "record/SgfTreeWriter.h"

#include "record/Gb18030.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int MovesPerLine = 10;

void AppendValue(std::string& out, std::string_view text)
{
    for (const char c : text) {
        if (c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
}

bool IsPlainMove(const std::vector<TSgfProperty>& properties)
{
    return properties.size() == 1 && (properties[0].Name == "B" || properties[0].Name == "W");
}

// The root properties the writer decides itself, with their values.
struct FixedProperty {
    std::string_view Name;
    std::string Value;
};

class TreeWriter {
public:
    explicit TreeWriter(const TSgfGame& game) : FGame(game), FTree(game.Tree)
    {
        const std::string& charset = game.Record.Charset;
        FUtf8 = !charset.empty() && charset != "GB18030";
        // GBK until the text is written: whether it holds a character GBK lacks is known only
        // then, since the writer gives the root's GM, FF, CA, SZ and RE values of its own.
        FFixed = {FixedProperty{"GM", "1"}, FixedProperty{"FF", "4"}, FixedProperty{"CA", FUtf8 ? "UTF-8" : "GBK"},
                  FixedProperty{"SZ", std::to_string(game.Record.BoardSize)}};
    }

    std::string Text()
    {
        FOut.reserve(FTree.NodeCount() * 8 + 64);
        FOut += '(';
        // Each entry: a node to write, or the "(" or ")" around a variation.
        struct Step {
            std::uint32_t Node;
            char Bracket;
        };
        std::vector<Step> steps;
        if (!FTree.Empty())
            steps.push_back({0, 0});
        while (!steps.empty()) {
            const Step step = steps.back();
            steps.pop_back();
            if (step.Bracket != 0) {
                if (step.Bracket == '(' && !FOut.ends_with("\r\n"))
                    FOut += "\r\n";
                FOut += step.Bracket;
                FMovesOnLine = 0;
                continue;
            }
            AppendNode(step.Node);
            const std::vector<std::uint32_t> children = FTree.Children(step.Node);
            if (children.size() == 1) {
                steps.push_back({children[0], 0});
                continue;
            }
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                steps.push_back({0, ')'});
                steps.push_back({*child, 0});
                steps.push_back({0, '('});
            }
        }
        FOut += ")\r\n";
        // The CA written is the first in the text: a "]" inside a value is escaped, so no value
        // holds "CA[GBK]".
        if (!FUtf8 && Gb18030::HasFourByteCharacters(FOut)) {
            const std::size_t at = FOut.find("CA[GBK]");
            if (at != std::string::npos)
                FOut.replace(at, 7, "CA[GB18030]");
        }
        return std::move(FOut);
    }

private:
    void AppendNode(std::uint32_t node)
    {
        const std::vector<TSgfProperty> properties = FTree.Properties(node);
        FOut += ';';
        if (node == 0) {
            AppendRoot(properties);
        } else {
            for (const TSgfProperty& property : properties)
                AppendProperty(property.Name, property.Values);
        }
        if (node != 0 && IsPlainMove(properties) && ++FMovesOnLine < MovesPerLine)
            return;
        FOut += "\r\n";
        FMovesOnLine = 0;
    }

    void AppendRoot(const std::vector<TSgfProperty>& properties)
    {
        // The file's own GM, FF, CA and SZ said what the file was; the writer says what the new
        // text is, in their places, and first those the file did not give.
        const auto given = [&](std::string_view name) {
            return std::any_of(properties.begin(), properties.end(),
                               [&](const TSgfProperty& property) { return property.Name == name; });
        };
        for (const FixedProperty& fixed : FFixed)
            if (!given(fixed.Name))
                AppendFixed(fixed);
        bool resultWritten = false;
        bool setupWritten = false;
        std::array<bool, 4> fixedWritten{};
        for (const TSgfProperty& property : properties) {
            const auto fixed = std::find_if(FFixed.begin(), FFixed.end(),
                                            [&](const FixedProperty& f) { return f.Name == property.Name; });
            if (fixed != FFixed.end()) {
                // A name given twice is written once.
                if (!std::exchange(fixedWritten[static_cast<std::size_t>(fixed - FFixed.begin())], true))
                    AppendFixed(*fixed);
                continue;
            }
            if (property.Name == "RE" && !resultWritten && !property.Values.empty()) {
                resultWritten = true;
                const std::string result = FGame.Record.SgfResult();
                if (result != FGame.Record.Result) {
                    const std::string_view value = result;
                    AppendProperty("RE", std::span(&value, 1), false);
                    continue;
                }
            }
            if (property.Name == "AB" && FGame.HandicapStonesAdded)
                setupWritten = true;
            AppendProperty(property.Name, property.Values);
        }
        if (FGame.HandicapStonesAdded && !setupWritten) {
            FOut += "AB";
            for (const TRecordPoint point : FGame.Record.SetupBlack) {
                FOut += '[';
                FOut += static_cast<char>('a' + point.Col);
                FOut += static_cast<char>('a' + point.Row);
                FOut += ']';
            }
        }
    }

    void AppendFixed(const FixedProperty& fixed)
    {
        FOut += fixed.Name;
        FOut += '[';
        FOut += fixed.Value;
        FOut += ']';
    }

    // Values are GB18030 bytes, turned back into UTF-8 for a game that came in another charset;
    // a value the writer made is written as it is.
    void AppendProperty(std::string_view name, std::span<const std::string_view> values, bool convert = true)
    {
        FOut += name;
        for (const std::string_view value : values) {
            FOut += '[';
            if (FUtf8 && convert && std::any_of(value.begin(), value.end(), [](char c) { return c < 0; }))
                AppendValue(FOut, Gb18030::ToUtf8(value));
            else
                AppendValue(FOut, value);
            FOut += ']';
        }
        if (values.empty())
            FOut += "[]";
    }

    const TSgfGame& FGame;
    const TSgfTree& FTree;
    bool FUtf8 = false;
    std::array<FixedProperty, 4> FFixed;
    std::string FOut;
    int FMovesOnLine = 0;
};

}  // namespace

std::string SgfTreeText(const TSgfGame& game)
{
    return TreeWriter(game).Text();
}
