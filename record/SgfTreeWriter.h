#pragma once

#include "record/SgfReader.h"

#include <string>

// The SGF text of a game's whole tree: every node and property in the tree's order (the first
// child of each node first), variations in parentheses. The root says what the record's own
// writer says of the file: GM[1], FF[4], a CA that names the bytes and SZ (the board's size),
// in place of the file's own (first, where the file gave none); RE in SGF form when it is a result; the fixed handicap
// stones the reader added. The values keep the bytes the tree holds (GB18030, named CA[GBK] while
// every character is one GBK has, else CA[GB18030]), or go back to UTF-8 for a game whose file
// was in another charset, as the record's writer does; "]" and "\" are escaped.
std::string SgfTreeText(const TSgfGame& game);
