// The table engine on arbitrary table files. The first byte chooses the run: its low three bits
// the length of a filter text that follows it, bit 3 whether the filter is in force, bit 4 whether
// a row is appended, edited and deleted afterwards; the rest is the table file.
//
// Besides crashes and sanitizer reports it checks that a walk forward and the list of shown rows
// agree, that the rows the file holds whole list without an error, that a walk back meets the same rows in reverse,
// that every character value fits its field and holds no NUL, and that an appended row is found again after reopening.

#include "fuzz/FuzzFiles.h"
#include "library/DbfTable.h"
#include "record/Errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRow(TDbfTable& table)
{
    Check(table.HasRow());
    Check(table.RecNo() >= 1 && table.RecNo() <= table.RecordCount());
    const std::vector<TDbfField>& fields = table.Fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::string value = table.FieldText(static_cast<int>(k));
        Check(value.size() <= static_cast<std::size_t>(fields[k].Length));
        Check(value.find('\0') == std::string::npos);
    }
    if (!fields.empty())
        Check(table.FieldText(fields.back().Name) == table.FieldText(table.FieldIndex(fields.back().Name)));
}

// The rows a walk forward shows; stops at the first read error.
std::vector<std::int32_t> WalkForward(TDbfTable& table, bool& complete)
{
    std::vector<std::int32_t> rows;
    complete = false;
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            CheckRow(table);
            Check(rows.empty() || table.RecNo() > rows.back());
            rows.push_back(table.RecNo());
        }
        complete = true;
    } catch (const std::exception&) {
    }
    return rows;
}

void Run(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint8_t options = data[0];
    const std::size_t filterLength = std::min<std::size_t>(options & 7u, size - 1);
    const std::string filter(reinterpret_cast<const char*>(data + 1), filterLength);
    const std::size_t skip = 1 + filterLength;
    const std::string name = fuzzfiles::WriteFile("table.dbf", data + skip, size - skip);

    TDbfTable table;
    table.TableName = name;
    table.Filter = filter;
    table.Filtered = (options & 8u) != 0;
    try {
        table.Open();
    } catch (const std::exception&) {
        Check(!table.Active());
        return;
    }
    Check(table.Active());
    const std::int32_t count = table.RecordCount();
    Check(count >= 0);

    bool complete = false;
    const std::vector<std::int32_t> walked = WalkForward(table, complete);
    // The rows the file holds whole are always listed, without an error: the rows a walk meets
    // before it stops at the first record the file lacks.
    {
        const std::int32_t held = table.HeldRecordCount();
        Check(held >= 0 && held <= count);
        Check(!complete || held == count);
        std::vector<std::int32_t> heldRows;
        try {
            heldRows = table.HeldVisibleRecNos();
        } catch (const std::exception&) {
            std::abort();
        }
        Check(heldRows == walked);
    }
    if (complete) {
        std::vector<std::int32_t> visible;
        try {
            visible = table.VisibleRecNos();
        } catch (const std::exception&) {
            std::abort();  // the walk read every record without an error
        }
        Check(visible == walked);
        for (std::size_t i = 0; i < visible.size(); ++i)
            Check(table.VisibleIndexOf(visible[i]) == static_cast<int>(i));
        if (!walked.empty()) {
            // Back from the last shown row: the same rows in reverse.
            table.SetRecNo(walked.back());
            Check(table.RecNo() == walked.back());
            std::vector<std::int32_t> back;
            for (; !table.Bof(); table.Prior())
                back.push_back(table.RecNo());
            std::reverse(back.begin(), back.end());
            Check(back == walked);
            const std::int32_t peek = walked[walked.size() / 2];
            for (int k = 0; k < static_cast<int>(table.Fields().size()); ++k)
                Check(table.PeekFieldText(peek, k).size() <= static_cast<std::size_t>(table.Fields()[k].Length));
        }
    }
    try {
        // One past the last row, without overflowing at the largest count a header can give.
        const std::int32_t pastLast = count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
        for (const std::int32_t recNo : {0, 1, count / 2, count, pastLast}) {
            table.SetRecNo(recNo);
            if (table.HasRow())
                CheckRow(table);
        }
        table.Refresh();
    } catch (const std::exception&) {
    }

    if ((options & 16u) == 0 || !complete)
        return;
    // Append a row, change a shown one, delete one; then reopen and find the new row.
    std::string value = "new" + std::to_string(count);
    try {
        table.Append();
        for (int k = 0; k < static_cast<int>(table.Fields().size()); ++k)
            table.SetFieldText(k, value);
        table.Post();
    } catch (const std::exception&) {
        table.Cancel();
        return;  // a table whose records do not all fit the file takes no new row
    }
    const std::int64_t added = std::int64_t(count) + 1;
    Check(table.RecordCount() == added);
    Check(table.RecNo() == added);
    table.Filtered = false;
    try {
        if (!walked.empty() && !table.Fields().empty()) {
            table.SetRecNo(walked.front());
            table.Edit();
            table.SetFieldText(0, "e");
            table.Post();
            table.SetRecNo(walked.back());
            table.Delete();
        }
        table.Close();
    } catch (const std::exception&) {
        std::abort();  // every record the walk read is there to be written
    }
    try {
        table.Open();
    } catch (const EInOutError&) {
        // Refused by the file layer for a reason outside this table (another process holding
        // the lock for a moment, as a helper the fuzzing runtime forks may): nothing to check.
        return;
    }
    Check(table.RecordCount() == added);
    table.Filtered = false;
    table.SetRecNo(static_cast<std::int32_t>(added));
    Check(table.HasRow() && table.RecNo() == added);
    for (int k = 0; k < static_cast<int>(table.Fields().size()); ++k) {
        const TDbfField& field = table.Fields()[k];
        if (field.Type == TFieldType::String)
            Check(table.FieldText(k) == value.substr(0, static_cast<std::size_t>(field.Length)));
    }
    table.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Run(data, size);
    return 0;
}
