/*
 * Exercises the dBase table class on files in a temporary folder, from both sides: values set
 * through the cursor are checked as bytes on disk, and prepared bytes are opened and read back
 * through the cursor. CreateTable writes the header and leaves the table closed; after Open,
 * Append or Edit starts a row, SetFieldText fills it and Post writes it. The offsets follow one
 * layout: 32 header bytes, 32 per field, an end mark, then records of a deletion flag and the
 * fields. Record numbers start at 1 and count deleted rows too.
 */
#include "library/DbfTable.h"

#include "LibraryTestSupport.h"
#include "library/LibraryStore.h"
#include "record/Errors.h"

#include <array>
#include <cstring>
#include <ctime>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A closed table of the given fields written into folder.
std::string MakeTable(const TempFolder& folder, const std::vector<std::string>& specs,
                      const std::string& name = "t.dbf")
{
    TDbfTable table;
    table.TableName = folder / name;
    table.FieldSpecs = specs;
    table.CreateTable();
    // An ASSERT cannot stand here, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_EQ(1, table.Created);
    return table.TableName;
}

// Appends one row per value into the table's field A.
void AppendRows(TDbfTable& table, const std::vector<std::string>& values)
{
    // The table must be open and have a field A. Posting row by row lets callers check the header
    // count after a single row.
    for (const std::string& v : values) {
        table.Append();
        table.SetFieldText("A", v);
        table.Post();
    }
}

// Collects the record numbers the cursor shows, so deleted and filtered rows appear as gaps. It
// moves the cursor and leaves it at Eof; a caller that needs a certain row must set it again.
std::vector<std::int32_t> Walk(TDbfTable& table)
{
    std::vector<std::int32_t> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.RecNo());
    return rows;
}

}  // namespace

TEST(DbfTable, NewLibraryTableHasExactHeaderAndDescriptors)
{
    // The header carries the day the table was made: the day before or the day after, when the
    // table is made across midnight.
    auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and is compared as it stands, while tm_mon counts from 0 and
        // needs the 1 added to match the header's month.
        return std::array<int, 3>{local.tm_year, local.tm_mon + 1, local.tm_mday};
    };
    const std::array<int, 3> before = today();
    TempFolder folder;
    const std::string name = MakeTable(folder, TTarvelDbf::LibraryFieldSpecs());
    const std::array<int, 3> after = today();
    const auto b = FileBytes(name);
    // 673 is 32 + 20 * 32 + 1: the header, twenty field descriptors and the end mark, with no
    // records yet.
    ASSERT_EQ(673u, b.size());
    EXPECT_EQ(3, b[0]);
    const std::array<int, 3> stamped{b[1], b[2], b[3]};  // the year 126 in 2026
    EXPECT_TRUE(stamped == before || stamped == after)
        << stamped[0] << "-" << stamped[1] << "-" << stamped[2] << " is not the day the table was made";
    // Little-endian numbers: the record count in bytes 4 to 7, the header length in 8 and 9, the
    // record length in 10 and 11. The record length of 413 is one flag byte plus 412 bytes of
    // fields.
    EXPECT_EQ(0u, U32At(b, 4));
    EXPECT_EQ(673, U16At(b, 8));
    EXPECT_EQ(413, U16At(b, 10));
    for (int k = 12; k < 32; ++k)
        EXPECT_EQ(0, b[k]) << k;
    // BPLAYER;C;12 and the last descriptor MEMO;C;30, then the end mark.
    EXPECT_EQ(0, std::memcmp(b.data() + 32, "BPLAYER\0\0\0\0C", 12));
    EXPECT_EQ(12, b[32 + 16]);
    EXPECT_EQ(0, std::memcmp(b.data() + 32 + 19 * 32, "MEMO\0\0\0\0\0\0\0C", 12));
    EXPECT_EQ(30, b[32 + 19 * 32 + 16]);
    for (int k : {12, 13, 14, 15, 17, 18, 31})
        EXPECT_EQ(0, b[32 + k]) << k;
    EXPECT_EQ(0x0D, b[672]);
}

TEST(DbfTable, FieldSpecificationsAreCutAtSemicolonsAndLengthKeepsLow8Bits)
{
    TempFolder folder;
    // 300 is 0x12C, whose low byte 0x2C is 44, and the record length has to use that same 44,
    // giving 57 in all. The second field shows that the decimals may be missing; the third, that
    // just the first letter of the type counts and a fifth part is ignored.
    const std::string name = MakeTable(folder, {"LONG;C;300;0", "SHORT;N;5", "X;Cx;7;9;extra"});
    const auto b = FileBytes(name);
    ASSERT_EQ(32u + 3 * 32 + 1, b.size());
    EXPECT_EQ(44, b[32 + 16]);
    EXPECT_EQ('N', b[64 + 11]);
    EXPECT_EQ(5, b[64 + 16]);
    EXPECT_EQ('C', b[96 + 11]);
    EXPECT_EQ(7, b[96 + 16]);
    EXPECT_EQ(1 + 44 + 5 + 7, U16At(b, 10));
}

TEST(DbfTable, BadFieldSpecificationTouchesNoFile)
{
    TempFolder folder;
    // In turn: a name of 11 characters, which leaves no room for a NUL in the 11-byte name; a
    // length that is no number; a missing type and length; an empty name.
    struct Case {
        const char* Spec;
    } cases[] = {{"ELEVENCHARS;C;5;0"}, {"NAME;C;twelve;0"}, {"NAME"}, {";C;5;0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spec);
        TDbfTable table;
        table.TableName = folder / "bad.dbf";
        // The good field comes first, so the test fails if the file is created before all
        // specifications have been checked.
        table.FieldSpecs = {"OK;C;5;0", c.Spec};
        EXPECT_ANY_THROW(table.CreateTable());
        EXPECT_EQ(0, table.Created);
        EXPECT_FALSE(std::filesystem::exists(table.TableName));
    }

    // Fields that need a longer record than the header can say are refused before an existing
    // file is emptied, even when overwriting it was agreed.
    const std::string existing = folder / "old.dbf";
    WriteBytes(existing, {1, 2, 3});
    TDbfTable table;
    table.TableName = existing;
    // 258 fields of 255 bytes and the flag make 65791 bytes, more than the 65535 a 16-bit record
    // length can hold.
    for (int k = 0; k < 258; ++k)
        table.FieldSpecs.push_back("F" + std::to_string(k) + ";C;255;0");
    table.OnConfirmOverwrite = [](const std::string&) { return true; };
    EXPECT_THROW(table.CreateTable(), DbfError);
    EXPECT_EQ(0, table.Created);
    EXPECT_EQ(std::vector<std::uint8_t>({1, 2, 3}), FileBytes(existing));
}

TEST(DbfTable, OverwriteGoesThroughTheQuestion)
{
    TempFolder folder;
    const std::string name = folder / "t.dbf";
    WriteBytes(name, {1, 2, 3});
    TDbfTable table;
    table.TableName = name;
    table.FieldSpecs = {"A;C;4;0"};

    table.CreateTable();  // nobody to answer: nothing is overwritten
    EXPECT_EQ(0, table.Created);

    std::vector<std::string> asked;
    // Returning false must leave the three old bytes alone, and the question has to be put exactly
    // once.
    table.OnConfirmOverwrite = [&](const std::string& question) {
        asked.push_back(question);
        return false;
    };
    table.CreateTable();
    EXPECT_EQ(0, table.Created);
    EXPECT_EQ(std::vector<std::uint8_t>({1, 2, 3}), FileBytes(name));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("文件 " + name + " 已经存在。是否覆盖?", asked[0]);

    table.OnConfirmOverwrite = [](const std::string&) { return true; };
    table.CreateTable();
    EXPECT_EQ(1, table.Created);
    // 65 bytes are a header, one descriptor and the end mark; nothing of the old content is left
    // behind them.
    EXPECT_EQ(32u + 32 + 1, FileBytes(name).size());
    EXPECT_FALSE(table.Active());  // CreateTable leaves the table closed
}

TEST(DbfTable, ValuesAreCutAndNulTerminatedInTheRecordBytes)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0", "B;C;3;0"});
    table.Open();
    table.Append();
    table.SetFieldText("a", "xy");      // names without regard to case
    table.SetFieldText("B", "abcdef");  // cut to 3
    table.Post();
    table.Append();
    table.SetFieldText("A", "full");  // exactly the length: no NUL
    table.Post();
    // After Post the cursor stands on the row just written, so this reads the second row without a
    // move.
    EXPECT_EQ("full", table.FieldText("A"));
    table.First();
    EXPECT_EQ("xy", table.FieldText("A"));
    EXPECT_EQ("abc", table.FieldText("b"));
    EXPECT_THROW(table.FieldText("NOPE"), DbfError);
    EXPECT_THROW(table.SetFieldText("A", "x"), DbfError);  // browse state
    table.Close();

    const auto b = FileBytes(table.TableName);
    ASSERT_EQ(32u + 64 + 1 + 2 * 8, b.size());  // no 0x1A at the end
    // The records start at 97 = 32 + 2 * 32 + 1 and take 8 bytes each: the flag, 4 for A and 3 for
    // B. "xy" is filled up with NUL, "abc" and "full" use their whole field, and the B that was
    // never set in row 2 stays NUL.
    const std::vector<std::uint8_t> rows(b.begin() + 97, b.end());
    EXPECT_EQ(std::vector<std::uint8_t>({' ', 'x', 'y', 0, 0, 'a', 'b', 'c', ' ', 'f', 'u', 'l', 'l', 0, 0, 0}), rows);
    EXPECT_EQ(2u, U32At(b, 4));
}

TEST(DbfTable, HeaderCountIsOnDiskAfterEachAppendAndUntouchedOtherwise)
{
    TempFolder folder;
    const std::string name = MakeTable(folder, {"A;C;4;0"});
    {
        // A header with an old date: opening and closing must not rewrite it.
        auto b = FileBytes(name);
        b[1] = 99, b[2] = 1, b[3] = 2;
        WriteBytes(name, b);
        TDbfTable table;
        table.TableName = name;
        table.Open();
        table.Close();
        EXPECT_EQ(b, FileBytes(name));
    }
    TDbfTable table;
    table.TableName = name;
    table.Open();
    AppendRows(table, {"one"});
    // Read through a separate path while the table is still open, so a count kept back in memory
    // until Close would show here as 0.
    auto whileOpen = FileBytes(name);  // as a copy taken while the process still runs
    EXPECT_EQ(1u, U32At(whileOpen, 4));
    EXPECT_EQ(5, U16At(whileOpen, 10));
    AppendRows(table, {"two"});
    EXPECT_EQ(2u, U32At(FileBytes(name), 4));
    whileOpen = FileBytes(name);
    table.Close();
    auto afterClose = FileBytes(name);  // closing writes nothing more: the header was already right
    EXPECT_EQ(whileOpen, afterClose);

    table.Open();
    // Deleting marks the row and does not remove it: the file keeps its size, the header its
    // count, and just the flag at byte 65, the first after the header, becomes '*'.
    table.SetRecNo(1);
    table.Delete();
    table.Close();
    afterClose = FileBytes(name);
    ASSERT_EQ(whileOpen.size(), afterClose.size());
    EXPECT_EQ(0, std::memcmp(whileOpen.data(), afterClose.data(), 32));  // deleting leaves the header
    EXPECT_EQ('*', afterClose[32 + 32 + 1]);
}

TEST(DbfTable, KilledProcessKeepsEveryPostedRow)
{
    TempFolder folder;
    const std::string name = MakeTable(folder, {"A;C;4;0"});
    // The child ends with _exit, which skips destructors and the flushing of buffers. Its three
    // rows survive only if Post had already handed them to the system.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TDbfTable table;
        table.TableName = name;
        table.Open();
        AppendRows(table, {"a", "b", "c"});
        ::_exit(0);  // no Close, no destructor
    }
    int status = 0;
    // The wait has to come before Open: while the child lives it may still be writing, and its
    // open table would turn this one away.
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    TDbfTable table;
    table.TableName = name;
    table.Open();
    EXPECT_EQ(3, table.RecordCount());
    table.SetRecNo(3);
    EXPECT_EQ("c", table.FieldText("A"));
}

TEST(DbfTable, SecondOpenerIsRefusedWhileOpen)
{
    TempFolder folder;
    const std::string name = MakeTable(folder, {"A;C;4;0"});
    TDbfTable first;
    first.TableName = name;
    first.Open();
    // Both tables are in one process, so the refusal must work between two opens of the same
    // process. A POSIX fcntl record lock belongs to the process and would let the second one in.
    TDbfTable second;
    second.TableName = name;
    try {
        second.Open();
        FAIL() << "second opener was let in";
    } catch (const EInOutError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Cannot open file \"" + name + "\""));
    }
    EXPECT_FALSE(second.Active());
    // Creating over a table that is open elsewhere is refused as well, and nothing is cut.
    second.FieldSpecs = {"B;C;2;0"};
    second.OnConfirmOverwrite = [](const std::string&) { return true; };
    // Agreeing to the overwrite does not help while the first table is open. The unchanged 65
    // bytes show that the file was not truncated before the refusal.
    EXPECT_THROW(second.CreateTable(), EInOutError);
    EXPECT_EQ(0, second.Created);
    EXPECT_EQ(32u + 32 + 1, FileBytes(name).size());
    // Closing the first table gives the file free, and the object that was refused twice can open
    // it.
    first.Close();
    second.Open();
    EXPECT_TRUE(second.Active());
}

TEST(DbfTable, MissingAndDamagedFilesGiveClearErrorsAndStayClosed)
{
    TempFolder folder;
    const std::string good = MakeTable(folder, {"A;C;4;0", "B;C;4;0"});
    {
        TDbfTable table;
        table.TableName = good;
        table.Open();
        AppendRows(table, {"r1", "r2"});
    }
    const auto bytes = FileBytes(good);  // 32 + 64 + 1 header, 2 records of 9 bytes
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Message;
    };
    std::vector<Case> cases;
    // 31 bytes are one short of the fixed part of the header, so the read itself fails.
    cases.push_back(
        {"shorter than 32 bytes", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 31), "Stream read error"});
    auto longHeader = bytes;
    // 0xFF and 0x7F read as 0x7FFF = 32767, while the whole file has 97 + 2 * 9 = 115 bytes.
    longHeader[8] = 0xFF, longHeader[9] = 0x7F;
    cases.push_back({"header length beyond the file", longHeader, "header length 32767"});
    auto tinyHeader = bytes;
    tinyHeader[8] = 10, tinyHeader[9] = 0;
    cases.push_back({"header length below 32", tinyHeader, "header length 10"});
    auto wideFields = bytes;
    // Field A now claims 200 bytes: with the flag and the 4 bytes of B that makes 205, against the
    // 9 in the header.
    wideFields[32 + 16] = 200;
    cases.push_back({"fields wider than the record", wideFields, "need 205 bytes but a record holds 9"});
    auto hugeCount = bytes;
    // Byte 7 is the highest byte of the count, which becomes 0x90000002 and no longer fits a
    // signed 32-bit number.
    hugeCount[7] = 0x90;
    cases.push_back({"record count past 2^31", hugeCount, "record count"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = folder / "bad.dbf";
        WriteBytes(name, c.Bytes);
        TDbfTable table;
        table.TableName = name;
        try {
            table.Open();
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.Message));
        }
        EXPECT_FALSE(table.Active());
        // A failed Open must leave no state behind that would spoil the next one on the same
        // object.
        table.TableName = good;  // the same object opens a good file afterwards
        table.Open();
        EXPECT_EQ(2, table.RecordCount());
    }
    TDbfTable missing;
    missing.TableName = folder / "none.dbf";
    try {
        missing.Open();
        FAIL();
    } catch (const DbfError& e) {
        EXPECT_STREQ("打开: 数据库文件未发现", e.what());
    }
}

TEST(DbfTable, HeaderPromisingMoreRecordsFailsWhenSuchARecordIsRead)
{
    TempFolder folder;
    const std::string name = MakeTable(folder, {"A;C;4;0"});
    {
        TDbfTable table;
        table.TableName = name;
        table.Open();
        AppendRows(table, {"r1", "r2"});
    }
    auto b = FileBytes(name);
    b[4] = 5;                // five promised, two held
    // The file shrinks from 65 + 2 * 5 = 75 bytes to 73, so row 2 has 3 of its 5 bytes. Open still
    // succeeds, because a missing record is noticed when it is read.
    b.resize(b.size() - 2);  // and the second one cut short
    WriteBytes(name, b);
    TDbfTable table;
    table.TableName = name;
    table.Open();
    EXPECT_EQ("r1", table.FieldText("A"));
    EXPECT_EQ(5, table.RecordCount());
    try {
        table.Next();
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ("Stream read error", e.what());
    }
    EXPECT_THROW(table.SetRecNo(4), EReadError);
    EXPECT_THROW(table.VisibleRecNos(), EReadError);
    // A new row would land past the end of the file, over a hole: it is refused, nothing written.
    table.Append();
    table.SetFieldText("A", "r6");
    try {
        // Row 6 would start at 65 + 5 * 5 = 90, but the file ends at 73 and holds (73 - 65) / 5 =
        // 1 whole record.
        table.Post();
        FAIL() << "posted";
    } catch (const DbfError& e) {
        EXPECT_THAT(e.what(), HasSubstr("counts 5 records but the file holds 1"));
    }
    // The refused row is given up before closing, and the file must then be byte for byte as it
    // was.
    table.Cancel();
    table.Close();
    EXPECT_EQ(b, FileBytes(name));
}

TEST(DbfTable, EmptyTableShowsNoRow)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0"});
    int scrolls = 0;
    // Set before Open, so that the one call made by opening is counted, even though there is no
    // row to show.
    table.AfterScroll = [&](TDbfTable&) { ++scrolls; };
    table.Open();
    EXPECT_EQ(1, scrolls);
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.HasRow());
    EXPECT_EQ(0, table.RecordCount());
    // With no rows the record number is still 1, so RecNo alone does not tell whether a row
    // exists; HasRow does.
    EXPECT_EQ(1, table.RecNo());
    EXPECT_EQ("", table.FieldText("A"));
    table.Delete();  // nothing to delete
    EXPECT_EQ(0, table.RecordCount());
    table.Append();  // a new row given up again leaves the table as empty as before
    table.Cancel();
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.HasRow());
    table.Close();
    // The count belongs to an open table: asking after Close throws instead of giving 0.
    EXPECT_THROW(table.RecordCount(), DbfError);
}

TEST(DbfTable, CursorSkipsDeletedRowsAndRecNoCountsThem)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0"});
    table.Open();
    AppendRows(table, {"r1", "r2", "r3", "r4", "r5"});
    table.SetRecNo(2);
    table.Delete();
    EXPECT_EQ(3, table.RecNo());  // the next row
    table.SetRecNo(4);
    table.Delete();
    EXPECT_EQ(5, table.RecNo());
    EXPECT_THAT(Walk(table), ElementsAre(1, 3, 5));
    EXPECT_EQ(5, table.RecordCount());

    table.SetRecNo(2);  // a deleted row yields the next shown one
    EXPECT_EQ(3, table.RecNo());
    EXPECT_EQ("r3", table.FieldText("A"));
    // 0 and 6 lie outside the records 1 to 5, and the cursor stays on row 3 without an error.
    table.SetRecNo(0);
    EXPECT_EQ(3, table.RecNo());
    table.SetRecNo(6);
    EXPECT_EQ(3, table.RecNo());
    table.SetRecNo(1);
    EXPECT_EQ(1, table.RecNo());
    table.SetRecNo(5);
    table.Delete();  // the last one: the cursor goes back to the previous shown row
    EXPECT_EQ(3, table.RecNo());
    table.Next();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(3, table.RecNo());  // after the last row the row stays current
    // Prior starts from row 3, which stayed current at Eof, and skips the deleted row 2 to reach
    // row 1. One more Prior finds nothing before it and sets Bof.
    table.Prior();
    EXPECT_EQ(1, table.RecNo());
    table.Prior();
    EXPECT_TRUE(table.Bof());
    table.Close();
    EXPECT_EQ('*', FileBytes(table.TableName)[32 + 32 + 1 + 5 * 1]);  // row 2's flag, after a 65-byte header
}

TEST(DbfTable, FilterMatchesOneRunOfRecordBytes)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0", "B;C;4;0"});
    table.Open();
    const char* rows[][2] = {{"abcd", "efgh"}, {"xy", "z"}, {"ABCD", "EFGH"}, {"cdef", ""}};
    for (auto& r : rows) {
        table.Append();
        table.SetFieldText("A", r[0]);
        table.SetFieldText("B", r[1]);
        table.Post();
    }
    table.SetRecNo(4);
    table.Delete();
    // The filter text is looked for in the whole record, flag included. Row 1 is " abcdefgh", so
    // "cdef" matches across A and B. The text with NULs is given with its length, since a plain
    // literal would end at the first NUL. The case without a match has to stay last: the checks
    // after the loop need its empty view.
    struct Case {
        const char* Name;
        std::string Filter;
        std::vector<std::int32_t> Rows;
    } cases[] = {
        {"across the border of two fields", "cdef", {1}},  // row 4 holds it too but is deleted
        {"case-sensitive", "CDEF", {3}},
        {"empty filter shows every live row", "", {1, 2, 3}},
        {"leading space meets the live deletion flag", " xy", {2}},
        {"bytes after the NUL take part", std::string("y\0\0", 3), {2}},
        {"no match", "qq", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        table.Filter = c.Filter;
        table.Filtered = true;
        // Setting Filter and Filtered does not place the cursor; Refresh does, and the walk and
        // VisibleRecNos must then agree.
        table.Refresh();
        EXPECT_EQ(c.Rows, Walk(table));
        EXPECT_EQ(c.Rows, table.VisibleRecNos());
    }
    // Everything filtered out: no row, but the numbers still count every record.
    EXPECT_FALSE(table.HasRow());
    EXPECT_EQ(1, table.RecNo());
    EXPECT_EQ(4, table.RecordCount());
    EXPECT_EQ("", table.FieldText("A"));
    table.Filtered = false;
    table.Refresh();
    EXPECT_EQ(std::vector<std::int32_t>({1, 2, 3}), Walk(table));
}

TEST(DbfTable, RefreshKeepsTheRowOrMovesNextThenPrevious)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0"});
    table.Open();
    AppendRows(table, {"keep", "drop", "keep", "drop"});
    table.Filtered = true;
    table.Filter = "keep";
    table.SetRecNo(3);
    table.Refresh();
    EXPECT_EQ(3, table.RecNo());
    // The filter is off while the cursor is set, because a "drop" row could not be reached with it
    // on. Refresh then finds row 2 hidden and moves on to row 3.
    table.Filtered = false;
    table.SetRecNo(2);
    table.Filtered = true;
    table.Refresh();
    EXPECT_EQ(3, table.RecNo());  // next
    table.Filtered = false;
    table.SetRecNo(4);
    table.Filtered = true;
    // No shown row follows row 4, so the cursor goes back to row 3.
    table.Refresh();
    EXPECT_EQ(3, table.RecNo());  // previous
}

TEST(DbfTable, CursorMovePostsChangedRowAndDropsUnchangedOne)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0"});
    table.Open();
    AppendRows(table, {"r1", "r2"});

    table.SetRecNo(1);
    table.Edit();
    table.SetFieldText("A", "new");
    table.SetRecNo(2);  // posts
    table.SetRecNo(1);
    EXPECT_EQ("new", table.FieldText("A"));

    table.Append();  // untouched new row
    EXPECT_EQ(TDataSetState::Insert, table.State());
    // A row not yet posted carries the number it would get, one past the two existing records.
    EXPECT_EQ(3, table.RecNo());
    table.First();  // dropped
    EXPECT_EQ(2, table.RecordCount());

    // First left the cursor on row 1, so Cancel must bring back the "new" posted there earlier.
    table.Edit();
    table.SetFieldText("A", "gone");
    table.Cancel();
    EXPECT_EQ("new", table.FieldText("A"));
    EXPECT_EQ(TDataSetState::Browse, table.State());

    // Inserting while standing on the first row still writes at the end.
    table.SetRecNo(1);
    table.Append();
    table.SetFieldText("A", "end");
    table.Refresh();  // a cursor move posts the changed new row
    EXPECT_EQ(3, table.RecordCount());
    table.SetRecNo(3);
    EXPECT_EQ("end", table.FieldText("A"));

    // Edit with no row shown starts a new row.
    table.Filtered = true;
    table.Filter = "nothing";
    table.Refresh();
    ASSERT_FALSE(table.HasRow());
    table.Edit();
    EXPECT_EQ(TDataSetState::Insert, table.State());
    table.SetFieldText("A", "nw");
    // The new row does not match the filter and stays hidden, but it is written and counted all
    // the same. Opening the table again shows that the count of 4 comes from the file.
    table.Post();
    EXPECT_EQ(4, table.RecordCount());
    table.Close();
    table.Open();
    EXPECT_EQ(4, table.RecordCount());
}

TEST(DbfTable, AppendedRowReplacesATrailingEndMark)
{
    TempFolder folder;
    const std::string name = MakeTable(folder, {"A;C;2;0"});
    auto b = FileBytes(name);
    // The mark sits at byte 65, where the first record belongs. The record's flag must overwrite
    // it, giving 65 + 3 = 68 bytes; writing after the mark would give 69 and shift the row by one.
    b.push_back(0x1A);
    WriteBytes(name, b);
    TDbfTable table;
    table.TableName = name;
    table.Open();
    AppendRows(table, {"ab"});
    table.Close();
    b = FileBytes(name);
    ASSERT_EQ(32u + 32 + 1 + 3, b.size());
    EXPECT_EQ(' ', b[65]);
}

TEST(DbfTable, VisibleRowsAndPeekFollowPostsAndDeletes)
{
    TempFolder folder;
    TDbfTable table;
    table.TableName = MakeTable(folder, {"A;C;4;0", "B;C;2;0"});
    table.Open();
    AppendRows(table, {"a1", "b2", "a3"});
    table.Filtered = true;
    table.Filter = "a";
    // Asking for the list before the changes matters: a list remembered from here must still
    // follow the later posts and deletes.
    EXPECT_THAT(table.VisibleRecNos(), ElementsAre(1, 3));
    AppendRows(table, {"a4", "b5"});
    EXPECT_THAT(table.VisibleRecNos(), ElementsAre(1, 3, 4));
    table.SetRecNo(3);
    table.Delete();
    EXPECT_THAT(table.VisibleRecNos(), ElementsAre(1, 4));
    // Row 2 holds "b2" and is hidden by the filter, so the filter is off while the row is edited.
    // As "ab" it matches and joins the list between 1 and 4.
    table.Filtered = false;
    table.SetRecNo(2);
    table.Edit();
    table.SetFieldText("A", "ab");
    table.Post();
    table.Filtered = true;
    EXPECT_THAT(table.VisibleRecNos(), ElementsAre(1, 2, 4));
    // The index counts from 0 in the list 1, 2, 4, so record 4 is at 2; the deleted record 3 is
    // not in it and gives -1.
    EXPECT_EQ(2, table.VisibleIndexOf(4));
    EXPECT_EQ(-1, table.VisibleIndexOf(3));
    // PeekFieldText counts records from 1 but fields from 0, so record 6 of five and field 2 of
    // two are both refused below.
    EXPECT_EQ("b5", table.PeekFieldText(5, 0));
    EXPECT_EQ("a3", table.PeekFieldText(3, 0));  // a deleted row can still be peeked
    EXPECT_EQ(2, table.RecNo());                 // without moving the cursor
    EXPECT_THROW(table.PeekFieldText(6, 0), DbfError);
    EXPECT_THROW(table.PeekFieldText(1, 2), DbfError);
}

TEST(DbfTable, ReadsATableWrittenByAnotherDbaseWriter)
{
    // foreign.dbf was written by an independent dBase III writer: C, N, L and D fields, a code
    // page byte in the header, a deleted row and a 0x1A end mark.
    TempFolder folder;
    const std::string name = folder / "foreign.dbf";
    // The test opens a copy, which keeps the fixture as it is.
    std::filesystem::copy_file(std::string(TARVEL_FIXTURES) + "/library/foreign.dbf", name);
    const auto before = FileBytes(name);
    TDbfTable table;
    table.TableName = name;
    table.Open();
    ASSERT_EQ(4u, table.Fields().size());
    EXPECT_EQ(TFieldType::String, table.Fields()[0].Type);
    EXPECT_EQ(TFieldType::Float, table.Fields()[1].Type);
    EXPECT_EQ(TFieldType::Boolean, table.Fields()[2].Type);
    EXPECT_EQ(TFieldType::Date, table.Fields()[3].Type);
    // The count includes the deleted row, while the walk below shows two rows.
    EXPECT_EQ(3, table.RecordCount());
    std::vector<std::string> seen;
    for (table.First(); !table.Eof(); table.Next())
        seen.push_back(table.FieldText("name") + "|" + table.FieldText("QTY") + "|" + table.FieldText("ok") + "|"
                       + table.FieldText("When"));
    // Values come back at full field width, with the padding spaces of the other writer and the
    // name's high bytes as stored, neither trimmed nor converted. The empty date is eight spaces.
    EXPECT_THAT(seen, ElementsAre("\xD5\xC5\xC8\xFD                |   12.50|T|20240115",
                                  "Li                  |   -3.00|F|        "));
    table.Close();
    EXPECT_EQ(before, FileBytes(name));
}

TEST(DbfTable, PaddedRecordsAreReadAtTheHeadersStrideAndStayPadded)
{
    // As another writer may leave it: fields A (C 4) and B (C 4) in records of 12 bytes (3 bytes
    // of padding), and 32 reserved bytes after the descriptors' 0x0D within the header length.
    const std::int64_t headerLength = 32 + 2 * 32 + 1 + 32;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(headerLength), 0);
    bytes[0] = 3;
    bytes[4] = 2;
    bytes[8] = static_cast<std::uint8_t>(headerLength);
    bytes[10] = 12;
    for (int k = 0; k < 2; ++k) {
        std::uint8_t* d = bytes.data() + 32 + 32 * k;
        d[0] = static_cast<std::uint8_t>('A' + k);
        d[11] = 'C';
        d[16] = 4;
    }
    bytes[32 + 64] = 0x0D;
    // Twelve bytes per row: the flag, 4 for A, 4 for B and "PAD". A reader that stepped by the
    // fields' own 1 + 4 + 4 = 9 bytes would be off from the second row on.
    for (const char* row : {" r1  b1  PAD", " r2  b2  PAD"})
        bytes.insert(bytes.end(), row, row + 12);
    TempFolder folder;
    const std::string name = folder / "padded.dbf";
    WriteBytes(name, bytes);
    {
        TDbfTable table;
        table.TableName = name;
        table.Open();
        // The field list must end at the 0x0D. Working it out from the header length, (129 - 33) /
        // 32, would give a third field made of the reserved bytes.
        ASSERT_EQ(2u, table.Fields().size());
        std::vector<std::string> seen;
        for (table.First(); !table.Eof(); table.Next())
            seen.push_back(table.FieldText("A") + "|" + table.FieldText("B"));
        EXPECT_THAT(seen, ElementsAre("r1  |b1  ", "r2  |b2  "));
        AppendRows(table, {"r3"});
    }
    const auto after = FileBytes(name);
    // The new row takes the full 12 bytes as well, although its fields need 9.
    ASSERT_EQ(bytes.size() + 12, after.size());
    // The comparison starts at byte 32 because the header changes: its count goes from 2 to 3.
    EXPECT_TRUE(std::equal(bytes.begin() + 32, bytes.end(), after.begin() + 32));  // old rows untouched
    EXPECT_EQ(12, U16At(after, 10));
    EXPECT_EQ(3u, U32At(after, 4));
    TDbfTable table;
    table.TableName = name;
    table.Open();
    table.SetRecNo(3);
    EXPECT_EQ("r3", table.FieldText("A"));
}
