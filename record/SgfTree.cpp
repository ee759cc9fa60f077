/*
 * Reads and edits a game tree whose nodes hang together by index links in one vector and whose
 * properties lie packed in one byte buffer. Reading goes through Properties, which unpacks a node
 * into views; the lookups by name, the point lists and Markup pick from that list. Edits of
 * properties build a changed list and end in SetProperties, which appends a fresh block and leaves
 * the old bytes behind, unreferenced. AddProperty instead extends the block at the buffer's end,
 * which FOpen tracks. Edits of the tree's shape rewrite links and flags and move no node, which is
 * why numbers stay good.
 */
#include "record/SgfTree.h"

#include <algorithm>
#include <array>

namespace {

// Read both ways: Markup goes from name to mark, MarkName from mark to name. None has no entry, so
// its name comes out empty.
constexpr std::array<std::pair<std::string_view, TSgfMark>, 6> MarkNames = {{
    {"TR", TSgfMark::Triangle},
    {"SQ", TSgfMark::Square},
    {"CR", TSgfMark::Circle},
    {"MA", TSgfMark::Cross},
    {"SL", TSgfMark::Selected},
    {"DD", TSgfMark::Dimmed},
}};

std::string_view MarkName(TSgfMark mark)
{
    for (const auto& [name, kind] : MarkNames)
        if (kind == mark)
            return name;
    return {};
}

bool IsPointLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::uint8_t PointIndex(char c)
{
    // Lower case comes first: 'a' to 'z' give 0 to 25, 'A' to 'Z' 26 to 51, so 'C' is 2 + 26 = 28.
    // One comparison is enough because ASCII puts the capitals below 'a'; the caller has checked
    // that c is a letter.
    return static_cast<std::uint8_t>(c >= 'a' ? c - 'a' : c - 'A' + 26);
}

bool ParsePoint(std::string_view value, TSgfPoint& point)
{
    if (value.size() != 2 || !IsPointLetter(value[0]) || !IsPointLetter(value[1]))
        return false;
    point = TSgfPoint{PointIndex(value[0]), PointIndex(value[1])};
    return true;
}

// The inverse of PointIndex, for an index below 52: 28 gives 'A' + 2, "C".
char PointLetter(std::uint8_t index)
{
    return static_cast<char>(index < 26 ? 'a' + index : 'A' + index - 26);
}

std::string PointText(TSgfPoint point)
{
    return {PointLetter(point.Col), PointLetter(point.Row)};
}

// The points of a value: one point, or a rectangle "aa:cc" with its corners in any order.
template <typename Add>
void ForPoints(std::string_view value, Add add)
{
    TSgfPoint a, b;
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) {
        if (ParsePoint(value, a))
            add(a);
        return;
    }
    if (!ParsePoint(value.substr(0, colon), a) || !ParsePoint(value.substr(colon + 1), b))
        return;
    // Taking the smaller and larger of each coordinate is what lets the corners come in any order:
    // "cc:aa" runs columns 0 to 2 and rows 0 to 2, nine points, column by column. A value with a
    // malformed corner adds no point.
    for (int c = std::min(a.Col, b.Col); c <= std::max(a.Col, b.Col); ++c)
        for (int r = std::min(a.Row, b.Row); r <= std::max(a.Row, b.Row); ++r)
            add(TSgfPoint{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)});
}

}  // namespace

std::vector<std::uint32_t> TSgfTree::Children(std::uint32_t node) const
{
    std::vector<std::uint32_t> children;
    for (std::uint32_t child = FirstChild(node); child != None; child = NextSibling(child))
        children.push_back(child);
    return children;
}

std::size_t TSgfTree::ChildCount(std::uint32_t node) const
{
    std::size_t count = 0;
    for (std::uint32_t child = FirstChild(node); child != None; child = NextSibling(child))
        ++count;
    return count;
}

std::vector<std::uint32_t> TSgfTree::MainLine() const
{
    std::vector<std::uint32_t> line;
    // An empty tree has no node 0 to read links from, so the walk starts at None and ends at once.
    for (std::uint32_t node = Empty() ? None : 0; node != None; node = FirstChild(node))
        line.push_back(node);
    return line;
}

std::vector<std::uint32_t> TSgfTree::PathTo(std::uint32_t node) const
{
    std::vector<std::uint32_t> path;
    for (; node != None; node = Parent(node))
        path.push_back(node);
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<std::uint32_t> TSgfTree::Line(std::span<const std::uint32_t> choices) const
{
    std::vector<std::uint32_t> line;
    std::size_t fork = 0;
    for (std::uint32_t node = Empty() ? None : 0; node != None;) {
        line.push_back(node);
        std::uint32_t child = FirstChild(node);
        // Only a real fork uses up a choice; a node with a single child is passed without one.
        // With choices {1}, the second child is taken at the first fork and first children from
        // there on. Choices left over when the line ends are ignored.
        if (child != None && NextSibling(child) != None && fork < choices.size()) {
            for (std::uint32_t k = 0; k < choices[fork] && child != None; ++k)
                child = NextSibling(child);
            if (child == None)
                return {};
            ++fork;
        }
        node = child;
    }
    return line;
}

std::vector<TSgfProperty> TSgfTree::Properties(std::uint32_t node) const
{
    std::vector<TSgfProperty> properties;
    const std::string_view bytes = FBytes;
    const Node& held = FNodes[node];
    // The move kept in the node comes first, as it stood in the file. Its value is a view into the
    // node itself, not the buffer, so it goes stale when FNodes grows as well.
    if (held.Move[0] != 0)
        properties.push_back(TSgfProperty{held.Move[0] == 'B' ? "B" : "W", {std::string_view(held.Move + 1, 2)}});
    if ((held.Flags & HasBlockFlag) == 0)
        return properties;
    std::size_t at = held.Properties;
    for (;;) {
        const std::string_view name = ReadText(bytes, at);
        // A block has no count of its properties; the empty name is its only end mark.
        if (name.empty())
            return properties;
        TSgfProperty& property = properties.emplace_back();
        property.Name = name;
        const std::size_t count = ReadSize(bytes, at);
        property.Values.reserve(count);
        for (std::size_t v = 0; v < count; ++v)
            property.Values.push_back(ReadText(bytes, at));
    }
}

bool TSgfTree::Has(std::uint32_t node, std::string_view name) const
{
    for (const TSgfProperty& property : Properties(node))
        if (property.Name == name)
            return true;
    return false;
}

// An empty result can also mean a property whose first value is empty, as in "C[]"; Has tells the
// two apart.
std::string_view TSgfTree::Value(std::uint32_t node, std::string_view name) const
{
    const std::vector<std::string_view> values = Values(node, name);
    return values.empty() ? std::string_view() : values.front();
}

std::vector<std::string_view> TSgfTree::Values(std::uint32_t node, std::string_view name) const
{
    for (TSgfProperty& property : Properties(node))
        if (property.Name == name)
            return std::move(property.Values);
    return {};
}

void TSgfTree::SetProperty(std::uint32_t node, std::string_view name, std::span<const std::string_view> values)
{
    std::vector<TSgfProperty> properties = Properties(node);
    bool placed = false;
    // The list holds views and the tree is untouched until SetProperties, so the values given may
    // view this node's old ones. placed is captured by reference because the algorithm may copy
    // the predicate, and the copies must share it.
    std::erase_if(properties, [&](TSgfProperty& property) {
        if (property.Name != name)
            return false;
        if (placed || values.empty())
            return true;
        property.Values.assign(values.begin(), values.end());
        placed = true;
        return false;
    });
    if (!placed && !values.empty())
        properties.push_back(TSgfProperty{name, {values.begin(), values.end()}});
    SetProperties(node, properties);
}

void TSgfTree::SetProperties(std::uint32_t node, std::span<const TSgfProperty> properties)
{
    // Written aside first: the views may point into the buffer, which appending may move.
    std::string block;
    Node& held = FNodes[node];
    char move[3] = {0, 0, 0};
    std::size_t first = 0;
    // Only a leading B or W with a single two-byte value fits into the node. A move further back
    // goes to the buffer, since holding it in the node would bring it to the front and change the
    // order.
    if (!properties.empty() && (properties[0].Name == "B" || properties[0].Name == "W")
        && properties[0].Values.size() == 1 && properties[0].Values[0].size() == 2) {
        move[0] = properties[0].Name[0];
        move[1] = properties[0].Values[0][0];
        move[2] = properties[0].Values[0][1];
        first = 1;
    }
    for (std::size_t p = first; p < properties.size(); ++p)
        AppendProperty(block, properties[p].Name, properties[p].Values);
    // Stored only now that block is complete, because a value in the list may view these very
    // bytes.
    std::copy(std::begin(move), std::end(move), held.Move);
    if (first == properties.size()) {
        held.Flags &= static_cast<std::uint8_t>(~HasBlockFlag);
        // The bytes at the buffer's end no longer belong to this node, so nothing may be appended
        // to them as its properties.
        if (FOpen == node)
            FOpen = None;
        return;
    }
    // A size of 0 is the empty name that closes the block.
    AppendSize(block, 0);
    held.Properties = static_cast<std::uint32_t>(FBytes.size());
    held.Flags |= HasBlockFlag;
    FBytes += block;
    FOpen = node;
}

void TSgfTree::SetText(std::uint32_t node, std::string_view name, std::string_view text)
{
    if (text.empty())
        SetProperty(node, name, std::span<const std::string_view>());
    else
        SetProperty(node, name, text);
}

std::vector<TSgfPoint> TSgfTree::PointList(std::uint32_t node, std::string_view name) const
{
    std::vector<TSgfPoint> points;
    for (const std::string_view value : Values(node, name))
        ForPoints(value, [&](TSgfPoint point) { points.push_back(point); });
    return points;
}

void TSgfTree::SetPointList(std::uint32_t node, std::string_view name, std::span<const TSgfPoint> points)
{
    std::vector<std::string> texts;
    for (const TSgfPoint point : points)
        texts.push_back(PointText(point));
    // The views are taken once texts is full: growing it moves the strings, and short ones carry
    // their bytes with them. Rectangles read by PointList are written back as single points, and
    // an empty list drops the property.
    const std::vector<std::string_view> values(texts.begin(), texts.end());
    SetProperty(node, name, values);
}

TSgfMarkup TSgfTree::Markup(std::uint32_t node) const
{
    TSgfMarkup markup;
    for (const TSgfProperty& property : Properties(node)) {
        const auto mark = std::find_if(MarkNames.begin(), MarkNames.end(),
                                       [&](const auto& entry) { return entry.first == property.Name; });
        if (mark != MarkNames.end()) {
            for (const std::string_view value : property.Values)
                ForPoints(value, [&](TSgfPoint point) { markup.Marks.push_back({point, mark->second}); });
            continue;
        }
        const bool label = property.Name == "LB";
        const bool arrow = property.Name == "AR";
        if (!label && !arrow && property.Name != "LN")
            continue;
        for (const std::string_view value : property.Values) {
            // Split at the first colon only, so a label keeps its own: "dd:a:b" labels dd with
            // "a:b". Values without a colon or with a malformed point are skipped.
            const std::size_t colon = value.find(':');
            TSgfPoint from, to;
            if (colon == std::string_view::npos || !ParsePoint(value.substr(0, colon), from))
                continue;
            if (label)
                markup.Labels.push_back({from, std::string(value.substr(colon + 1))});
            else if (ParsePoint(value.substr(colon + 1), to))
                markup.Lines.push_back({from, to, arrow});
        }
    }
    return markup;
}

void TSgfTree::SetMark(std::uint32_t node, TSgfPoint point, TSgfMark mark)
{
    const bool exclusive = mark == TSgfMark::None || mark == TSgfMark::Triangle || mark == TSgfMark::Square
                           || mark == TSgfMark::Circle || mark == TSgfMark::Cross;
    // None differs from all four, so it clears each of them; selected and dimmed skip this step
    // and leave the others alone.
    if (exclusive)
        for (const TSgfMark other : {TSgfMark::Triangle, TSgfMark::Square, TSgfMark::Circle, TSgfMark::Cross})
            if (other != mark)
                ClearMark(node, point, other);
    // None must not go further: its empty name, once written, would read as the end of the block
    // and hide the properties after it.
    if (mark == TSgfMark::None)
        return;
    std::vector<TSgfPoint> points = PointList(node, MarkName(mark));
    if (std::find(points.begin(), points.end(), point) != points.end())
        return;
    points.push_back(point);
    SetPointList(node, MarkName(mark), points);
}

void TSgfTree::ClearMark(std::uint32_t node, TSgfPoint point, TSgfMark mark)
{
    if (mark == TSgfMark::None)
        return;
    std::vector<TSgfPoint> points = PointList(node, MarkName(mark));
    // Returning when the point was not marked spares the buffer another copy of the node's
    // properties.
    if (std::erase(points, point) == 0)
        return;
    SetPointList(node, MarkName(mark), points);
}

void TSgfTree::SetLabel(std::uint32_t node, TSgfPoint point, std::string_view text)
{
    const std::string prefix = PointText(point) + ":";
    std::vector<std::string> labels;
    bool placed = false;
    for (const std::string_view value : Values(node, "LB")) {
        // Labels of other points keep their order. The point's first label is replaced in place
        // and any further one dropped: "dd:A", "pp:B" with "C" for dd become "dd:C", "pp:B". With
        // an empty text none is put back.
        if (!value.starts_with(prefix)) {
            labels.emplace_back(value);
        } else if (!placed && !text.empty()) {
            labels.push_back(prefix + std::string(text));
            placed = true;
        }
    }
    if (!placed && !text.empty())
        labels.push_back(prefix + std::string(text));
    const std::vector<std::string_view> values(labels.begin(), labels.end());
    SetProperty(node, "LB", values);
}

std::uint32_t TSgfTree::AddChild(std::uint32_t parent)
{
    const auto added = static_cast<std::uint32_t>(FNodes.size());
    // The node is added before any link is followed, since growing FNodes would leave
    // LinkLastChild's pointer dangling.
    FNodes.emplace_back(parent, 0, 0, 0);
    if (parent != None)
        LinkLastChild(parent, added);
    return added;
}

void TSgfTree::LinkLastChild(std::uint32_t parent, std::uint32_t child)
{
    // link points at the field to fill, be it the parent's FirstChild or a sibling's NextSibling,
    // so a first child needs no case of its own.
    std::uint32_t* link = &FNodes[parent].FirstChild;
    while (*link != None)
        link = &FNodes[*link].NextSibling;
    *link = child;
}

void TSgfTree::DeleteSubtree(std::uint32_t node)
{
    const std::uint32_t parent = Parent(node);
    if (parent == None)
        return;
    // The node must still hang under its parent, as finding it is all that stops this search.
    std::uint32_t* link = &FNodes[parent].FirstChild;
    while (*link != node)
        link = &FNodes[*link].NextSibling;
    *link = FNodes[node].NextSibling;
    // Cut so that a walk from the deleted node does not run on into siblings that remain. Its
    // Parent stays, so PathTo still works for it.
    FNodes[node].NextSibling = None;
    // An explicit stack, because a line of moves is as deep as it is long and recursion would go
    // just as deep.
    std::vector<std::uint32_t> stack{node};
    while (!stack.empty()) {
        const std::uint32_t n = stack.back();
        stack.pop_back();
        FNodes[n].Flags |= DeletedFlag;
        for (std::uint32_t child = FirstChild(n); child != None; child = NextSibling(child))
            stack.push_back(child);
    }
}

void TSgfTree::Promote(std::uint32_t node)
{
    for (std::uint32_t parent = Parent(node); parent != None; node = parent, parent = Parent(node)) {
        if (FNodes[parent].FirstChild == node)
            continue;
        // Unlinked first, while the node's NextSibling still names what follows it, then put in
        // front. The others keep their order: with children a, b, c, promoting c gives c, a, b.
        // The loop then does the same for the parent, up to the root.
        std::uint32_t* link = &FNodes[parent].FirstChild;
        while (*link != node)
            link = &FNodes[*link].NextSibling;
        *link = FNodes[node].NextSibling;
        FNodes[node].NextSibling = FNodes[parent].FirstChild;
        FNodes[parent].FirstChild = node;
    }
}

void TSgfTree::OpenBlock(std::uint32_t node)
{
    Node& held = FNodes[node];
    if ((held.Flags & HasBlockFlag) != 0 && FOpen == node) {
        FBytes.pop_back();  // the empty name that closed them
        return;
    }
    const std::size_t start = FBytes.size();
    if ((held.Flags & HasBlockFlag) != 0) {
        const std::size_t end = BlockEnd(FBytes, held.Properties);
        // Copied to the end without its closing byte, so that the block stays in one piece and
        // open for the next property. The old bytes remain where they were.
        const std::string copy = FBytes.substr(held.Properties, end - 1 - held.Properties);
        FBytes += copy;
    }
    held.Properties = static_cast<std::uint32_t>(start);
    held.Flags |= HasBlockFlag;
    FOpen = node;
}

// Writes straight into the buffer, unlike SetProperties, so name and values must not view this
// tree's own bytes. OpenBlock leaves the block unclosed; the zero byte closes it again, so the
// node can be read after each call.
void TSgfTree::AddProperty(std::string_view name, std::span<const std::string_view> values)
{
    OpenBlock(static_cast<std::uint32_t>(FNodes.size() - 1));
    AppendProperty(FBytes, name, values);
    FBytes += '\0';
}

// SZ with the value "19" becomes 2 S Z 1 2 1 9, seven bytes, where the first 2, the 1 after Z and
// the 2 after it are sizes. The closing empty name is left to the caller.
void TSgfTree::AppendProperty(std::string& bytes, std::string_view name, std::span<const std::string_view> values)
{
    AppendSize(bytes, name.size());
    bytes += name;
    AppendSize(bytes, values.size());
    for (const std::string_view value : values) {
        AppendSize(bytes, value.size());
        bytes += value;
    }
}

void TSgfTree::AppendSize(std::string& bytes, std::size_t size)
{
    // Seven bits a byte, lowest first, the high bit meaning that more follow: 300 is written as
    // 0xAC 0x02, and ReadSize gets 44 + (2 << 7) = 300 back.
    while (size >= 0x80) {
        bytes += static_cast<char>(0x80 | (size & 0x7f));
        size >>= 7;
    }
    bytes += static_cast<char>(size);
}

// at must stand on a size that AppendSize wrote; it is left just past it, which is how the readers
// step through a block.
std::size_t TSgfTree::ReadSize(std::string_view bytes, std::size_t& at)
{
    std::size_t size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        size |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return size;
    }
}

std::string_view TSgfTree::ReadText(std::string_view bytes, std::size_t& at)
{
    const std::size_t size = ReadSize(bytes, at);
    const std::string_view text = bytes.substr(at, size);
    at += size;
    return text;
}

std::size_t TSgfTree::BlockEnd(std::string_view bytes, std::size_t at)
{
    for (;;) {
        if (ReadText(bytes, at).empty())
            return at;
        const std::size_t count = ReadSize(bytes, at);
        // The values are read only to move at past them.
        for (std::size_t v = 0; v < count; ++v)
            ReadText(bytes, at);
    }
}
