#include "library/RowOrder.h"

#include "library/DbfTable.h"
#include "library/FieldText.h"
#include "library/GameDate.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const char x = a[k] >= 'a' && a[k] <= 'z' ? static_cast<char>(a[k] - 'a' + 'A') : a[k];
        if (x != b[k])
            return false;
    }
    return true;
}

// A row's place in the order: the group first (0 read as the kind says, 1 read as text, 2 empty),
// then the value within the group, then the row's number.
struct TSortKey {
    std::int32_t Group;
    std::int64_t Value;
    std::int32_t RecNo;
};

bool ReadsAsNumber(const std::string& text, std::int64_t& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

}  // namespace

TSortKind SortKindOf(std::string_view fieldName)
{
    if (SameName(fieldName, "DATE"))
        return TSortKind::Date;
    if (SameName(fieldName, "COUNT") || SameName(fieldName, "START"))
        return TSortKind::Number;
    return TSortKind::Text;
}

std::vector<std::int32_t> RanksByComparison(std::size_t count,
                                            const std::function<int(std::size_t, std::size_t)>& compare)
{
    std::vector<std::size_t> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
    std::vector<std::int32_t> ranks(count, 0);
    std::int32_t rank = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && compare(order[k - 1], order[k]) != 0)
            ++rank;
        ranks[order[k]] = rank;
    }
    return ranks;
}

void SortRows(const TDbfTable& table, std::vector<std::int32_t>& rows, int fieldIndex, TSortKind kind, bool descending,
              const TTextRanker& ranker)
{
    std::vector<TSortKey> keys;
    keys.reserve(rows.size());
    // Texts are ranked once each: a collection holds many games of the same players and events.
    std::unordered_map<std::string, std::int32_t> distinct;
    std::vector<std::string> texts;
    std::vector<std::int32_t> textOf(rows.size(), -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string text = Trimmed(table.PeekFieldText(rows[i], fieldIndex));
        TSortKey key{2, 0, rows[i]};
        std::int64_t value = 0;
        if (text.empty()) {
            // stays in the last group
        } else if (kind == TSortKind::Date && (value = GameDateKey(text)) >= 0) {
            key = {0, value, rows[i]};
        } else if (kind == TSortKind::Number && ReadsAsNumber(text, value)) {
            key = {0, value, rows[i]};
        } else {
            key.Group = kind == TSortKind::Text ? 0 : 1;
            const auto [at, added] = distinct.try_emplace(text, static_cast<std::int32_t>(texts.size()));
            if (added)
                texts.push_back(text);
            textOf[i] = at->second;
        }
        keys.push_back(key);
    }
    if (!texts.empty()) {
        const std::vector<std::int32_t> ranks = ranker(texts);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (textOf[i] >= 0)
                keys[i].Value = ranks.at(static_cast<std::size_t>(textOf[i]));
    }
    std::sort(keys.begin(), keys.end(), [descending](const TSortKey& a, const TSortKey& b) {
        if (a.Group != b.Group)
            return a.Group < b.Group;
        if (a.Value != b.Value)
            return descending ? a.Value > b.Value : a.Value < b.Value;
        return a.RecNo < b.RecNo;
    });
    for (std::size_t i = 0; i < keys.size(); ++i)
        rows[i] = keys[i].RecNo;
}
