// The readings of a row's texts that the library's list makes: the fuzzy search's fold and word
// match, and the date reading. The input is split at its first byte 0x00 into what was typed and
// the row's text; both are arbitrary bytes, as a foreign table may hold.
#include "library/GameDate.h"
#include "library/GameSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view typed = input.substr(0, split);
    const std::string_view row = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const std::string folded = SearchFold(row);
    Check(folded.size() <= row.size());
    Check(SearchFold(folded) == folded);  // folding twice changes nothing
    volatile bool found = TGameSearch(typed).Matches(folded);
    (void)found;
    // A folded text, taken as one word, is found in itself.
    Check(TGameSearch(folded).Matches(folded));

    const std::int32_t date = GameDateKey(row);
    Check(date == -1 || (date >= 0 && date <= 99991231 && date % 100 <= 31 && date / 100 % 100 <= 12));
    return 0;
}
