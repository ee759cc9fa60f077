#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDbfTable;

// How a column of the library is ordered when the list is sorted by it.
enum class TSortKind {
    Text,    // by its text, in the collation the caller gives
    Date,    // by GameDateKey where the text reads as a date; the other texts after, by their text
    Number,  // by its value where the text is a whole number; the other texts after, by their text
};

// The kind of a field, by its name (without regard to case): DATE a date, COUNT and START
// numbers, every other field text.
TSortKind SortKindOf(std::string_view fieldName);

// Ranks distinct texts (GBK, trimmed, none empty) in a collation: returns for each text its rank,
// from 0, equal for texts that the collation holds equal. The window ranks with the toolkit's
// collator and tarvel-tool with the same collation through ICU.
using TTextRanker = std::function<std::vector<std::int32_t>(const std::vector<std::string>& texts)>;

// The ranks of count texts from a three-way comparison of two of them by index (negative,
// zero, positive): what a TTextRanker returns, for a collator that compares.
std::vector<std::int32_t> RanksByComparison(std::size_t count,
                                            const std::function<int(std::size_t, std::size_t)>& compare);

// A three-way comparison of two texts (GBK, trimmed, none empty) in the collation a TTextRanker
// ranks by: negative, zero or positive.
using TTextComparer = std::function<int(const std::string& a, const std::string& b)>;

// The place in rows, sorted as SortRows sorts them by the same field, kind and direction, where
// row recNo belongs: before the first row that sorts after it. Reads about log2(rows) rows.
std::size_t SortedPlace(const TDbfTable& table, const std::vector<std::int32_t>& rows, std::int32_t recNo,
                        int fieldIndex, TSortKind kind, bool descending, const TTextComparer& compare);

// Sorts rows (physical row numbers) by the trimmed text of field fieldIndex, as kind says,
// ascending or descending. Rows whose field is empty come last in both directions, and rows that
// sort equal keep their file order. The table's cursor does not move.
void SortRows(const TDbfTable& table, std::vector<std::int32_t>& rows, int fieldIndex, TSortKind kind, bool descending,
              const TTextRanker& ranker);
