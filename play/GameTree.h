#pragma once

#include "play/BoardMarkup.h"
#include "play/TreeLayout.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"

#include <cstdint>
#include <vector>

// What the game being played needs of its tree: the tree of a record that has none, the record's
// texts put into the root, the moves of nodes, lines and the markup of a node as the board shows it.

// The tree of a record's single line: the root with its texts and setup, a node a move, stones
// set up later in nodes of their own.
TSgfGame TreeOfRecord(const TGoInOut& record);

// Gives the tree's root the record's fifteen texts (an empty text removes its property).
void StoreRecordTexts(TSgfTree& tree, const TGoInOut& record);

// The move of a node: its colour (Black or White) and point, (19, 19) for a pass; false for a
// node without a move.
bool NodeMove(const TSgfTree& tree, std::uint32_t node, std::uint8_t& colour, int& column, int& row);

// The line through node: the nodes from the root to node, then its first children to the end.
std::vector<std::uint32_t> LineThrough(const TSgfTree& tree, std::uint32_t node);

// The nodes of the tree in its order (each subtree whole, children in order) for the tree
// panel's layout: deleted nodes are not in it.
std::vector<TTreeNodeInfo> TreeNodeInfos(const TSgfTree& tree);

// The board's markup at node: its own marks, labels, lines and arrows, and when it has more than
// one child the letters of the children's moves, A for the first.
TBoardMarkup NodeMarkup(const TSgfTree& tree, std::uint32_t node);
