/*
 * Serves a dBase-style table file as a dataset with one current row: a header and field
 * descriptors, then records of fixed length found by index. Open reads the header and fields;
 * navigation goes through Seek, which gets bytes from RecordBytes and copies an accepted row into
 * FRow. Edits touch FRow alone until Post writes it and brings the read window and the cached list
 * of visible rows up to date. Moving first leaves any edit state, posting a modified row and
 * cancelling an untouched one. Callers count records from 1, the indices inside from 0.
 */
#include "library/DbfTable.h"

#include "library/FieldText.h"
#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/Gb18030.h"
#include "record/SafeSave.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

constexpr std::int64_t HeaderSize = 32;
constexpr std::int64_t DescriptorSize = 32;
// Open looks for a name in the descriptor's first 11 bytes; ten characters leave room for a
// closing NUL.
constexpr std::size_t MaxFieldName = 10;
constexpr std::uint8_t DeletedFlag = '*';
constexpr std::uint8_t LiveFlag = ' ';
// What a sequential read fetches at once: 655 records of 100 bytes, for example.
constexpr std::int64_t WindowBytes = 64 * 1024;

std::uint32_t GetU32(const std::uint8_t* p)
{
    // The low byte comes first. Building the value from shifts makes it independent of the host's
    // byte order and of alignment.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t GetU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    // The cast keeps the low eight bits of each shift, so 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The type decides how a field is written: SetFieldText changes String fields only, and Append
// fills the others with spaces.
TFieldType TypeOfLetter(char letter)
{
    switch (letter) {
    case 'C':
        return TFieldType::String;
    case 'N':
    case 'F':
        return TFieldType::Float;
    case 'L':
        return TFieldType::Boolean;
    case 'D':
        return TFieldType::Date;
    default:
        return TFieldType::Unknown;
    }
}

// The descriptor bytes of one field specification "NAME;TYPE;LENGTH;DECIMALS".
std::array<std::uint8_t, DescriptorSize> DescriptorOf(const std::string& spec)
{
    std::string parts[3];
    std::size_t start = 0;
    // "NAME;C;20;0" yields NAME, C and 20; what follows the third semicolon is not read. A
    // specification may also end right after its length, but not before it.
    for (int k = 0; k < 3; ++k) {
        const std::size_t semicolon = spec.find(';', start);
        if (semicolon == std::string::npos) {
            if (k < 2)
                throw DbfError("Bad field specification '" + spec + "': expected NAME;TYPE;LENGTH;DECIMALS");
            parts[k] = spec.substr(start);
            break;
        }
        parts[k] = spec.substr(start, semicolon - start);
        start = semicolon + 1;
    }
    if (parts[0].empty() || parts[0].size() > MaxFieldName)
        throw DbfError("Bad field specification '" + spec + "': a field name has 1 to 10 characters");
    if (parts[1].empty())
        throw DbfError("Bad field specification '" + spec + "': the type letter is missing");
    // The array starts zeroed, so a short name is followed by the NUL at which Open ends it.
    std::array<std::uint8_t, DescriptorSize> d{};
    std::memcpy(d.data(), parts[0].data(), parts[0].size());
    d[11] = static_cast<std::uint8_t>(parts[1][0]);
    d[16] = static_cast<std::uint8_t>(ToInteger(parts[2]) & 0xFF);
    return d;
}

void StampDate(std::uint8_t* header)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    header[0] = 3;
    // tm_year counts from 1900, so 2024 is stored as 124; tm_mon counts from 0 and needs the 1
    // added.
    header[1] = static_cast<std::uint8_t>(local.tm_year);
    header[2] = static_cast<std::uint8_t>(local.tm_mon + 1);
    header[3] = static_cast<std::uint8_t>(local.tm_mday);
}

}  // namespace

// Close goes through LeaveEditState, so a modified row not yet posted is still written when the
// table is destroyed.
TDbfTable::~TDbfTable()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; callers that care close explicitly and see the error.
    }
}

// Specifications and sizes are checked before the file is touched. Created becomes 1 only at the
// very end, so after a declined overwrite or an exception it reads 0.
void TDbfTable::CreateTable()
{
    Created = 0;
    if (Active())
        throw DbfError("Cannot create table \"" + TableName + "\" while it is open");
    std::vector<std::uint8_t> descriptors;
    std::int64_t sum = 0;
    for (const std::string& spec : FieldSpecs) {
        const auto d = DescriptorOf(spec);
        descriptors.insert(descriptors.end(), d.begin(), d.end());
        sum += d[16];
    }
    // The terminator at which Open stops reading descriptors.
    descriptors.push_back(0x0D);
    // Three fields give 32 + 3 * 32 + 1 = 129 bytes.
    const std::int64_t headerLength = HeaderSize + static_cast<std::int64_t>(descriptors.size());
    // The extra byte is the deletion flag in front of the fields.
    const std::int64_t recordLength = 1 + sum;
    // The header stores both lengths in 16 bits.
    if (headerLength > 0xFFFF || recordLength > 0xFFFF)
        throw DbfError("Cannot create table \"" + TableName + "\": too many fields");
    if (FileExists(TableName)) {
        const std::string question = "文件 " + TableName + " 已经存在。是否覆盖?";
        // Without a handler to ask, an existing file is left as it is.
        if (!OnConfirmOverwrite || !OnConfirmOverwrite(question))
            return;
    }
    TPosixFile file;
    file.OpenLocked(TableName, TPosixFile::TMode::CreateOrOpen);
    // Truncation waits until OpenLocked has returned, so an exception from opening means the old
    // records are not cut off here.
    file.Truncate(0);
    std::uint8_t header[HeaderSize] = {};
    StampDate(header);
    PutU16(header + 8, static_cast<std::uint16_t>(headerLength));
    PutU16(header + 10, static_cast<std::uint16_t>(recordLength));
    // The descriptors go first: if the process dies before the header is written, the first 32
    // bytes read as zeros and Open refuses the header length of 0.
    file.WriteAt(HeaderSize, descriptors.data(), descriptors.size());
    file.WriteAt(0, header, sizeof header);
    file.Flush();
    file.Close();
    FlushFolderOf(TableName);
    Created = 1;
}

// Opening an open table does nothing. An exception from any step below, including an AfterScroll
// handler fired by First, closes the file again and leaves the table inactive.
void TDbfTable::Open()
{
    if (Active())
        return;
    if (!FileExists(TableName))
        throw DbfError("打开: 数据库文件未发现");
    FFile.OpenLocked(TableName, TPosixFile::TMode::OpenExisting);
    try {
        const std::int64_t size = FFile.Size();
        FFile.ReadExactAt(0, FHeader, HeaderSize);
        const std::uint32_t count = GetU32(FHeader + 4);
        const std::int64_t headerLength = GetU16(FHeader + 8);
        if (headerLength < HeaderSize || headerLength > size)
            throw DbfError("Damaged table \"" + TableName + "\": header length " + std::to_string(headerLength)
                           + " does not fit a file of " + std::to_string(size) + " bytes");
        // Record numbers and counts are handed out as 32-bit signed integers, so a larger count is
        // refused.
        if (count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            throw DbfError("Damaged table \"" + TableName + "\": record count " + std::to_string(count)
                           + " is too large");
        // The descriptors end at the 0x0D terminator: some writers reserve room after it within
        // the header length (a backlink area), which holds no fields.
        std::vector<std::uint8_t> descriptors(static_cast<std::size_t>(headerLength - HeaderSize));
        FFile.ReadExactAt(HeaderSize, descriptors.data(), descriptors.size());
        FFields.clear();
        // Byte 0 of a record is the deletion flag, so fields start at 1: with lengths 20 and 8 the
        // offsets are 1 and 21.
        std::int64_t offset = 1;
        for (std::size_t at = 0; at + DescriptorSize <= descriptors.size() && descriptors[at] != 0x0D;
             at += DescriptorSize) {
            const std::uint8_t* d = descriptors.data() + at;
            TDbfField field;
            const auto* name = reinterpret_cast<const char*>(d);
            // The name ends at its first NUL, or after 11 bytes when there is none.
            field.Name.assign(name, static_cast<std::size_t>(std::find(name, name + 11, '\0') - name));
            field.TypeLetter = static_cast<char>(d[11]);
            field.Type = TypeOfLetter(field.TypeLetter);
            field.Length = d[16];
            field.Offset = static_cast<std::int32_t>(offset);
            offset += field.Length;
            FFields.push_back(std::move(field));
        }
        // Records are read at the stride the header gives: other writers pad their records. Only
        // a header without a record length (0) takes the fields' sum, and is mended at close.
        const std::int64_t declaredLength = GetU16(FHeader + 10);
        // offset now stands one past the last field, flag included: lengths 20 and 8 need 29
        // bytes. A larger declared length is accepted as padding.
        if (declaredLength != 0 && offset > declaredLength)
            throw DbfError("Damaged table \"" + TableName + "\": its fields need " + std::to_string(offset)
                           + " bytes but a record holds " + std::to_string(declaredLength));
        FHeaderLength = headerLength;
        FRecordCount = count;
        FRecordLength = declaredLength != 0 ? declaredLength : offset;
        // When an earlier Close failed, the window and the visible list were not cleared, so they
        // are dropped before anything is read from this file.
        FWindowCount = 0;
        FVisibleValid = false;
        // The state has to leave Inactive before First, which checks through RequireOpen that the
        // table is open.
        FState = TDataSetState::Browse;
        FCurrent = -1;
        FHasRow = false;
        First();
    } catch (...) {
        FFile.Close();
        FFields.clear();
        FState = TDataSetState::Inactive;
        FHasRow = false;
        FCurrent = -1;
        throw;
    }
}

void TDbfTable::Close()
{
    if (!Active())
        return;
    try {
        // This comes before the header check because posting a new row changes FRecordCount.
        LeaveEditState();
        // WriteHeader updates FHeader only after its write succeeded, so a count that Post could
        // not store still differs here and is written again.
        if (GetU32(FHeader + 4) != static_cast<std::uint32_t>(FRecordCount) || GetU16(FHeader + 10) == 0)
            WriteHeader();
        FFile.Flush();
    } catch (...) {
        // After a failed post, header write or flush the file is closed before the error goes on
        // to the caller.
        FState = TDataSetState::Browse;
        FFile.Close();
        FState = TDataSetState::Inactive;
        FHasRow = false;
        FCurrent = -1;
        throw;
    }
    FFile.Close();
    FFields.clear();
    FState = TDataSetState::Inactive;
    FHasRow = false;
    FCurrent = -1;
    FEof = FBof = true;
    FWindowCount = 0;
    FVisible.clear();
    FVisibleValid = false;
}

// A row still being edited lives in FRow and is not posted by this.
void TDbfTable::Flush()
{
    RequireOpen();
    FFile.Flush();
}

// The new header is built in a copy, so FHeader keeps matching the last successful write if this
// one throws. Bytes other than the date stamp, record count and record length stay as they were
// read.
void TDbfTable::WriteHeader()
{
    std::uint8_t header[HeaderSize];
    std::memcpy(header, FHeader, HeaderSize);
    StampDate(header);
    PutU32(header + 4, static_cast<std::uint32_t>(FRecordCount));
    PutU16(header + 10, static_cast<std::uint16_t>(FRecordLength));
    FFile.WriteAt(0, header, HeaderSize);
    std::memcpy(FHeader, header, HeaderSize);
}

void TDbfTable::RequireOpen() const
{
    if (!Active())
        throw DbfError("Cannot perform this operation on a closed dataset");
}

void TDbfTable::RequireEditing() const
{
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        throw DbfError("Dataset not in edit or insert mode");
}

void TDbfTable::Fire(const std::function<void(TDbfTable&)>& event)
{
    // Calling an empty std::function would throw, so an event without a handler is skipped.
    if (event)
        event(*this);
}

// The pointer returned leads into FWindow and holds only until a later call refills it, so callers
// that keep a row copy it. The index must be below FRecordCount, which callers check first.
const std::uint8_t* TDbfTable::RecordBytes(std::int64_t index, bool sequential) const
{
    if (index >= FWindowFirst && index < FWindowFirst + FWindowCount)
        return FWindow.data() + (index - FWindowFirst) * FRecordLength;
    std::int64_t wanted = 1;
    // A forward scan reads ahead, but not past the last counted record: at index 1000 of 1200,
    // with 100-byte records, 200 are read instead of 655. Other reads fetch a single record.
    if (sequential)
        wanted = std::clamp<std::int64_t>(WindowBytes / FRecordLength, 1, FRecordCount - index);
    // The window is empty until the read has filled it: a read that fails must not leave it
    // describing records the resized buffer no longer holds.
    FWindowCount = 0;
    FWindow.resize(static_cast<std::size_t>(wanted * FRecordLength));
    const std::size_t got = FFile.ReadAt(FHeaderLength + index * FRecordLength, FWindow.data(), FWindow.size());
    FWindowFirst = index;
    // Only whole records count: 250 bytes at a length of 100 make two. Not even one whole record
    // is an error.
    FWindowCount = static_cast<std::int64_t>(got) / FRecordLength;
    if (FWindowCount == 0)
        throw EReadError("Stream read error");
    return FWindow.data();
}

void TDbfTable::StoreInWindow(std::int64_t index, const std::uint8_t* bytes)
{
    // Without this, a record written while inside the window would be read back with its old
    // bytes.
    if (index >= FWindowFirst && index < FWindowFirst + FWindowCount)
        std::memcpy(FWindow.data() + (index - FWindowFirst) * FRecordLength, bytes,
                    static_cast<std::size_t>(FRecordLength));
}

void TDbfTable::WriteRecord(std::int64_t index, const std::uint8_t* bytes)
{
    // The file is written first, so a failed write leaves the window showing the old record.
    FFile.WriteAt(FHeaderLength + index * FRecordLength, bytes, static_cast<std::size_t>(FRecordLength));
    StoreInWindow(index, bytes);
}

bool TDbfTable::Passes(const std::uint8_t* bytes, bool filtered, const std::string& filter) const
{
    if (bytes[0] == DeletedFlag)
        return false;
    if (!filtered || filter.empty())
        return true;
    // The filter is a plain search for its bytes anywhere in the record, with regard to case and
    // without regard to field boundaries.
    return ::memmem(bytes, static_cast<std::size_t>(FRecordLength), filter.data(), filter.size()) != nullptr;
}

// Tests against the filter set now; NoteRowChanged instead passes the filter its list was built
// with.
bool TDbfTable::Passes(const std::uint8_t* bytes) const
{
    return Passes(bytes, Filtered, Filter);
}

// The current row changes only on success. When nothing passes, FCurrent and FRow stay as they
// were, and callers decide what that means for FEof and FBof.
bool TDbfTable::Seek(std::int64_t index, TSeek how)
{
    auto accept = [this](std::int64_t i, const std::uint8_t* bytes) {
        FCurrent = i;
        FRow.assign(bytes, bytes + FRecordLength);
        FHasRow = true;
        return true;
    };
    switch (how) {
    case TSeek::Current:
        if (index >= 0 && index < FRecordCount) {
            const std::uint8_t* bytes = RecordBytes(index, false);
            if (Passes(bytes))
                return accept(index, bytes);
        }
        return false;
    case TSeek::Next:
        // An index of -1 starts the scan at the first record.
        for (std::int64_t i = std::max<std::int64_t>(index + 1, 0); i < FRecordCount; ++i) {
            const std::uint8_t* bytes = RecordBytes(i, true);
            if (Passes(bytes))
                return accept(i, bytes);
        }
        return false;
    case TSeek::Prior:
        // An index past the end is brought back to FRecordCount, so the scan starts at the last
        // record.
        for (std::int64_t i = std::min(index, FRecordCount) - 1; i >= 0; --i) {
            const std::uint8_t* bytes = RecordBytes(i, false);
            if (Passes(bytes))
                return accept(i, bytes);
        }
        return false;
    }
    return false;
}

// Settles on the record asked for, else the nearest visible one after it, else the nearest before:
// if record 5 is hidden, 6 is tried first, and 4 only when nothing later shows. Both end flags set
// together mean that no row is visible.
void TDbfTable::Resync(std::int64_t index)
{
    if (Seek(index, TSeek::Current) || Seek(index, TSeek::Next) || Seek(index, TSeek::Prior)) {
        FEof = FBof = false;
        return;
    }
    FHasRow = false;
    FCurrent = -1;
    FEof = FBof = true;
}

void TDbfTable::LeaveEditState()
{
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        return;
    // An appended row that never received a value is dropped here, so leaving it writes no blank
    // record.
    if (FModified)
        Post();
    else
        Cancel();
}

void TDbfTable::First()
{
    RequireOpen();
    LeaveEditState();
    // FBof is set even when a row is found, since the cursor then stands on the first one; an
    // empty view has FEof set as well.
    FBof = true;
    if (Seek(-1, TSeek::Next)) {
        FEof = false;
    } else {
        FHasRow = false;
        FCurrent = -1;
        FEof = true;
    }
    Fire(AfterScroll);
}

void TDbfTable::Next()
{
    RequireOpen();
    LeaveEditState();
    if (FEof)
        return;
    // On the last row the cursor stays where it is and only FEof is set, so a loop running until
    // then handles each row once. A further call returns without firing AfterScroll.
    if (FHasRow && Seek(FCurrent, TSeek::Next))
        FBof = false;
    else
        FEof = true;
    Fire(AfterScroll);
}

void TDbfTable::Prior()
{
    RequireOpen();
    LeaveEditState();
    if (FBof)
        return;
    // The mirror of Next: at the first visible row the cursor stays and FBof is set.
    if (FHasRow && Seek(FCurrent, TSeek::Prior))
        FEof = false;
    else
        FBof = true;
    Fire(AfterScroll);
}

std::int32_t TDbfTable::RecNo() const
{
    // A row being inserted reports the number it would get when posted. Without a current row the
    // answer is 1.
    if (FState == TDataSetState::Insert)
        return static_cast<std::int32_t>(FRecordCount + 1);
    if (FHasRow && FCurrent >= 0)
        return static_cast<std::int32_t>(FCurrent + 1);
    return 1;
}

// A number out of range leaves the position alone, though a pending edit has been posted or
// cancelled by then. A deleted or filtered-out record leads to a neighbour through Resync.
void TDbfTable::SetRecNo(std::int32_t recNo)
{
    RequireOpen();
    LeaveEditState();
    if (recNo < 1 || recNo > FRecordCount)
        return;
    Resync(recNo - 1);
    Fire(AfterScroll);
}

bool TDbfTable::GoToRecord(std::int32_t recNo)
{
    RequireOpen();
    LeaveEditState();
    if (recNo < 1 || recNo > FRecordCount)
        return false;
    // Unlike SetRecNo this ignores the filter and goes to exactly the record asked for; a deleted
    // one gives false and no move.
    const std::uint8_t* bytes = RecordBytes(recNo - 1, false);
    if (bytes[0] == DeletedFlag)
        return false;
    FCurrent = recNo - 1;
    FRow.assign(bytes, bytes + FRecordLength);
    FHasRow = true;
    FEof = FBof = false;
    Fire(AfterScroll);
    return true;
}

// Deleted rows are included, as in the header's count; LiveRecordCount leaves them out.
std::int32_t TDbfTable::RecordCount() const
{
    RequireOpen();
    return static_cast<std::int32_t>(FRecordCount);
}

// Case is ignored for ASCII letters, and of two fields with one name the first is found.
int TDbfTable::FieldIndex(std::string_view name) const
{
    for (std::size_t k = 0; k < FFields.size(); ++k)
        if (SameIgnoringAsciiCase(FFields[k].Name, name))
            return static_cast<int>(k);
    return -1;
}

// The reference points into FFields and is good only until the table is closed.
const TDbfField& TDbfTable::FieldByName(std::string_view name) const
{
    const int k = FieldIndex(name);
    if (k < 0)
        throw DbfError("Field '" + std::string(name) + "' not found");
    return FFields[static_cast<std::size_t>(k)];
}

namespace {

// The value ends at the first NUL or at the full field length. In a field of 10, "Go" padded with
// NULs reads as "Go", while padding with spaces is returned along with it.
std::string ValueOf(const std::uint8_t* record, const TDbfField& field)
{
    const auto* begin = reinterpret_cast<const char*>(record + field.Offset);
    const auto* end = std::find(begin, begin + field.Length, '\0');
    return std::string(begin, end);
}

}  // namespace

// An unknown name throws even when there is no current row; a known one then gives an empty text.
std::string TDbfTable::FieldText(std::string_view name) const
{
    const TDbfField& field = FieldByName(name);
    return FHasRow ? ValueOf(FRow.data(), field) : std::string();
}

std::string TDbfTable::FieldText(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(FFields.size()))
        throw DbfError("Field index " + std::to_string(fieldIndex) + " out of range");
    return FHasRow ? ValueOf(FRow.data(), FFields[static_cast<std::size_t>(fieldIndex)]) : std::string();
}

void TDbfTable::SetFieldText(std::string_view name, std::string_view value)
{
    const int k = FieldIndex(name);
    if (k < 0)
        throw DbfError("Field '" + std::string(name) + "' not found");
    SetFieldText(k, value);
}

void TDbfTable::SetFieldText(int fieldIndex, std::string_view value)
{
    RequireEditing();
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(FFields.size()))
        throw DbfError("Field index " + std::to_string(fieldIndex) + " out of range");
    const TDbfField& field = FFields[static_cast<std::size_t>(fieldIndex)];
    // Fields of other types are passed over silently, and the row does not count as modified.
    if (field.Type != TFieldType::String)
        return;
    std::uint8_t* at = FRow.data() + field.Offset;
    // Texts are GB18030: a value longer than the field loses whole characters, never half of one.
    const std::size_t n = Gb18030::Fit(value, static_cast<std::size_t>(field.Length)).size();
    std::memcpy(at, value.data(), n);
    // Clearing the rest removes the tail of a longer old value: "Lee" over "Wang" would otherwise
    // read "Leeg".
    std::memset(at + n, 0, static_cast<std::size_t>(field.Length) - n);
    FModified = true;
}

// Nothing reaches the file until Post; the new row exists only in FRow.
void TDbfTable::Append()
{
    RequireOpen();
    LeaveEditState();
    // Cancel restores this position, end flags included, when the insertion is given up.
    FSavedCurrent = FCurrent;
    FSavedHasRow = FHasRow;
    FSavedEof = FEof;
    FSavedBof = FBof;
    // Character fields start NUL-filled. The engine writes no values into fields of other types,
    // so those get the blank (spaces) that dBase III writers use for an empty number, flag or
    // date; NUL bytes there would make the row unreadable to them.
    FRow.assign(static_cast<std::size_t>(FRecordLength), 0);
    for (const TDbfField& field : FFields)
        if (field.Type != TFieldType::String)
            std::memset(FRow.data() + field.Offset, ' ', static_cast<std::size_t>(field.Length));
    FHasRow = true;
    FState = TDataSetState::Insert;
    FModified = false;
    FEof = FBof = false;
    Fire(AfterScroll);
}

// With no current row, editing turns into appending. A call while already editing or inserting
// changes nothing, so FModified keeps its value.
void TDbfTable::Edit()
{
    RequireOpen();
    if (FState != TDataSetState::Browse)
        return;
    if (!FHasRow) {
        Append();
        return;
    }
    FState = TDataSetState::Edit;
    FModified = false;
}

void TDbfTable::Post()
{
    if (FState == TDataSetState::Insert) {
        // A header that counts records the file does not hold would put the new row far past the
        // end, with a hole of zero bytes read back as live rows: such a table takes no new row.
        const std::int64_t held = (FFile.Size() - FHeaderLength) / FRecordLength;
        // With 10 records in the header and 8 in the file this throws, and the state stays Insert,
        // so the caller can still Cancel.
        if (held < FRecordCount)
            throw DbfError("Damaged table \"" + TableName + "\": the header counts " + std::to_string(FRecordCount)
                           + " records but the file holds " + std::to_string(held) + "; no row can be added");
        // Append left this byte 0, so the new row gets its flag only now.
        FRow[0] = LiveFlag;
        const std::int64_t index = FRecordCount;
        // The record is written before it is counted: if the write throws, FRecordCount and the
        // header still describe the old table.
        WriteRecord(index, FRow.data());
        ++FRecordCount;
        FCurrent = index;
        FState = TDataSetState::Browse;
        FModified = false;
        // FLiveCount is maintained only while the visible list is valid; otherwise the next scan
        // counts afresh.
        FLiveCount += FVisibleValid ? 1 : 0;
        NoteRowChanged(index, FRow.data());
        // The count on disk follows at once, so a process killed now keeps this row.
        WriteHeader();
    } else if (FState == TDataSetState::Edit) {
        WriteRecord(FCurrent, FRow.data());
        FState = TDataSetState::Browse;
        FModified = false;
        NoteRowChanged(FCurrent, FRow.data());
    } else {
        return;
    }
    // The state is already Browse here, so a handler can move or edit without posting this row
    // again. Outside an edit nothing is fired.
    Fire(AfterPost);
}

void TDbfTable::Cancel()
{
    if (FState == TDataSetState::Insert) {
        // Going back to the position before Append also brings back an empty view, where FHasRow
        // was false.
        FCurrent = FSavedCurrent;
        FHasRow = FSavedHasRow;
        FEof = FSavedEof;
        FBof = FSavedBof;
    } else if (FState != TDataSetState::Edit) {
        return;
    }
    FState = TDataSetState::Browse;
    FModified = false;
    if (FHasRow) {
        // FRow may hold changed values, so the stored record is fetched again.
        const std::uint8_t* bytes = RecordBytes(FCurrent, false);
        FRow.assign(bytes, bytes + FRecordLength);
    }
}

void TDbfTable::Delete()
{
    RequireOpen();
    // A row being inserted is not in the file yet, so deleting it amounts to cancelling it.
    if (FState == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (!FHasRow)
        return;
    // Unposted changes are dropped first, so the record keeps its stored values and only its flag
    // byte changes.
    Cancel();
    // GoToRecord or an earlier step may have left any row current, so the count falls only if this
    // one was still live.
    FLiveCount -= FVisibleValid && FRow[0] != DeletedFlag ? 1 : 0;
    // The record keeps its place in the file, and the numbers of later records do not shift.
    FRow[0] = DeletedFlag;
    WriteRecord(FCurrent, FRow.data());
    NoteRowChanged(FCurrent, FRow.data());
    // This fires before the cursor moves on, while FCurrent still names the deleted row.
    Fire(AfterDelete);
    if (Seek(FCurrent, TSeek::Next) || Seek(FCurrent, TSeek::Prior)) {
        FEof = FBof = false;
    } else {
        FHasRow = false;
        FCurrent = -1;
        FEof = FBof = true;
    }
    Fire(AfterScroll);
}

void TDbfTable::Refresh()
{
    RequireOpen();
    LeaveEditState();
    // Without a current row the search starts again at the first record, so rows that a changed
    // filter now lets through are found.
    Resync(FHasRow ? FCurrent : 0);
    Fire(AfterScroll);
}

void TDbfTable::NoteRowChanged(std::int64_t index, const std::uint8_t* bytes)
{
    if (!FVisibleValid)
        return;
    // The list is kept true to the filter it was built with, even if Filter has changed since;
    // VisibleRecNos notices such a change and rebuilds it.
    const bool shown = Passes(bytes, FVisibleFiltered, FVisibleFilter);
    const auto recNo = static_cast<std::int32_t>(index + 1);
    // Record numbers in the list ascend, so a binary search finds the place and an insertion there
    // keeps the order. If record 3 of {1, 3, 4} no longer passes, {1, 4} remains.
    const auto at = std::lower_bound(FVisible.begin(), FVisible.end(), recNo);
    const bool listed = at != FVisible.end() && *at == recNo;
    if (shown && !listed)
        FVisible.insert(at, recNo);
    else if (!shown && listed)
        FVisible.erase(at);
}

std::int32_t TDbfTable::HeldRecordCount() const
{
    RequireOpen();
    // With 10 records counted and 8 whole ones in the file the result is 8; a file shorter than
    // its header gives 0.
    const std::int64_t held = std::max<std::int64_t>(0, (FFile.Size() - FHeaderLength) / FRecordLength);
    return static_cast<std::int32_t>(std::min(held, FRecordCount));
}

std::vector<std::int32_t> TDbfTable::HeldVisibleRecNos() const
{
    const std::int64_t held = HeldRecordCount();
    // A complete file can use the cached list. Otherwise only the held rows are scanned, because
    // reading beyond them throws, and the result is not cached.
    if (held == FRecordCount)
        return VisibleRecNos();
    std::vector<std::int32_t> rows;
    for (std::int64_t i = 0; i < held; ++i)
        if (Passes(RecordBytes(i, true)))
            rows.push_back(static_cast<std::int32_t>(i + 1));
    return rows;
}

// The list is rebuilt only when it is invalid or the filter settings differ from those it was
// built with. The caller gets a reference to the cache itself, which later posts, deletions and
// rebuilds change.
const std::vector<std::int32_t>& TDbfTable::VisibleRecNos() const
{
    RequireOpen();
    if (FVisibleValid && FVisibleFiltered == Filtered && FVisibleFilter == Filter)
        return FVisible;
    // Marked invalid before the scan, so a read error halfway cannot leave a partial list passing
    // for a complete one.
    FVisibleValid = false;
    FVisible.clear();
    FLiveCount = 0;
    for (std::int64_t i = 0; i < FRecordCount; ++i) {
        const std::uint8_t* bytes = RecordBytes(i, true);
        // Rows hidden only by the filter count as live too.
        FLiveCount += bytes[0] != DeletedFlag ? 1 : 0;
        if (Passes(bytes))
            FVisible.push_back(static_cast<std::int32_t>(i + 1));
    }
    FVisibleFiltered = Filtered;
    FVisibleFilter = Filter;
    FVisibleValid = true;
    return FVisible;
}

std::int32_t TDbfTable::LiveRecordCount() const
{
    // Called for its effect: it brings FLiveCount up to date along with the list.
    VisibleRecNos();
    return FLiveCount;
}

// Gives the position from 0 in the visible list, or -1 for a record that is deleted, filtered out
// or not there.
int TDbfTable::VisibleIndexOf(std::int32_t recNo) const
{
    const std::vector<std::int32_t>& rows = VisibleRecNos();
    const auto at = std::lower_bound(rows.begin(), rows.end(), recNo);
    return at != rows.end() && *at == recNo ? static_cast<int>(at - rows.begin()) : -1;
}

// Reads a stored record without moving the cursor or ending an edit, so values still waiting in
// FRow are not seen. Reading ahead suits callers that go through rows in ascending order.
std::string TDbfTable::PeekFieldText(std::int32_t recNo, int fieldIndex) const
{
    RequireOpen();
    if (recNo < 1 || recNo > FRecordCount)
        throw DbfError("Bookmark " + std::to_string(recNo - 1) + " not found!");
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(FFields.size()))
        throw DbfError("Field index " + std::to_string(fieldIndex) + " out of range");
    return ValueOf(RecordBytes(recNo - 1, true), FFields[static_cast<std::size_t>(fieldIndex)]);
}

bool TDbfTable::PeekLive(std::int32_t recNo) const
{
    RequireOpen();
    if (recNo < 1 || recNo > FRecordCount)
        throw DbfError("Bookmark " + std::to_string(recNo - 1) + " not found!");
    // Only the deletion flag is looked at: a row hidden by the filter still counts as live.
    return RecordBytes(recNo - 1, true)[0] != DeletedFlag;
}
