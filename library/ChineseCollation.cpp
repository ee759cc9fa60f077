/*
 * Turns GBK texts into ICU sort keys and ranks, reaching ICU through function pointers looked up
 * at run time. The first collation made fills one static table of these pointers, which everything
 * later shares. A collation owns one collator, set up in its constructor; Key takes a text through
 * UTF-8 and UTF-16 to key bytes, and Compare and Ranks work on those bytes alone. Ranks splits a
 * long list over threads and merges their sorted shares into rank numbers.
 */
#include "library/ChineseCollation.h"

#include "record/Gb18030.h"

#include <algorithm>
#include <dlfcn.h>
#include <future>
#include <stdexcept>
#include <thread>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace {

// ICU is loaded when a list is first sorted by a text, not at every start of tarvel-tool: its
// libraries cost more of a core command's start than all the rest. The headers give each entry
// point its versioned name (ucol_open_72), which is the symbol looked up.
#define TARVEL_ICU_NAME_TEXT(name) #name
// The second macro level is needed because # does not expand its argument: passed through here,
// ucol_open first becomes its versioned name and only then a string.
#define TARVEL_ICU_NAME(name) TARVEL_ICU_NAME_TEXT(name)

// The pointer types are taken from the ICU headers by decltype, so the compiler checks calls
// through them against the real declarations.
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
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load rather
    // than a later sort.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error(std::string("no Chinese collation: ") + dlerror());
    return library;
}

// Call is deduced from the member passed in, so the address from dlsym is cast to exactly that
// member's type.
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
    // A static local is initialised once even when several threads arrive together. If the lambda
    // throws, it stays uninitialised and the next call tries again. The libraries are not closed,
    // so the pointers stay valid.
    static const TIcuCalls calls = [] {
        // The literals join into a name carrying the headers' major version, such as
        // libicuuc.so.72, to match the versioned symbols.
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

}  // namespace

void TChineseCollation::TClose::operator()(UCollator* collator) const
{
    Icu().Close(collator);
}

TChineseCollation::TChineseCollation()
{
    const TIcuCalls& icu = Icu();
    UErrorCode status = U_ZERO_ERROR;
    FCollator.reset(icu.Open("zh_CN", &status));
    if (U_FAILURE(status) || FCollator == nullptr)
        throw std::runtime_error(std::string("no Chinese collation: ") + icu.ErrorName(status));
    // Secondary strength leaves out the level on which case differs, so "a" and "A" get equal keys
    // while accents still count.
    icu.SetStrength(FCollator.get(), UCOL_SECONDARY);
    // With numeric collation "9" sorts before "10".
    icu.SetAttribute(FCollator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("no Chinese collation: ") + icu.ErrorName(status));
}

TChineseCollation::~TChineseCollation() = default;

std::string TChineseCollation::Key(const std::string& gbk) const
{
    const std::string utf8 = Gb18030::ToUtf8(gbk);
    // UTF-16 needs no more units than UTF-8 has bytes (a three-byte character becomes one unit, a
    // four-byte one two), so this size suffices, with one unit over for the terminator.
    std::u16string wide(utf8.size() + 1, u'\0');
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    Icu().FromUtf8(reinterpret_cast<UChar*>(wide.data()), static_cast<std::int32_t>(wide.size()), &length, utf8.data(),
                   static_cast<std::int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    // A text whose conversion fails collates as an empty one.
    if (U_FAILURE(status))
        length = 0;
    std::string key(64, '\0');
    // GetSortKey returns the full length needed, closing 0 included, even when the buffer is too
    // small. A key of 90 bytes fails the first test against 64, the buffer grows to 90 and the
    // second pass returns it.
    for (;;) {
        const std::int32_t needed =
            Icu().GetSortKey(FCollator.get(), reinterpret_cast<const UChar*>(wide.data()), length,
                             reinterpret_cast<std::uint8_t*>(key.data()), static_cast<std::int32_t>(key.size()));
        if (needed <= static_cast<std::int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(needed > 0 ? needed - 1 : 0));  // without the closing 0
            return key;
        }
        key.assign(static_cast<std::size_t>(needed), '\0');
    }
}

int TChineseCollation::Compare(const std::string& a, const std::string& b) const
{
    // std::string compares its bytes as unsigned values, which is the order sort keys are made
    // for.
    return Key(a).compare(Key(b));
}

std::vector<std::int32_t> TChineseCollation::Ranks(const std::vector<std::string>& gbkTexts)
{
    // The keys and their sort are what costs: a share of the texts for each thread, each with a
    // collation of its own, its share's keys made and sorted there; the sorted shares are then
    // merged, keys that compare equal getting one rank.
    constexpr std::size_t TextsPerThread = 20000;
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of one.
    const std::size_t most = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    // 50000 texts give two threads with 25000 each; a list below 40000 stays on the calling
    // thread.
    const std::size_t threads = std::clamp<std::size_t>(gbkTexts.size() / TextsPerThread, 1, most);
    const std::size_t share = (gbkTexts.size() + threads - 1) / threads;
    std::vector<std::string> keys(gbkTexts.size());
    // Each share's indices into keys, in key order.
    std::vector<std::vector<std::size_t>> orders(threads);
    auto sortShare = [&](std::size_t t) {
        // The share is rounded up, so the last end can pass the end of the list and is cut back
        // here.
        const std::size_t first = std::min(gbkTexts.size(), t * share);
        const std::size_t last = std::min(gbkTexts.size(), (t + 1) * share);
        const TChineseCollation collation;
        std::vector<std::size_t>& order = orders[t];
        for (std::size_t k = first; k < last; ++k) {
            // Each thread writes only its own range of keys and its own entry of orders, so no
            // lock is needed.
            keys[k] = collation.Key(gbkTexts[k]);
            order.push_back(k);
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    };
    std::vector<std::future<void>> running;
    for (std::size_t t = 1; t < threads; ++t)
        running.push_back(std::async(std::launch::async, sortShare, t));
    // The calling thread sorts share 0 itself. Should that throw, the futures from std::async wait
    // in their destructors, before keys and orders go away.
    sortShare(0);
    // get waits for the thread and rethrows what its share threw.
    for (auto& sorted : running)
        sorted.get();

    std::vector<std::int32_t> ranks(gbkTexts.size(), 0);
    std::vector<std::size_t> next(threads, 0);
    const std::string* previous = nullptr;
    std::int32_t rank = -1;
    for (std::size_t placed = 0; placed < gbkTexts.size(); ++placed) {
        // best equal to threads means that no share has been picked yet; shares already used up
        // are skipped.
        std::size_t best = threads;
        for (std::size_t t = 0; t < threads; ++t) {
            if (next[t] == orders[t].size())
                continue;
            if (best == threads || keys[orders[t][next[t]]] < keys[orders[best][next[best]]])
                best = t;
        }
        const std::size_t k = orders[best][next[best]++];
        // The rank rises only when the key changes: sorted keys A, B, B, C get 0, 1, 1, 2.
        if (previous == nullptr || *previous != keys[k])
            ++rank;
        previous = &keys[k];
        ranks[k] = rank;
    }
    return ranks;
}
