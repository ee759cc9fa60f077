#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ranks GBK texts in the Chinese collation that the library window's sort uses: ICU's collator for
// zh (pinyin order), Latin letters without regard to case, digit runs by their value. The toolkit's
// collator for zh_CN is ICU's on Debian, so the tool and the window list in the same order.
// Equal ranks for texts the collation holds equal. Throws std::runtime_error when ICU has no
// collator to give.
std::vector<std::int32_t> ChineseRanks(const std::vector<std::string>& gbkTexts);
