#pragma once

#include <cstdint>
#include <string_view>

// Reads a game's DATE text as a date: a four-digit year, optionally followed by a month and then
// a day, separated by '-', '/', '.' or a space, or written with 年, 月 and 日 (GBK). Blanks around
// it are ignored, and so is what follows a complete reading when it does not begin with a digit
// (the ",13" of a game played over two days, "2005-03-12,13"). Returns year * 10000 + month * 100
// + day, with 0 for a part the text leaves out (so that 2005 sorts before 2005-01-01), or -1 when
// the text does not read as a date (a month outside 1-12, a day outside 1-31, no year).
std::int32_t GameDateKey(std::string_view gbk);
