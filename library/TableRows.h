#pragma once

#include "library/DbfTable.h"
#include "library/PosixFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The rows of an open table read beside it, by any number of threads at once: through a
// read-only descriptor of its own, many rows with one read, without moving the table's cursor or
// touching its caches. The table must stay open and unchanged while its rows are read.
class TTableRows {
public:
    // Opens the file of table, which must be open; throws EInOutError when it cannot be opened.
    explicit TTableRows(const TDbfTable& table);

    // Records the file holds whole, deleted ones included: the table's RecordCount(), or fewer
    // when its header counts records that a cut or damaged file lacks.
    std::int32_t Count() const { return FCount; }
    std::int64_t RecordLength() const { return FRecordLength; }

    // Reads rows first .. first + count - 1 (1-based, within Count()) into bytes, RecordLength()
    // each, and returns how many of them the file holds whole (fewer only when it is cut short).
    std::int32_t Read(std::int32_t first, std::int32_t count, std::vector<std::uint8_t>& bytes) const;

    // A field's value in a row's bytes as the table reads it: the bytes before the first NUL.
    static std::string_view Text(const std::uint8_t* row, const TDbfField& field);

private:
    TPosixFile FFile;
    std::int64_t FHeaderLength = 0;
    std::int64_t FRecordLength = 0;
    std::int32_t FCount = 0;
};
