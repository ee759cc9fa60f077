#pragma once

#include "library/PosixFile.h"
#include "record/Errors.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The kind of value a field holds, by its type letter. Only String (C) fields are written.
enum class TFieldType { String, Float, Boolean, Date, Unknown };

// One field of the open table, as its descriptor gives it.
struct TDbfField {
    std::string Name;  // the descriptor's bytes before the first NUL
    char TypeLetter = 'C';
    TFieldType Type = TFieldType::String;
    std::int32_t Length = 0;  // bytes in the record
    std::int32_t Offset = 0;  // first byte in the record (the deletion flag is byte 0)
};

// The cursor's state: closed, browsing rows, editing the current row or holding a new row.
enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A dBase III table file (".dbf") worked on one record at a time, with a cursor over its live
// rows, an optional byte-run filter, and the browse / edit / insert states of a record source.
//
// The file: a 32-byte header (version 3, date of the last update, record count, header length,
// record length), one 32-byte descriptor per field, a 0x0D, then fixed-length records whose first
// byte is the deletion flag (0x2A "*" deleted, anything else live). No end-of-file mark is
// written. Character values are cut to the field length; a shorter value is followed by NUL.
//
// Cursor rules: every move reads the row from the file and every Post writes it at once. A move
// of the cursor while editing posts the row when a field was changed and drops it otherwise. New
// rows always go to the end of the file; deleted rows keep their place and their number. After
// each new row the header's record count on disk is brought up to date, so a process that is
// killed loses no posted row; a table opened and closed without appending keeps its header
// bytes untouched.
//
// For a grid over a large table, use VisibleRecNos() (the physical numbers of the rows the cursor
// would visit, built with one sequential pass and then kept up to date by every post and delete)
// together with PeekFieldText(recNo, field), which reads any physical row without moving the
// cursor. AfterPost and AfterDelete tell the grid when rows changed.
//
// While the table is open the file carries an exclusive advisory lock: a second opener is refused
// with "Cannot open file "NAME": ...".
class TDbfTable {
public:
    // Field specifications "NAME;TYPE;LENGTH;DECIMALS" for CreateTable; the length's low 8 bits
    // are stored, the decimal count is ignored.
    std::vector<std::string> FieldSpecs;
    // The table file's name; setting it only stores it.
    std::string TableName;
    // The filter text: with Filtered set, only rows whose record bytes (deletion flag and every
    // field, back to back) hold this text as one run of bytes are shown; an empty text shows every
    // live row. Changing Filter or Filtered takes effect at the next read (call Refresh).
    std::string Filter;
    bool Filtered = false;
    // 1 after CreateTable has written a table, else 0.
    std::int32_t Created = 0;

    // Asked by CreateTable when the file exists, with the question (UTF-8)
    // "文件 NAME 已经存在。是否覆盖?"; true means overwrite. Unassigned, nothing is overwritten.
    std::function<bool(const std::string& question)> OnConfirmOverwrite;
    // Fired after every cursor move, after opening, after Append and after a delete.
    std::function<void(TDbfTable&)> AfterScroll;
    // Fired after a row was written by Post.
    std::function<void(TDbfTable&)> AfterPost;
    // Fired after a row was marked deleted (before the AfterScroll of the cursor's new place).
    std::function<void(TDbfTable&)> AfterDelete;

    TDbfTable() = default;
    TDbfTable(const TDbfTable&) = delete;
    TDbfTable& operator=(const TDbfTable&) = delete;
    // Closes an open table, so that its header is brought up to date.
    ~TDbfTable();

    // Writes a new, empty table named TableName from FieldSpecs and leaves it closed (the caller
    // opens it). When the file exists, OnConfirmOverwrite decides; declined, nothing is touched
    // and Created stays 0. A file another program holds open is refused ("Cannot create file").
    // A field name longer than 10 bytes or a length that is not a number is refused before the
    // file is touched.
    void CreateTable();

    // Opens TableName and moves to the first shown row (firing AfterScroll). A missing file gives
    // DbfError "打开: 数据库文件未发现"; a file shorter than 32 bytes EReadError "Stream read error";
    // a header whose length does not fit the file, or whose fields need more bytes than its record
    // length gives, a DbfError naming the file. On any error the table stays closed.
    void Open();
    // Leaves edit state as a cursor move does, brings the header up to date if rows were added,
    // flushes the file to the disk and closes it. Closing a closed table does nothing.
    void Close();
    bool Active() const { return FFile.IsOpen(); }
    // Returns once every row posted so far, and the header's count, is on the disk.
    void Flush();
    // Keeps the rows posted from now on, and the header's count, in memory until WriteHeld (or
    // Flush, Close): the rows reach the file together and then the header that counts them
    // (TPosixFile::HoldWrites). The table reads them as if written.
    void HoldWrites() { FFile.HoldWrites(); }
    void WriteHeld() { FFile.WriteHeld(); }
    TDataSetState State() const { return FState; }

    // Moves to the first shown row (live, passing the filter); EOF when there is none.
    void First();
    // Moves to the next shown row; after the last one Eof() turns true and the row stays current.
    void Next();
    // Moves to the previous shown row; before the first one Bof() turns true.
    void Prior();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    // Whether a row is current (false when the table is closed or shows no row).
    bool HasRow() const { return FHasRow; }

    // The physical number (from 1, deleted rows counted) of the current row; 1 when no row is
    // current; RecordCount() + 1 for a new row that is not yet posted.
    std::int32_t RecNo() const;
    // Leaves edit state as a cursor move does, then for 1 <= recNo <= RecordCount() goes to that
    // row (a deleted or filtered-out row yields the next shown row, else the previous one); any
    // other number does nothing.
    void SetRecNo(std::int32_t recNo);
    // Leaves edit state as a cursor move does, then makes live physical row recNo current even
    // when the filter hides it (to store a game into its own row); false, nothing moved, for a
    // deleted row or a number outside the table.
    bool GoToRecord(std::int32_t recNo);
    // Records in the file, deleted ones included. Throws DbfError on a closed table.
    std::int32_t RecordCount() const;

    // The fields of the open table, in file order.
    const std::vector<TDbfField>& Fields() const { return FFields; }
    // The index in Fields() of the field named name (without regard to ASCII case), or -1.
    int FieldIndex(std::string_view name) const;
    // The current row's value of a field (by name, without regard to case, or by index): a C
    // field's bytes before the first NUL, trailing spaces kept; an N, F, L or D field's stored
    // characters. Empty when no row is current. An unknown name gives DbfError.
    std::string FieldText(std::string_view name) const;
    std::string FieldText(int fieldIndex) const;
    // Sets a C field of the row being edited: the value cut to the field length at a GB18030
    // character boundary, NUL after a shorter value and up to the field's end. Other field types
    // are left as they are. Outside edit or insert state, or for an unknown name, DbfError.
    void SetFieldText(std::string_view name, std::string_view value);
    void SetFieldText(int fieldIndex, std::string_view value);

    // Leaves edit state as a cursor move does, then starts a new row in insert state: character
    // fields NUL-filled, fields of other types blank (spaces).
    void Append();
    // Starts editing the current row; when no row is current it starts a new row instead; in
    // edit or insert state it does nothing.
    void Edit();
    // Writes the edited row in place, or a new row at the end of the file (and the header's
    // record count after it); back to browse state. In browse state it does nothing. A new row is
    // refused with DbfError (the row stays in insert state) when the header counts more records
    // than the file holds, so that nothing is written past the file's end.
    void Post();
    // Drops the edited or new row; nothing is written.
    void Cancel();
    // Marks the current row deleted ("*", written at once); a new row is cancelled instead. The
    // cursor goes to the next shown row, else the previous one. Without a current row, nothing.
    void Delete();
    // Leaves edit state as a cursor move does and re-reads the rows with the filter in force: the
    // current row stays when it is still shown, else the next shown row, else the previous one.
    void Refresh();

    // The physical numbers of every row the cursor would visit (live and, with Filtered, passing
    // Filter), in file order. Built with one sequential pass on first use after Open or a change
    // of Filter/Filtered, then kept up to date by Post and Delete. The reference stays valid until
    // the next call of a non-const member.
    const std::vector<std::int32_t>& VisibleRecNos() const;
    // The number of live rows (deleted ones not counted, the filter not applied), counted by the
    // pass that builds VisibleRecNos() and kept up to date with it.
    std::int32_t LiveRecordCount() const;
    // The records the file holds whole: RecordCount(), or fewer when the header counts records
    // that a cut or damaged file lacks.
    std::int32_t HeldRecordCount() const;
    // VisibleRecNos() of the records the file holds whole: what can be listed of a table whose
    // header counts more records than it holds, where VisibleRecNos() gives "Stream read error".
    std::vector<std::int32_t> HeldVisibleRecNos() const;
    // The position of recNo in VisibleRecNos(), or -1 when it is not shown.
    int VisibleIndexOf(std::int32_t recNo) const;
    // Whether physical row recNo (1..RecordCount()) is live, read without moving the cursor.
    bool PeekLive(std::int32_t recNo) const;
    // The value of a field of any physical row (1..RecordCount()) without moving the cursor, as
    // FieldText reads it. The last row read is kept, so the cells of one row cost one read.
    std::string PeekFieldText(std::int32_t recNo, int fieldIndex) const;

    // Where the rows lie in the open file, for a reader beside the table (TTableRows): the first
    // row's offset and each row's length, as the header gives them.
    std::int64_t HeaderLength() const { return FHeaderLength; }
    std::int64_t RecordLength() const { return FRecordLength; }
    // Whether a row of these record bytes (RecordLength() of them) is shown: live and, with
    // Filtered, passing Filter, as VisibleRecNos() decides.
    bool Shows(const std::uint8_t* record) const { return Passes(record); }

private:
    // How a row is looked for from the cursor.
    enum class TSeek { Current, Next, Prior };

    void RequireOpen() const;
    void RequireEditing() const;
    const TDbfField& FieldByName(std::string_view name) const;
    // Record bytes of physical index (0-based), through the read-ahead window.
    const std::uint8_t* RecordBytes(std::int64_t index, bool sequential) const;
    void StoreInWindow(std::int64_t index, const std::uint8_t* bytes);
    void WriteRecord(std::int64_t index, const std::uint8_t* bytes);
    bool Passes(const std::uint8_t* bytes) const;
    bool Passes(const std::uint8_t* bytes, bool filtered, const std::string& filter) const;
    // Looks from index in the given direction for a shown row and makes it current.
    bool Seek(std::int64_t index, TSeek how);
    // Current := the row at index if shown, else the next shown one, else the previous one.
    void Resync(std::int64_t index);
    void LeaveEditState();
    void WriteHeader();
    void NoteRowChanged(std::int64_t index, const std::uint8_t* bytes);
    void Fire(const std::function<void(TDbfTable&)>& event);

    TPosixFile FFile;
    std::uint8_t FHeader[32] = {};
    std::vector<TDbfField> FFields;
    std::int64_t FHeaderLength = 0;
    std::int64_t FRecordCount = 0;
    std::int64_t FRecordLength = 0;

    TDataSetState FState = TDataSetState::Inactive;
    std::int64_t FCurrent = -1;  // physical index of the current row
    bool FHasRow = false;
    bool FEof = true;
    bool FBof = true;
    bool FModified = false;           // a field was set since Edit / Append
    std::vector<std::uint8_t> FRow;   // the current row's bytes (the edit buffer while editing)
    std::int64_t FSavedCurrent = -1;  // the row that was current before Append
    bool FSavedHasRow = false;
    bool FSavedEof = true;
    bool FSavedBof = true;

    // Caches that reading fills, so the readers stay const.
    // Read-ahead window: records [FWindowFirst, FWindowFirst + FWindowCount) of the file.
    mutable std::vector<std::uint8_t> FWindow;
    mutable std::int64_t FWindowFirst = 0;
    mutable std::int64_t FWindowCount = 0;
    // The visible-row list and the filter it was built with.
    mutable std::vector<std::int32_t> FVisible;
    mutable std::int32_t FLiveCount = 0;
    mutable bool FVisibleValid = false;
    mutable bool FVisibleFiltered = false;
    mutable std::string FVisibleFilter;
};
