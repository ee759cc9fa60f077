#include "play/TreeLayout.h"

#include <algorithm>

TTreeLayout LayOutTree(std::span<const TTreeNodeInfo> nodes)
{
    TTreeLayout layout;
    layout.Dots.resize(nodes.size());
    // The first free row of each column.
    std::vector<std::int32_t> freeRow;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        TTreeLayout::TDot& dot = layout.Dots[i];
        dot.Parent = nodes[i].Parent;
        dot.Colour = nodes[i].Colour;
        dot.Comment = nodes[i].Comment;
        dot.Node = nodes[i].Node;
        // A node names a parent before it, or it is a root (a damaged list cannot index out).
        const bool hasParent = dot.Parent < i;
        if (!hasParent)
            dot.Parent = TTreeLayout::None;
        const TTreeLayout::TDot* parent = hasParent ? &layout.Dots[dot.Parent] : nullptr;
        dot.Column = parent != nullptr ? parent->Column + 1 : 0;
        if (freeRow.size() <= std::size_t(dot.Column))
            freeRow.resize(std::size_t(dot.Column) + 1, 0);
        dot.Row = std::max(parent != nullptr ? parent->Row : 0, freeRow[std::size_t(dot.Column)]);
        freeRow[std::size_t(dot.Column)] = dot.Row + 1;
        // The line from a parent above comes down its column to the row before this one.
        if (parent != nullptr && dot.Row > parent->Row)
            freeRow[std::size_t(parent->Column)] = std::max(freeRow[std::size_t(parent->Column)], dot.Row);
        layout.Columns = std::max(layout.Columns, dot.Column + 1);
        layout.Rows = std::max(layout.Rows, dot.Row + 1);
    }
    return layout;
}
