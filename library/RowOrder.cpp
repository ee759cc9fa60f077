#include "library/RowOrder.h"

#include "library/DbfTable.h"
#include "library/FieldText.h"
#include "library/GameDate.h"

#include <algorithm>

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

// The distinct texts of a column, each numbered once: open addressing over the texts' numbers, as
// a collection of 600,000 game names must not cost a node and an allocation for each.
class TDistinctTexts {
public:
    explicit TDistinctTexts(std::size_t most)
    {
        std::size_t slots = 16;
        while (slots < 2 * most)
            slots *= 2;
        FSlots.assign(slots, -1);
    }
    // The number of text, given it when it is new.
    std::int32_t Number(const std::string& text)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        for (std::size_t at = hash & (FSlots.size() - 1);; at = (at + 1) & (FSlots.size() - 1)) {
            if (FSlots[at] < 0) {
                FSlots[at] = static_cast<std::int32_t>(Texts.size());
                Texts.push_back(text);
                return FSlots[at];
            }
            if (Texts[static_cast<std::size_t>(FSlots[at])] == text)
                return FSlots[at];
        }
    }
    std::vector<std::string> Texts;

private:
    std::vector<std::int32_t> FSlots;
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
    // Texts are ranked once each: a collection holds many games of the same players and events.
    TDistinctTexts distinct(rows.size());
    std::vector<std::int32_t> textOf(rows.size(), -1);
    // The rows are read in file order, which the table reads ahead, whatever order they come in.
    std::vector<std::size_t> byFile(rows.size());
    for (std::size_t k = 0; k < byFile.size(); ++k)
        byFile[k] = k;
    if (!std::is_sorted(rows.begin(), rows.end()))
        std::sort(byFile.begin(), byFile.end(), [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    keys.resize(rows.size());
    for (const std::size_t i : byFile) {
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
            textOf[i] = distinct.Number(text);
        }
        keys[i] = key;
    }
    if (!distinct.Texts.empty()) {
        const std::vector<std::int32_t> ranks = ranker(distinct.Texts);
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

namespace {

// One row's place in the order as SortedPlace compares it: its group, and its value or its text.
struct TRowKey {
    std::int32_t Group = 2;
    std::int64_t Value = 0;
    std::string Text;
    std::int32_t RecNo = 0;
};

TRowKey KeyOfRow(const TDbfTable& table, std::int32_t recNo, int fieldIndex, TSortKind kind)
{
    TRowKey key;
    key.RecNo = recNo;
    key.Text = Trimmed(table.PeekFieldText(recNo, fieldIndex));
    std::int64_t value = 0;
    if (key.Text.empty())
        return key;
    if (kind == TSortKind::Date && (value = GameDateKey(key.Text)) >= 0) {
        key.Group = 0;
        key.Value = value;
    } else if (kind == TSortKind::Number && ReadsAsNumber(key.Text, value)) {
        key.Group = 0;
        key.Value = value;
    } else {
        key.Group = kind == TSortKind::Text ? 0 : 1;
    }
    return key;
}

}  // namespace

std::size_t SortedPlace(const TDbfTable& table, const std::vector<std::int32_t>& rows, std::int32_t recNo,
                        int fieldIndex, TSortKind kind, bool descending, const TTextComparer& compare)
{
    const TRowKey row = KeyOfRow(table, recNo, fieldIndex, kind);
    const bool byText = kind == TSortKind::Text || row.Group == 1;
    // Whether row sorts before the row at other, in SortRows' order.
    auto before = [&](std::int32_t other) {
        const TRowKey key = KeyOfRow(table, other, fieldIndex, kind);
        if (row.Group != key.Group)
            return row.Group < key.Group;
        if (row.Group != 2) {
            const int order =
                byText ? compare(row.Text, key.Text) : (row.Value < key.Value ? -1 : row.Value > key.Value);
            if (order != 0)
                return descending ? order > 0 : order < 0;
        }
        return row.RecNo < key.RecNo;
    };
    std::size_t low = 0;
    std::size_t high = rows.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(rows[middle]))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}
