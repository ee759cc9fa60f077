#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One property of a node: its name as the file spells it and its values, unescaped.
struct TSgfProperty {
    std::string_view Name;
    std::vector<std::string_view> Values;
    friend bool operator==(const TSgfProperty&, const TSgfProperty&) = default;
};

// A point of the board as SGF writes it, column and row from 0 ("aa" is 0, 0).
struct TSgfPoint {
    std::uint8_t Col = 0;
    std::uint8_t Row = 0;
    friend bool operator==(const TSgfPoint&, const TSgfPoint&) = default;
};

// The marks a point can carry. Triangle, square, circle and cross (TR, SQ, CR, MA) are one a
// point; selected (SL) and dimmed (DD) go with any of them.
enum class TSgfMark : std::uint8_t { None, Triangle, Square, Circle, Cross, Selected, Dimmed };

// The markup of one node, as the board draws it.
struct TSgfMarkup {
    struct Mark {
        TSgfPoint Point;
        TSgfMark Kind;
        friend bool operator==(const Mark&, const Mark&) = default;
    };
    struct Label {
        TSgfPoint Point;
        std::string Text;
        friend bool operator==(const Label&, const Label&) = default;
    };
    struct Line {
        TSgfPoint From;
        TSgfPoint To;
        bool Arrow;  // AR; else LN
        friend bool operator==(const Line&, const Line&) = default;
    };
    std::vector<Mark> Marks;
    std::vector<Label> Labels;
    std::vector<Line> Lines;
};

// The game tree of one game: every node with every property it held, known or not, in file
// order, and the children of each node in order, the first child being the main line.
//
// Nodes are numbered from 0 (the root) and keep their number for the tree's life: the reader
// numbers them in file order, and a node added later takes the next number wherever it hangs.
// So a number the window holds stays good across edits, except that of a deleted node
// (Deleted(n)); NodeCount counts deleted nodes too. Walk the tree by its links (FirstChild,
// NextSibling, Children, MainLine), never by number.
//
// Editing: AddChild hangs a new node (a new variation) under any node; SetProperty,
// RemoveProperty, SetProperties, SetComment, SetName, SetMark and SetLabel change a node's
// properties; DeleteSubtree takes a node with everything below it away; Promote makes the line
// through a node the main line. The properties of a node are held packed in one byte buffer
// (a commentary of a hundred thousand nodes must stay within a few times its file's size); a
// change writes the node's properties anew at the buffer's end, and the views that Properties
// and Value gave before a change are not to be used after it. The writer (SgfTreeWriter.h)
// follows the links, so an edited tree is written in its new order.
class TSgfTree {
public:
    static constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t NodeCount() const { return static_cast<std::uint32_t>(FNodes.size()); }
    bool Empty() const { return FNodes.empty(); }
    bool Deleted(std::uint32_t node) const { return (FNodes[node].Flags & DeletedFlag) != 0; }

    // The parent of node, None for the root.
    std::uint32_t Parent(std::uint32_t node) const { return FNodes[node].Parent; }
    // The first child of node (the main line's next node), None for a leaf.
    std::uint32_t FirstChild(std::uint32_t node) const { return FNodes[node].FirstChild; }
    // The next child of node's parent, None for the last one.
    std::uint32_t NextSibling(std::uint32_t node) const { return FNodes[node].NextSibling; }
    std::vector<std::uint32_t> Children(std::uint32_t node) const;
    std::size_t ChildCount(std::uint32_t node) const;
    // The nodes from the root along the first children to the end of the main line.
    std::vector<std::uint32_t> MainLine() const;
    // The nodes from the root to node.
    std::vector<std::uint32_t> PathTo(std::uint32_t node) const;
    // The nodes from the root to the end of a line: choices[k] is the child taken at the k-th
    // fork (a node with more than one child) on the way, 0 the first; past the last choice the
    // first children are followed. An empty result when a choice names a child that is not
    // there.
    std::vector<std::uint32_t> Line(std::span<const std::uint32_t> choices) const;

    // The properties of node in file order.
    std::vector<TSgfProperty> Properties(std::uint32_t node) const;
    bool Has(std::uint32_t node, std::string_view name) const;
    // The first value of node's first property called name, empty when there is none.
    std::string_view Value(std::uint32_t node, std::string_view name) const;
    // Every value of node's first property called name.
    std::vector<std::string_view> Values(std::uint32_t node, std::string_view name) const;

    // Gives node's first property called name these values, where it stands, and drops any later
    // one of the name; a name the node lacks is added at the end. No values drops the property.
    void SetProperty(std::uint32_t node, std::string_view name, std::span<const std::string_view> values);
    void SetProperty(std::uint32_t node, std::string_view name, std::string_view value)
    {
        SetProperty(node, name, std::span(&value, 1));
    }
    void RemoveProperty(std::uint32_t node, std::string_view name)
    {
        SetProperty(node, name, std::span<const std::string_view>());
    }
    // Replaces all of node's properties. The views given may point into this tree.
    void SetProperties(std::uint32_t node, std::span<const TSgfProperty> properties);

    // The comment (C) and the name (N) of a node; an empty text removes the property.
    std::string_view Comment(std::uint32_t node) const { return Value(node, "C"); }
    std::string_view NodeName(std::uint32_t node) const { return Value(node, "N"); }
    void SetComment(std::uint32_t node, std::string_view text) { SetText(node, "C", text); }
    void SetNodeName(std::uint32_t node, std::string_view text) { SetText(node, "N", text); }

    // The markup of a node: TR, SQ, CR, MA, SL, DD (point lists with rectangles opened up), LB,
    // AR and LN.
    TSgfMarkup Markup(std::uint32_t node) const;
    // Puts one of the four marks (triangle, square, circle, cross) on a point, taking the
    // point's other one of them away; None takes them all away. Selected and dimmed are set and
    // cleared alone.
    void SetMark(std::uint32_t node, TSgfPoint point, TSgfMark mark);
    void ClearMark(std::uint32_t node, TSgfPoint point, TSgfMark mark);
    // Labels a point (LB), replacing its label; an empty text removes it.
    void SetLabel(std::uint32_t node, TSgfPoint point, std::string_view text);

    // Adds a node without properties as the last child of parent and returns its number. On an
    // empty tree, parent None makes the root.
    std::uint32_t AddChild(std::uint32_t parent);
    // Takes node and every node below it out of the tree (the root cannot be taken).
    void DeleteSubtree(std::uint32_t node);
    // Makes the line through node the main line: at every fork above it, the child on the way to
    // node becomes the first.
    void Promote(std::uint32_t node);

    // The reader's way in, in file order: a node added as the last child of parent, and
    // properties appended to the node added last.
    std::uint32_t AddNode(std::uint32_t parent);
    // A node whose first property is B[xy] or W[xy] (colour 'B' or 'W'), the most of a file.
    std::uint32_t AddNode(std::uint32_t parent, char colour, char column, char row);
    void AddProperty(std::string_view name, std::span<const std::string_view> values);

    // Makes room for a tree of about this many nodes and property bytes.
    void Reserve(std::size_t nodes, std::size_t bytes)
    {
        FNodes.reserve(nodes);
        FBytes.reserve(bytes);
    }
    std::size_t PropertyBytes() const { return FBytes.size(); }
    // Gives back room that Reserve made and the tree did not fill, when that is much.
    void ShrinkToFit()
    {
        // A few kilobytes are not worth the copy: a collection's games are read by the hundred
        // thousand.
        constexpr std::size_t Worth = 1 << 16;
        if ((FNodes.capacity() - FNodes.size()) * sizeof(Node) > Worth + FNodes.size() * sizeof(Node) / 4)
            FNodes.shrink_to_fit();
        if (FBytes.capacity() - FBytes.size() > Worth + FBytes.size() / 4)
            FBytes.shrink_to_fit();
    }

    // Replaces every value that is not ASCII by convert(value), keeping nodes, names and order:
    // the charset of a game's texts is known only once the whole game is read.
    template <typename Convert>
    void ConvertValues(Convert convert);

    // The bytes the tree holds, for measuring.
    std::size_t MemoryBytes() const { return FBytes.capacity() + FNodes.capacity() * sizeof(Node); }

private:
    static constexpr std::uint8_t HasBlockFlag = 1;
    static constexpr std::uint8_t DeletedFlag = 2;

    struct Node {
        Node() = default;
        // Made in place, field by field: a node built aside and copied in is read back whole
        // before its bytes have settled, which stalls the reader at every node.
        Node(std::uint32_t parent, char colour, char column, char row) : Parent(parent), Move{colour, column, row} {}
        // Where the node's properties start in FBytes, when it has more than its move.
        std::uint32_t Properties = 0;
        std::uint32_t Parent = None;
        std::uint32_t FirstChild = None;
        std::uint32_t NextSibling = None;
        // A node that begins with the common B[xy] or W[xy] holds it here, not in the buffer:
        // the colour letter and the point, or three zeros.
        char Move[3] = {0, 0, 0};
        std::uint8_t Flags = 0;
    };

    template <typename Convert>
    void AppendConverted(std::string& bytes, std::size_t at, Convert& convert) const;
    void SetText(std::uint32_t node, std::string_view name, std::string_view text);
    void SetPointList(std::uint32_t node, std::string_view name, std::span<const TSgfPoint> points);
    std::vector<TSgfPoint> PointList(std::uint32_t node, std::string_view name) const;
    // Opens node's properties for one more at the buffer's end, where the reader appends.
    void OpenBlock(std::uint32_t node);
    void LinkLastChild(std::uint32_t parent, std::uint32_t child);

    static void AppendSize(std::string& bytes, std::size_t size);
    static void AppendProperty(std::string& bytes, std::string_view name, std::span<const std::string_view> values);
    static std::size_t ReadSize(std::string_view bytes, std::size_t& at);
    static std::string_view ReadText(std::string_view bytes, std::size_t& at);
    // The end of the properties that start at at, past the empty name that closes them.
    static std::size_t BlockEnd(std::string_view bytes, std::size_t at);
    static bool IsAscii(std::string_view text)
    {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }

    // Each node's properties: for each, its name's length and bytes, its number of values, each
    // value's length and bytes, every length a base-128 number so that the common short value
    // costs one byte; an empty name closes them.
    std::string FBytes;
    std::vector<Node> FNodes;
    // The node whose properties end the buffer, which the reader appends to.
    std::uint32_t FOpen = None;
};

// Inline: these run for every node of a file.
inline std::uint32_t TSgfTree::AddNode(std::uint32_t parent)
{
    return AddNode(parent, 0, 0, 0);
}

inline std::uint32_t TSgfTree::AddNode(std::uint32_t parent, char colour, char column, char row)
{
    const auto added = static_cast<std::uint32_t>(FNodes.size());
    FNodes.emplace_back(parent, colour, column, row);
    if (parent == None)
        return added;
    if (FNodes[parent].FirstChild == None) {
        FNodes[parent].FirstChild = added;
        return added;
    }
    // Nodes come in file order: the parent's last child so far is the ancestor, below the
    // parent, of the node added before; walking up to it passes each node once in all.
    std::uint32_t last = added - 1;
    while (FNodes[last].Parent != parent)
        last = FNodes[last].Parent;
    FNodes[last].NextSibling = added;
    return added;
}

template <typename Convert>
void TSgfTree::AppendConverted(std::string& bytes, std::size_t at, Convert& convert) const
{
    const std::string_view old = FBytes;
    for (;;) {
        const std::string_view name = ReadText(old, at);
        AppendSize(bytes, name.size());
        if (name.empty())
            return;
        bytes += name;
        const std::size_t count = ReadSize(old, at);
        AppendSize(bytes, count);
        for (std::size_t v = 0; v < count; ++v) {
            const std::string_view value = ReadText(old, at);
            if (IsAscii(value)) {
                AppendSize(bytes, value.size());
                bytes += value;
                continue;
            }
            const std::string converted = convert(value);
            AppendSize(bytes, converted.size());
            bytes += converted;
        }
    }
}

template <typename Convert>
void TSgfTree::ConvertValues(Convert convert)
{
    FOpen = None;
    // The whole buffer is written anew in node order; a game of moves holds little in it.
    std::string bytes;
    bytes.reserve(FBytes.size() + FBytes.size() / 4);
    for (Node& node : FNodes) {
        if ((node.Flags & HasBlockFlag) == 0)
            continue;
        const std::size_t start = bytes.size();
        AppendConverted(bytes, node.Properties, convert);
        node.Properties = static_cast<std::uint32_t>(start);
    }
    FBytes = std::move(bytes);
}
