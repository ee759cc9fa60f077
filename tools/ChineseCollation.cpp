/*
 * Gives each GBK text an ICU sort key and ranks the texts by comparing the keys as bytes.
 * ChineseRanks opens and sets up a collator, KeyOf makes one key per text by way of UTF-8 and
 * UTF-16, and RanksByComparison gets a comparison of two keys by index. Every ICU call goes
 * through the table of pointers that Icu fills on first use.
 */
#include "tools/ChineseCollation.h"

#include "library/RowOrder.h"
#include "record/Gbk.h"

#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <stdexcept>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace {

// ICU is loaded when a list is first sorted by a text, not at every start of tarvel-tool: its
// libraries cost more of a core command's start than all the rest. The headers give each entry
// point its versioned name (ucol_open_72), which is the symbol looked up.
#define TARVEL_ICU_NAME_TEXT(name) #name
// The extra step lets the preprocessor expand ICU's renaming macro before # makes a string of it;
// # applied directly would give the plain name without its version.
#define TARVEL_ICU_NAME(name) TARVEL_ICU_NAME_TEXT(name)

struct TIcuCalls {
    decltype(&ucol_open) Open = nullptr;
    decltype(&ucol_close) Close = nullptr;
    decltype(&ucol_setStrength) SetStrength = nullptr;
    decltype(&ucol_setAttribute) SetAttribute = nullptr;
    decltype(&ucol_getSortKey) GetSortKey = nullptr;
    decltype(&u_strFromUTF8WithSub) FromUtf8 = nullptr;
    decltype(&u_errorName) ErrorName = nullptr;
};

void* OpenIcuLibrary(const char* name)
{
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error(std::string("no Chinese collation: ") + dlerror());
    return library;
}

template <typename Call>
void FindIcuCall(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call == nullptr)
        throw std::runtime_error(std::string("no Chinese collation: ICU lacks ") + name);
}

// The ICU calls, loaded once; throws when the libraries or a call are missing.
const TIcuCalls& Icu()
{
    // A throw inside the lambda leaves calls uninitialised, so the next use of Icu tries the load
    // again. The handles stay open because the pointers found in them are used until the program
    // ends.
    static const TIcuCalls calls = [] {
        void* uc = OpenIcuLibrary("libicuuc.so." U_ICU_VERSION_SHORT);
        void* i18n = OpenIcuLibrary("libicui18n.so." U_ICU_VERSION_SHORT);
        TIcuCalls found;
        FindIcuCall(i18n, TARVEL_ICU_NAME(ucol_open), found.Open);
        FindIcuCall(i18n, TARVEL_ICU_NAME(ucol_close), found.Close);
        FindIcuCall(i18n, TARVEL_ICU_NAME(ucol_setStrength), found.SetStrength);
        FindIcuCall(i18n, TARVEL_ICU_NAME(ucol_setAttribute), found.SetAttribute);
        FindIcuCall(i18n, TARVEL_ICU_NAME(ucol_getSortKey), found.GetSortKey);
        FindIcuCall(uc, TARVEL_ICU_NAME(u_strFromUTF8WithSub), found.FromUtf8);
        FindIcuCall(uc, TARVEL_ICU_NAME(u_errorName), found.ErrorName);
        return found;
    }();
    return calls;
}

struct TCloseCollator {
    void operator()(UCollator* collator) const { Icu().Close(collator); }
};

// The collation key of one text: byte-comparable, as the collator orders.
std::string KeyOf(UCollator* collator, const std::string& gbk)
{
    const std::string utf8 = Gbk::ToUtf8(gbk);
    // UTF-16 never needs more units than UTF-8 has bytes: the three bytes of a common Chinese
    // character become one unit, four bytes become two. The added unit holds the closing 0.
    std::u16string wide(utf8.size() + 1, u'\0');
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    Icu().FromUtf8(reinterpret_cast<UChar*>(wide.data()), static_cast<std::int32_t>(wide.size()), &length, utf8.data(),
                   static_cast<std::int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        length = 0;
    std::string key(64, '\0');
    for (;;) {
        // The result is the length the whole key needs, closing 0 included, even when the buffer
        // is too small. A key of 100 bytes does not fit the first 64, so the buffer grows to 100
        // and the second pass returns 99.
        const std::int32_t needed =
            Icu().GetSortKey(collator, reinterpret_cast<const UChar*>(wide.data()), length,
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
    const TIcuCalls& icu = Icu();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, TCloseCollator> collator(icu.Open("zh_CN", &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("no Chinese collation: ") + icu.ErrorName(status));
    // Case is a tertiary difference, so at this strength "a" and "A" get the same key.
    icu.SetStrength(collator.get(), UCOL_SECONDARY);
    icu.SetAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    std::vector<std::string> keys;
    keys.reserve(gbkTexts.size());
    for (const std::string& text : gbkTexts)
        keys.push_back(KeyOf(collator.get(), text));
    // keys[i] belongs to gbkTexts[i], and std::string compares bytes as unsigned, which sort keys
    // require.
    return RanksByComparison(keys.size(), [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]); });
}
