/*
 * Builds a game's SGF tree from its record, writes the record's texts and setup into the root, and
 * reads from the tree what the board and the tree panel draw. The functions keep no state between
 * calls: the tree is passed in, node 0 is its root, and TSgfTree::None ends a walk over children
 * or siblings. MoveOf alone decides what counts as a move, so the panel's layout and the variation
 * letters agree on it.
 */
#include "play/GameTree.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The record's texts and the properties that hold them in a file.
constexpr std::pair<const char*, std::string TGoInOut::*> RootTexts[] = {
    {"GN", &TGoInOut::GameName},    {"BR", &TGoInOut::BlackRank},   {"WR", &TGoInOut::WhiteRank},
    {"PB", &TGoInOut::PlayerBlack}, {"PW", &TGoInOut::PlayerWhite}, {"DT", &TGoInOut::Date},
    {"RE", &TGoInOut::Result},      {"PC", &TGoInOut::Place},       {"RO", &TGoInOut::Round},
    {"SO", &TGoInOut::Source},      {"TM", &TGoInOut::Time},        {"HA", &TGoInOut::Handicap},
    {"EV", &TGoInOut::Event},       {"US", &TGoInOut::User},        {"KM", &TGoInOut::Komi},
};

bool OnBoardPoint(TSgfPoint point)
{
    return point.Col < 19 && point.Row < 19;
}

}  // namespace

TSgfGame TreeOfRecord(const TGoInOut& record)
{
    // The record's own writer says everything a record holds; reading it back gives its tree.
    std::vector<TSgfGame> games = ReadSgfGames(record.SgfText(), 1);
    // Text that gives no game leaves a default one here, which the check below then provides with
    // a root.
    TSgfGame game = games.empty() ? TSgfGame() : std::move(games.front());
    // A tree always has its root, where the game's texts go.
    if (game.Tree.Empty())
        game.Tree.AddChild(TSgfTree::None);
    // The caller's record replaces the one read back from the text, so the game keeps the original
    // fields and not their round trip through SGF.
    game.Record.Assign(record);
    return game;
}

void StoreRecordTexts(TSgfTree& tree, const TGoInOut& record)
{
    // Everything below addresses the root as node 0, so it has to exist first.
    if (tree.Empty())
        tree.AddChild(TSgfTree::None);
    // The setup of the start too: a game against the engine places its handicap in the record.
    const std::pair<const char*, const std::vector<TRecordPoint>*> setups[] = {
        {"AB", &record.SetupBlack}, {"AW", &record.SetupWhite}, {"AE", &record.SetupEmpty}};
    for (const auto& [name, points] : setups) {
        std::vector<std::string> texts;
        // Coordinates become letters counted from 'a', column first: column 3, row 15 is "dp".
        for (const TRecordPoint point : *points)
            texts.push_back({static_cast<char>('a' + point.Col), static_cast<char>('a' + point.Row)});
        // These views point into texts, which must stay unchanged until SetProperty has read them;
        // that is why the sorting below works on a copy.
        std::vector<std::string_view> values(texts.begin(), texts.end());
        std::vector<std::string_view> now = tree.Values(0, name);
        std::vector<std::string> held(now.begin(), now.end());
        // A file's rectangles ("aa:cc") stand for the same stones: only a real change is written.
        std::vector<std::string> heldPoints;
        for (const std::string& value : held) {
            if (value.size() == 5 && value[2] == ':') {
                // Either pair of opposite corners may come first, hence min and max: "aa:cc" and
                // "cc:aa" both give the nine points from aa to cc.
                for (char c = std::min(value[0], value[3]); c <= std::max(value[0], value[3]); ++c)
                    for (char r = std::min(value[1], value[4]); r <= std::max(value[1], value[4]); ++r)
                        heldPoints.push_back({c, r});
            } else {
                heldPoints.push_back(value);
            }
        }
        // Both lists are sorted so that the order of the stones in the file does not count as a
        // change. Duplicates do count: "dd" held twice differs from "dd" wanted once.
        std::sort(heldPoints.begin(), heldPoints.end());
        std::vector<std::string> wanted = texts;
        std::sort(wanted.begin(), wanted.end());
        if (heldPoints != wanted)
            tree.SetProperty(0, name, values);
    }
    for (const auto& [name, field] : RootTexts) {
        const std::string& text = record.*field;
        // An empty text means the property is absent, not present with an empty value.
        if (text.empty()) {
            if (tree.Has(0, name))
                tree.RemoveProperty(0, name);
        } else if (tree.Value(0, name) != text || !tree.Has(0, name)) {
            tree.SetProperty(0, name, std::string_view(text));
        }
    }
}

namespace {

// The move among a node's properties; false when there is none.
bool MoveOf(const std::vector<TSgfProperty>& properties, std::uint8_t& colour, int& column, int& row)
{
    // The first B or W in the node's order wins; a later one in the same node is not looked at.
    for (const TSgfProperty& property : properties) {
        if (property.Name != "B" && property.Name != "W")
            continue;
        colour = property.Name == "B" ? TGoInOut::Black : TGoInOut::White;
        const std::string_view point = property.Values.empty() ? std::string_view() : property.Values.front();
        // Only the first two characters are read, each from 'a' to 's': "dp" gives column 3, row
        // 15. A missing or empty value, or one outside that range such as "tt", is a pass.
        if (point.size() >= 2 && point[0] >= 'a' && point[0] < 'a' + 19 && point[1] >= 'a' && point[1] < 'a' + 19) {
            column = point[0] - 'a';
            row = point[1] - 'a';
        } else {
            column = row = TGoInOut::PassCoord;
        }
        return true;
    }
    // Without a move the three outputs keep whatever the caller had put in them.
    return false;
}

}  // namespace

bool NodeMove(const TSgfTree& tree, std::uint32_t node, std::uint8_t& colour, int& column, int& row)
{
    // One reading of the node's properties: this runs for every node of a tree laid out.
    return MoveOf(tree.Properties(node), colour, column, row);
}

std::vector<std::uint32_t> LineThrough(const TSgfTree& tree, std::uint32_t node)
{
    std::vector<std::uint32_t> line = tree.PathTo(node);
    // Below node only first children are followed, so other variations there are left out, while
    // those chosen on the way down to node are kept by PathTo.
    for (std::uint32_t next = tree.FirstChild(node); next != TSgfTree::None; next = tree.FirstChild(next))
        line.push_back(next);
    return line;
}

// Walks the tree in preorder with a stack of its own, since a game is one long chain and recursion
// would nest a call for each move. Parent is a place in the returned list, not a node number, and
// a parent comes before its children.
std::vector<TTreeNodeInfo> TreeNodeInfos(const TSgfTree& tree)
{
    std::vector<TTreeNodeInfo> infos;
    if (tree.Empty())
        return infos;
    infos.reserve(tree.NodeCount());
    // Each node with the place of its parent in the list; a stack of the nodes still to visit.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> next{{0, TTreeLayout::None}};
    std::vector<std::uint32_t> children;
    while (!next.empty()) {
        // Copied out of the stack, as pop_back destroys the entry.
        const auto [node, parentPlace] = next.back();
        next.pop_back();
        TTreeNodeInfo info;
        info.Parent = parentPlace;
        info.Node = node;
        std::uint8_t colour = 0;
        int c = 0, r = 0;
        const std::vector<TSgfProperty> properties = tree.Properties(node);
        if (MoveOf(properties, colour, c, r))
            info.Colour = colour;
        info.Comment = std::any_of(properties.begin(), properties.end(),
                                   [](const TSgfProperty& property) { return property.Name == "C"; });
        // Taken before the push, so it is the index this node is about to get and the one its
        // children will name as Parent.
        const auto place = static_cast<std::uint32_t>(infos.size());
        infos.push_back(info);
        children.clear();
        for (std::uint32_t child = tree.FirstChild(node); child != TSgfTree::None; child = tree.NextSibling(child))
            children.push_back(child);
        // Pushed last to first so that the first child is popped next: children 1, 5, 9 go in as
        // 9, 5, 1, and the whole subtree of 1 is listed before 5.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            next.emplace_back(*it, place);
    }
    return infos;
}

TBoardMarkup NodeMarkup(const TSgfTree& tree, std::uint32_t node)
{
    TBoardMarkup markup;
    // A node number past the end gives empty markup.
    if (tree.Empty() || node >= tree.NodeCount())
        return markup;
    const TSgfMarkup own = tree.Markup(node);
    for (const TSgfMarkup::Mark& mark : own.Marks) {
        if (!OnBoardPoint(mark.Point))
            continue;
        TMarkShape shape = TMarkShape::Triangle;
        switch (mark.Kind) {
        case TSgfMark::Triangle:
            shape = TMarkShape::Triangle;
            break;
        case TSgfMark::Square:
            shape = TMarkShape::Square;
            break;
        case TSgfMark::Circle:
            shape = TMarkShape::Circle;
            break;
        case TSgfMark::Cross:
            shape = TMarkShape::Cross;
            break;
        case TSgfMark::Selected:
            shape = TMarkShape::Selected;
            break;
        case TSgfMark::Dimmed:
            shape = TMarkShape::Dimmed;
            break;
        // Nothing to draw; the continue goes on with the next mark of the loop, not just out of
        // the switch.
        case TSgfMark::None:
            continue;
        }
        markup.Marks.push_back({mark.Point.Col, mark.Point.Row, shape, {}});
    }
    for (const TSgfMarkup::Label& label : own.Labels)
        if (OnBoardPoint(label.Point))
            markup.Marks.push_back({label.Point.Col, label.Point.Row, TMarkShape::Label, label.Text});
    // A line is dropped whole when either end is off the board; it is not clipped.
    for (const TSgfMarkup::Line& line : own.Lines)
        if (OnBoardPoint(line.From) && OnBoardPoint(line.To))
            markup.Lines.push_back({line.From.Col, line.From.Row, line.To.Col, line.To.Row, line.Arrow});
    if (tree.ChildCount(node) > 1) {
        char letter = 'A';
        // The letter advances with the child, even one that gets no mark: with a move, a pass and
        // a move as children, the board shows A and C. Children after the 26th get no letter.
        for (std::uint32_t child = tree.FirstChild(node); child != TSgfTree::None && letter <= 'Z';
             child = tree.NextSibling(child), ++letter) {
            std::uint8_t colour = 0;
            int c = 0, r = 0;
            // A pass has column 19 and no point to put a letter on.
            if (!NodeMove(tree, child, colour, c, r) || c >= 19)
                continue;
            markup.Marks.push_back({std::uint8_t(c), std::uint8_t(r), TMarkShape::Variation, std::string(1, letter)});
        }
    }
    return markup;
}
