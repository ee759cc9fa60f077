#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// Where each node of a game tree is drawn in the tree panel: one dot a node, its column the
// number of nodes before it on its line, its row the lane of its variation. The main line runs
// along row 0; every other variation takes the first row below its parent's that is free in its
// column and in the column before, where the line to it comes down, so no line crosses a dot.
struct TTreeLayout {
    static constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

    struct TDot {
        std::int32_t Column = 0;
        std::int32_t Row = 0;
        std::uint32_t Parent = None;
        // 0 a node without a move (the root, setup), 1 a black move, 2 a white one.
        std::uint8_t Colour = 0;
        // The node holds a comment.
        bool Comment = false;
        // The node's number in its tree.
        std::uint32_t Node = 0;
    };

    // The nodes in the tree's order, which puts every node after its parent.
    std::vector<TDot> Dots;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
};

// What the layout needs of one node, in the tree's order (a parent before its children, the
// children of a node in their order, each subtree whole before the next: the order of a file).
struct TTreeNodeInfo {
    // The parent's place in the list (not its number), None for the root.
    std::uint32_t Parent = TTreeLayout::None;
    std::uint8_t Colour = 0;
    bool Comment = false;
    // The node's number in its tree.
    std::uint32_t Node = 0;
};

// Lays out a tree given node by node in its order; the first node is the root.
TTreeLayout LayOutTree(std::span<const TTreeNodeInfo> nodes);
