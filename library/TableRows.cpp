/*
 * Reads blocks of raw table rows through a file of its own and cuts field text out of them. The
 * lengths and the row count are copied from the table once, at construction, and reads rely on
 * those copies.
 */
#include "library/TableRows.h"

#include <algorithm>

TTableRows::TTableRows(const TDbfTable& table)
    : FHeaderLength(table.HeaderLength()), FRecordLength(table.RecordLength()), FCount(table.HeldRecordCount())
{
    FFile.OpenForReading(table.TableName);
}

std::int32_t TTableRows::Read(std::int32_t first, std::int32_t count, std::vector<std::uint8_t>& bytes) const
{
    bytes.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(FRecordLength));
    // Rows count from 1: with a header of 100 bytes and records of 50, row 3 starts at 200.
    const std::size_t got =
        FFile.ReadAt(FHeaderLength + std::int64_t(first - 1) * FRecordLength, bytes.data(), bytes.size());
    // The division drops a last row that was read only in part.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(got) / FRecordLength);
}

std::string_view TTableRows::Text(const std::uint8_t* row, const TDbfField& field)
{
    const auto* begin = reinterpret_cast<const char*>(row + field.Offset);
    const auto* end = std::find(begin, begin + field.Length, '\0');
    return {begin, static_cast<std::size_t>(end - begin)};
}
