#include "tools/ChineseCollation.h"

#include "library/RowOrder.h"
#include "record/Gbk.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace {

struct TCloseCollator {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The collation key of one text: byte-comparable, as the collator orders.
std::string KeyOf(UCollator* collator, const std::string& gbk)
{
    const std::string utf8 = Gbk::ToUtf8(gbk);
    std::u16string wide(utf8.size() + 1, u'\0');
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), static_cast<std::int32_t>(wide.size()), &length,
                         utf8.data(), static_cast<std::int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        length = 0;
    std::string key(64, '\0');
    for (;;) {
        const std::int32_t needed =
            ucol_getSortKey(collator, reinterpret_cast<const UChar*>(wide.data()), length,
                            reinterpret_cast<std::uint8_t*>(key.data()), static_cast<std::int32_t>(key.size()));
        if (needed <= static_cast<std::int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(needed > 0 ? needed - 1 : 0));  // without the closing 0
            return key;
        }
        key.assign(static_cast<std::size_t>(needed), '\0');
    }
}

}  // namespace

std::vector<std::int32_t> ChineseRanks(const std::vector<std::string>& gbkTexts)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, TCloseCollator> collator(ucol_open("zh_CN", &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("no Chinese collation: ") + u_errorName(status));
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    std::vector<std::string> keys;
    keys.reserve(gbkTexts.size());
    for (const std::string& text : gbkTexts)
        keys.push_back(KeyOf(collator.get(), text));
    return RanksByComparison(keys.size(), [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]); });
}
