#include "library/LibraryStore.h"

#include "library/DuplicateKey.h"
#include "library/FieldText.h"
#include "library/ImportReaders.h"
#include "library/MoveFile.h"
#include "library/PreparedGame.h"
#include "library/StoredMoves.h"
#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/SafeSave.h"
#include "record/SgfReader.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t BlockSize = TMoveFile::BlockSize;
constexpr std::int32_t MaxStoredMoves = TMoveFile::MaxEntries;
// The games an import writes together.
constexpr int GamesHeld = 256;

// A library table's fields, in table order (FFields follows it): the name, the width of its text,
// and the record text it holds both ways (none for the fields with rules of their own).
struct LibraryField {
    std::string_view Name;
    int Width;
    std::string TGoInOut::*Text;
};

constexpr LibraryField LibraryFields[] = {
    {"BPLAYER", TTarvelDbf::PlayerFieldWidth, &TGoInOut::PlayerBlack},
    {"WPLAYER", TTarvelDbf::PlayerFieldWidth, &TGoInOut::PlayerWhite},
    {"KOMI", 12, &TGoInOut::Komi},
    {"ROUND", 12, &TGoInOut::Round},
    {"TIME", 12, &TGoInOut::Time},
    {"EVENT", 40, &TGoInOut::Event},
    {"HANDICAP", 12, &TGoInOut::Handicap},
    {"USER", 40, &TGoInOut::User},
    {"SOURCE", 50, &TGoInOut::Source},
    {"WUSETIME", 12, nullptr},
    {"BUSETIME", 12, nullptr},
    {"GAMENAME", 40, nullptr},
    {"RESULT", 24, nullptr},
    {"DATE", 12, &TGoInOut::Date},
    {"PLACE", 40, &TGoInOut::Place},
    {"BRANK", 12, &TGoInOut::BlackRank},
    {"WRANK", 12, &TGoInOut::WhiteRank},
    {"START", 12, nullptr},
    {"COUNT", 4, nullptr},
    {"MEMO", 30, nullptr},
};
static_assert(std::size(LibraryFields) == TTarvelDbf::FieldCount);

// The place of a field in LibraryFields; a name that is not there does not compile.
constexpr int FieldNamed(std::string_view name)
{
    for (std::size_t k = 0; k < std::size(LibraryFields); ++k)
        if (LibraryFields[k].Name == name)
            return static_cast<int>(k);
    throw std::logic_error("no such library field");
}

constexpr int WUseTime = FieldNamed("WUSETIME");
constexpr int BUseTime = FieldNamed("BUSETIME");
constexpr int GameNameField = FieldNamed("GAMENAME");
constexpr int ResultField = FieldNamed("RESULT");
constexpr int Start = FieldNamed("START");
constexpr int Count = FieldNamed("COUNT");
constexpr int Memo = FieldNamed("MEMO");

// The move file of a table: the exact name when it exists, else a file in the same folder whose
// name differs only in the case of its ".Dat" extension; empty when there is none.
std::string FindMoveFile(const std::string& tableName)
{
    const std::string exact = TTarvelDbf::MoveFileName(tableName);
    if (FileExists(exact))
        return exact;
    const std::size_t slash = exact.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : exact.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = slash == std::string::npos ? "" : exact.substr(0, slash + 1);
    const std::string base = exact.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string stem = base.substr(0, base.size() - 4);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return {};
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != base.size() || name.compare(0, stem.size(), stem) != 0)
            continue;
        if (SameIgnoringAsciiCase(std::string_view(name).substr(stem.size()),
                                  std::string_view(base).substr(stem.size())))
            matches.push_back(name);
    }
    ::closedir(dir);
    if (matches.empty())
        return {};
    std::sort(matches.begin(), matches.end());
    return prefix + matches.front();
}

std::string CanonicalName(const std::string& fileName)
{
    char* resolved = ::realpath(fileName.c_str(), nullptr);
    if (resolved == nullptr)
        return fileName;
    std::string name = resolved;
    std::free(resolved);
    return name;
}

}  // namespace

const std::vector<std::string>& TTarvelDbf::LibraryFieldSpecs()
{
    static const std::vector<std::string> specs = [] {
        std::vector<std::string> out;
        for (const LibraryField& field : LibraryFields)
            out.push_back(std::string(field.Name) + ";C;" + std::to_string(field.Width) + ";0");
        return out;
    }();
    return specs;
}

TTarvelDbf::TTarvelDbf()
{
    Table.AfterScroll = [this](TDbfTable& table) { Relay(table); };
}

TTarvelDbf::~TTarvelDbf()
{
    try {
        CloseLibrary();
    } catch (...) {
        // A destructor cannot report; CloseLibrary called by the owner reports its errors.
    }
}

void TTarvelDbf::Relay(TDbfTable& table)
{
    if (!FQuietScroll && OnAfterScroll)
        OnAfterScroll(table);
}

std::string TTarvelDbf::MoveFileName(const std::string& tableName)
{
    const std::size_t slash = tableName.rfind('/');
    const std::size_t dot = tableName.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return tableName.substr(0, dot) + ".Dat";
    return tableName + ".Dat";
}

std::string TTarvelDbf::TableFileName(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        if (SameIgnoringAsciiCase(std::string_view(name).substr(dot), ".dbf"))
            return name;
    }
    return name + ".dbf";
}

void TTarvelDbf::OpenFiles(const std::string& tableName, const std::string& moveFileName, bool truncateMoves)
{
    Table.TableName = tableName;
    try {
        Table.Open();
        FMoveFile.OpenLocked(moveFileName,
                             truncateMoves ? TPosixFile::TMode::CreateOrOpen : TPosixFile::TMode::OpenExisting);
        if (truncateMoves)
            FMoveFile.Truncate(0);
    } catch (...) {
        CloseAfterFailure();
        throw;
    }
    for (int k = 0; k < FieldCount; ++k)
        FFields[k] = Table.FieldIndex(LibraryFields[k].Name);
    FLibraryFile = CanonicalName(tableName);
    IsOpen = true;
    FClaimedBlocks = LastClaimedBlock();
    FLastFlush = std::chrono::steady_clock::now();
}

std::int64_t TTarvelDbf::LastClaimedBlock()
{
    // A cut or damaged move file may end before blocks that rows still claim; a new game placed
    // at the file's end would then be read as theirs. Rows deleted or not count alike, since
    // their blocks are never reused. A START beyond what any library of this many rows could
    // reach is no claim but a damaged number, which must not push new games terabytes out.
    if (FFields[Start] < 0 || FFields[Count] < 0)
        return 0;
    const std::int64_t rows = Table.RecordCount();
    const std::int64_t limit = FMoveFile.Size() / BlockSize + rows * TMoveFile::BlocksFor(MaxStoredMoves);
    std::int64_t last = 0;
    // The same pass finds each game's row by its START, so that storing a game back does not
    // search the table; the first live row of a START is its row, as LocateRow would find it.
    FRowOfStart.clear();
    FSharedStarts.clear();
    FGameRows.clear();
    FRowsOfCount.clear();
    FHashedCounts.clear();
    FGamesKnown = false;
    std::unordered_set<std::int32_t> seen;
    for (std::int32_t recNo = 1; recNo <= rows; ++recNo) {
        try {
            const std::int64_t start = ToInteger(Trimmed(Table.PeekFieldText(recNo, FFields[Start])));
            if (start >= 1 && Table.PeekLive(recNo))
                FRowOfStart.try_emplace(static_cast<std::int32_t>(start), recNo);
            if (start >= 1 && start <= std::numeric_limits<std::int32_t>::max()
                && !seen.insert(static_cast<std::int32_t>(start)).second)
                FSharedStarts.insert(static_cast<std::int32_t>(start));
            const std::int64_t count = ToInteger(Trimmed(Table.PeekFieldText(recNo, FFields[Count])));
            if (start >= 1 && start <= limit && count >= 0 && count <= MaxStoredMoves)
                last = std::max(last, start - 1 + TMoveFile::BlocksFor(count));
        } catch (const EConvertError&) {
            continue;
        } catch (const EReadError&) {
            break;  // the header counts rows the file does not hold
        }
    }
    return last;
}

TDbfTable* TTarvelDbf::CreateLibrary(const std::string& fileName)
{
    CloseLibrary();
    std::string name = fileName;
    if (name.empty() && OnGetTableName)
        OnGetTableName(name);
    if (name.empty())
        return nullptr;
    Table.TableName = name;
    Table.FieldSpecs = LibraryFieldSpecs();
    Table.CreateTable();
    if (Table.Created != 1) {
        Table.TableName.clear();
        return nullptr;
    }
    OpenFiles(name, MoveFileName(name), true);
    FMoveFile.Flush();
    FlushFolderOf(MoveFileName(name));
    return &Table;
}

std::string TTarvelDbf::ExistingMoveFileName(const std::string& tableName)
{
    return FindMoveFile(tableName);
}

TDbfTable* TTarvelDbf::OpenLibrary(const std::string& fileName)
{
    CloseLibrary();
    if (fileName.empty() || !FileExists(fileName))
        return nullptr;
    const std::string moveFile = FindMoveFile(fileName);
    if (moveFile.empty())
        return nullptr;
    OpenFiles(fileName, moveFile, false);
    return &Table;
}

EInOutError TTarvelDbf::MissingFileError(const std::string& fileName)
{
    if (fileName.empty() || !FileExists(fileName))
        return FileError("Cannot open library", fileName, "the file does not exist");
    return FileError("Cannot open library", fileName,
                     "its move file \"" + MoveFileName(fileName) + "\" does not exist");
}

void TTarvelDbf::CloseAfterFailure() noexcept
{
    FMoveFile.Close();
    try {
        Table.Close();
    } catch (...) {
        // The error being thrown is the one to report.
    }
    Table.TableName.clear();
}

void TTarvelDbf::CloseLibrary()
{
    if (!IsOpen)
        return;
    IsOpen = false;
    FLibraryFile.clear();
    try {
        // The moves first: the table's close brings its rows to the disk after them.
        FMoveFile.Flush();
        FMoveFile.Close();
        Table.Close();
    } catch (...) {
        CloseAfterFailure();
        throw;
    }
    Table.TableName.clear();
}

void TTarvelDbf::Flush()
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    FMoveFile.Flush();
    Table.Flush();
    FLastFlush = std::chrono::steady_clock::now();
}

void TTarvelDbf::FlushWhenDue()
{
    if (IsOpen && std::chrono::steady_clock::now() - FLastFlush >= std::chrono::seconds(1))
        Flush();
}

int TTarvelDbf::Field(int which) const
{
    if (FFields[which] < 0)
        throw DbfError("Field '" + std::string(LibraryFields[which].Name) + "' not found");
    return FFields[which];
}

void TTarvelDbf::RequireRoomFor(int which, const std::string& number) const
{
    // A number that did not land whole in its field would point the row at another game's moves.
    const TDbfField& field = Table.Fields()[static_cast<std::size_t>(Field(which))];
    if (field.Type != TFieldType::String || number.size() > static_cast<std::size_t>(field.Length))
        throw DbfError("Cannot store the game: the field " + std::string(LibraryFields[which].Name) + " of \""
                       + Table.TableName + "\" cannot hold " + number);
}

void TTarvelDbf::ReadGame(TGoInOut& record)
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    ReadRow([this](int field) { return Table.FieldText(field); }, Table.RecNo(), record);
}

void TTarvelDbf::ReadGameAt(std::int32_t recNo, TGoInOut& record)
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    ReadRow([this, recNo](int field) { return Table.PeekFieldText(recNo, field); }, recNo, record);
}

void TTarvelDbf::ReadRow(const std::function<std::string(int field)>& text, std::int32_t recNo, TGoInOut& record)
{
    for (int k = 0; k < FieldCount; ++k)
        if (LibraryFields[k].Text != nullptr)
            record.*LibraryFields[k].Text = Trimmed(text(Field(k)));
    record.GameName = Trimmed(text(Field(GameNameField)));
    record.Result = Trimmed(text(Field(ResultField)));
    record.ParseResult(record.Result);

    // Standard dBase writers pad character fields with spaces; the numbers are read inside them.
    const std::string countText = Trimmed(text(Field(Count)));
    const std::string startText = Trimmed(text(Field(Start)));
    const std::int32_t count = ToInteger(countText);
    const std::int32_t start = ToInteger(startText);
    const std::string row = std::to_string(recNo);
    if (count < 0)
        throw DbfError("Damaged library row " + row + ": COUNT " + countText + " is not a number of moves");
    if (start < 1)
        throw DbfError("Damaged library row " + row + ": START " + startText + " is not a block number");

    std::vector<std::uint8_t> entries;
    switch (FMoveFile.ReadEntries(start, count, entries)) {
    case TMoveFile::TRead::Read:
        break;
    case TMoveFile::TRead::BeyondEnd:
        throw EReadError("Stream read error: the moves of library row " + row + " lie beyond the end of the move file");
    case TMoveFile::TRead::Missing:
        throw EReadError("Damaged library row " + row + ": its " + countText
                         + " moves are not all in the move file (zero bytes where moves should be)");
    }
    TStoredMoves::Decode(entries, Trimmed(text(Field(Memo))), record);
    // The row is the game's source now: GBK texts, nothing lost that a save could lose further.
    record.Charset.clear();
    record.TextsLost = false;
    record.Unkept.clear();
    record.VariationsDropped = 0;
    record.LibraryStart = start;
    record.LibraryFile = FLibraryFile;
}

void TTarvelDbf::StoreGame(TGoInOut& record)
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    StoreGame(record, TStoredMoves::Encode(record), nullptr);
}

void TTarvelDbf::StoreGame(TGoInOut& record, const TStoredMoves& stored, const TDuplicateKeys* keys)
{
    if (record.MoveCount < 0 || stored.Count > MaxStoredMoves)
        throw DbfError("A game of " + std::to_string(stored.Count) + " moves cannot be stored in a library (at most "
                       + std::to_string(MaxStoredMoves) + ")");

    RequireRoomFor(Count, std::to_string(stored.Count));
    // A byte 255 would be stored as 0, which the move file reads as no move at all.
    if (std::find(stored.Bytes.begin(), stored.Bytes.end(), std::uint8_t{255}) != stored.Bytes.end())
        throw DbfError("Cannot store the game: a move of it is not a point of the board");

    // Blocks this row may overwrite: those its present COUNT claims from its START; none for a
    // new row, so that its moves go to the end of the move file.
    std::int64_t start = -1;
    std::int64_t ownedBlocks = 0;
    const bool ours = record.LibraryStart > 0 && record.LibraryFile == FLibraryFile;
    const std::int32_t ownRow = ours ? RowOfStart(record.LibraryStart) : 0;
    if (ownRow > 0 && Table.GoToRecord(ownRow)) {
        Table.Edit();
        start = record.LibraryStart;
        try {
            ownedBlocks = TMoveFile::BlocksFor(std::max(0, ToInteger(Trimmed(Table.FieldText(Field(Count))))));
        } catch (const EConvertError&) {
            ownedBlocks = 1;
        }
        if ((start - 1) * BlockSize >= FMoveFile.Size() || FSharedStarts.count(static_cast<std::int32_t>(start)) > 0)
            ownedBlocks = 0;
    } else if (Table.State() != TDataSetState::Insert) {
        Table.Append();
    }

    try {
        for (int k = 0; k < FieldCount; ++k)
            if (LibraryFields[k].Text != nullptr)
                Table.SetFieldText(Field(k), record.*LibraryFields[k].Text);
        Table.SetFieldText(Field(GameNameField), Trimmed(record.GameName).empty() ? record.Event : record.GameName);
        Table.SetFieldText(Field(ResultField), record.ResultText);
        Table.SetFieldText(Field(WUseTime), "");
        Table.SetFieldText(Field(BUseTime), "");
        Table.SetFieldText(Field(Memo), stored.Memo);
        Table.SetFieldText(Field(Count), std::to_string(stored.Count));

        const std::int64_t blocks = TMoveFile::BlocksFor(stored.Count);
        if (blocks > 1 && ownedBlocks > 1)
            ownedBlocks = UnclaimedBlocks(start, ownedBlocks);
        if (blocks > ownedBlocks)
            start = std::max(FMoveFile.Size() / BlockSize, FClaimedBlocks) + 1;
        RequireRoomFor(Start, std::to_string(start));
        FMoveFile.WriteEntries(start, stored.Bytes);
        Table.SetFieldText(Field(Start), std::to_string(start));
        Table.Post();
        if (ownRow > 0 && start != record.LibraryStart)
            FRowOfStart.erase(record.LibraryStart);
        FRowOfStart[static_cast<std::int32_t>(start)] = Table.RecNo();
        if (FGamesKnown) {
            FRowsOfCount[stored.Count].push_back(Table.RecNo());
            if (FHashedCounts.count(stored.Count) > 0) {
                if (keys != nullptr)
                    IndexKeys(*keys, Table.RecNo());
                else
                    IndexGame(record, Table.RecNo());
            }
        }
        FClaimedBlocks = std::max(FClaimedBlocks, start - 1 + blocks);
    } catch (...) {
        Table.Cancel();
        throw;
    }
    record.LibraryStart = static_cast<std::int32_t>(start);
    record.LibraryFile = FLibraryFile;
}

std::int64_t TTarvelDbf::UnclaimedBlocks(std::int64_t start, std::int64_t blocks)
{
    // A row whose COUNT says more than its one block holds (a library that kept only 350 moves of
    // a longer game) does not own the blocks after it: they may begin other games, deleted ones
    // included. A row that cannot be read leaves the row only its first block.
    const std::int32_t self = Table.RecNo();
    const int startField = Field(Start);
    for (std::int32_t recNo = 1; recNo <= Table.RecordCount() && blocks > 1; ++recNo) {
        if (recNo == self)
            continue;
        std::int64_t other = 0;
        try {
            other = ToInteger(Trimmed(Table.PeekFieldText(recNo, startField)));
        } catch (const EConvertError&) {
            continue;
        } catch (const EReadError&) {
            return 1;
        }
        if (other > start && other < start + blocks)
            blocks = other - start;
    }
    return blocks;
}

void TTarvelDbf::AddGame(TGoInOut& record)
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    Table.Append();
    try {
        StoreGame(record);
    } catch (...) {
        Table.Cancel();  // a refused game leaves no new row behind
        throw;
    }
}

namespace {

// Whether a game as the reader left it held more than its line of play: variations, or on its
// line comments, node names, annotations or markup.
bool HoldsMoreThanTheLine(const TGoInOut& record)
{
    static constexpr std::string_view Commentary[] = {"C",  "N",  "LB", "TR", "SQ", "CR", "MA", "SL", "DD", "AR",
                                                      "LN", "BM", "TE", "DO", "IT", "GB", "GW", "DM", "UC", "V"};
    if (record.VariationsDropped > 0)
        return true;
    for (const std::string& name : record.Unkept)
        if (std::find(std::begin(Commentary), std::end(Commentary), name) != std::end(Commentary))
            return true;
    return false;
}

}  // namespace

void TTarvelDbf::ImportFile(const std::string& fileName)
{
    // Every game of a collection is imported, read, added and forgotten one at a time, so that a
    // collection of a million games is never held whole.
    const std::string bytes = ReadRecordFile(fileName);
    TSgfReader reader(bytes, TSgfKeep::MainLine);
    TSgfGame game;
    bool any = false;
    while (reader.Next(game)) {
        any = true;
        TImportedGame read = ImportedGame(game);
        AddImported(read);
    }
    if (!any)
        throw NoGameIn(fileName);
}

void TTarvelDbf::ImportFiles(const std::vector<std::string>& files,
                             const std::function<bool(std::size_t file, std::exception_ptr failure)>& afterFile,
                             unsigned threads)
{
    if (files.empty())
        return;
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    TImportReaders readers(files, threads);
    // The rows and moves of some hundred games are written together, the moves first and the
    // header's count last, as each game's would be: what a kill leaves is always the library
    // as it stood after some game, and every flush (FlushWhenDue, at the end) writes what is held
    // first.
    FMoveFile.HoldWrites();
    Table.HoldWrites();
    try {
        TImportedGame game;
        int held = 0;
        for (std::size_t k = 0; k < files.size(); ++k) {
            std::exception_ptr failure;
            bool any = false;
            try {
                while (readers.Next(k, game)) {
                    any = true;
                    AddImported(game);
                    if (++held == GamesHeld) {
                        WriteHeld(true);
                        held = 0;
                    }
                }
                if (!any)
                    throw NoGameIn(files[k]);
            } catch (...) {
                failure = std::current_exception();
                readers.Finish(k);
            }
            if (!afterFile(k, failure))
                break;
        }
    } catch (...) {
        try {
            WriteHeld(false);
        } catch (...) {
            // The failure that ended the import is the one to report.
        }
        throw;
    }
    WriteHeld(false);
}

void TTarvelDbf::WriteHeld(bool holdOn)
{
    // Moves before the rows that point at them. A write that fails leaves its file holding what
    // it could not write and what follows, so that nothing after it can reach the disk before it.
    FMoveFile.WriteHeld();
    Table.WriteHeld();
    if (holdOn) {
        FMoveFile.HoldWrites();
        Table.HoldWrites();
    }
}

ERecordRefused TTarvelDbf::NoGameIn(const std::string& fileName)
{
    return ERecordRefused("不是棋谱文件，其中没有SGF棋局：\"" + fileName + "\"",
                          FileError("Cannot open file", fileName, "no SGF game in the file").what());
}

void TTarvelDbf::AddImported(TImportedGame& game)
{
    // Games for another board or of another kind than Go are counted, not added.
    if (game.OtherBoard) {
        ++ImportCounts.OtherBoards;
        return;
    }
    ImportRecord = std::move(game.Record);
    const bool notKept = HoldsMoreThanTheLine(ImportRecord);
    if (!AddNewGame(ImportRecord, game.Prepared))
        return;
    ImportCounts.TextsLost += ImportRecord.TextsLost ? 1 : 0;
    ImportCounts.NotKept += notKept ? 1 : 0;
}

bool TTarvelDbf::AddNewGame(TGoInOut& record)
{
    if (!SkipDuplicates) {
        AddGame(record);
        ++ImportCounts.Imported;
        return true;
    }
    return AddNewGame(record, PrepareGame(record));
}

bool TTarvelDbf::AddNewGame(TGoInOut& record, const TPreparedGame& prepared)
{
    if (SkipDuplicates && KnowGames() && RowOfPreparedGame(record, prepared) > 0) {
        ++ImportCounts.Duplicates;
        return false;
    }
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    Table.Append();
    try {
        StoreGame(record, prepared.Stored, prepared.Recognisable ? &prepared.Indexing.Keys : nullptr);
    } catch (...) {
        Table.Cancel();  // a refused game leaves no new row behind
        throw;
    }
    ++ImportCounts.Imported;
    return true;
}

bool TTarvelDbf::KnowGames(const std::function<bool(std::int32_t done, std::int32_t total)>& progress)
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    if (FGamesKnown)
        return true;
    // Only the table is read here: the rows by their stored COUNT. A game's moves are read when a
    // game of the same COUNT is first looked for, so an import of a few files into a large
    // library reads a few thousand games, not all of them.
    FGameRows.clear();
    FRowsOfCount.clear();
    FHashedCounts.clear();
    const std::int32_t rows = Table.RecordCount();
    const int count = Field(Count);
    for (std::int32_t recNo = 1; recNo <= rows; ++recNo) {
        if (progress && recNo % 1000 == 0 && !progress(recNo, rows)) {
            FRowsOfCount.clear();
            return false;
        }
        if (!Table.PeekLive(recNo))
            continue;
        try {
            FRowsOfCount[ToInteger(Trimmed(Table.PeekFieldText(recNo, count)))].push_back(recNo);
        } catch (const std::exception&) {
            continue;  // a damaged row holds no game to compare with
        }
    }
    FGamesKnown = true;
    return true;
}

void TTarvelDbf::HashGamesOfCount(std::int32_t storedCount)
{
    if (!FHashedCounts.insert(storedCount).second)
        return;
    const auto rows = FRowsOfCount.find(storedCount);
    if (rows == FRowsOfCount.end())
        return;
    TGoInOut game;
    for (const std::int32_t recNo : rows->second) {
        if (!Table.PeekLive(recNo))
            continue;
        try {
            game.Clear();
            ReadGameAt(recNo, game);
        } catch (const std::exception&) {
            continue;
        }
        IndexGame(game, recNo);
    }
}

void TTarvelDbf::IndexGame(const TGoInOut& record, std::int32_t recNo)
{
    // A game that can never be a duplicate is not looked for, so it needs no place in the index.
    if (!Recognisable(record))
        return;
    IndexKeys(DuplicateKeys(record), recNo);
}

void TTarvelDbf::IndexKeys(const TDuplicateKeys& keys, std::int32_t recNo)
{
    FGameRows.emplace(keys.WithPlayers, recNo);
    FGameRows.emplace(keys.GameOnly, recNo);
}

std::int32_t TTarvelDbf::RowOfSameGame(const TGoInOut& record,
                                       const std::function<bool(std::int32_t done, std::int32_t total)>& progress)
{
    if (!KnowGames(progress))
        return 0;
    if (!Recognisable(record))
        return 0;
    return RowOfPreparedGame(record, PrepareGame(record));
}

std::int32_t TTarvelDbf::RowOfPreparedGame(const TGoInOut& record, const TPreparedGame& game)
{
    if (!game.Recognisable)
        return 0;
    HashGamesOfCount(game.Stored.Count);
    // Made only when a row is to be compared: most games find none.
    std::optional<TGoInOut> held;
    for (const std::uint64_t key : game.Indexing.Lookups) {
        const auto [first, last] = FGameRows.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (!Table.PeekLive(it->second))
                continue;
            ++RowsCompared;
            try {
                if (held)
                    held->Clear();
                else
                    held.emplace();
                ReadGameAt(it->second, *held);
            } catch (const std::exception&) {
                continue;
            }
            if (SameGame(*held, record))
                return it->second;
        }
    }
    return 0;
}

void TTarvelDbf::DeleteGame()
{
    if (!IsOpen)
        throw DbfError("Cannot perform this operation on a closed dataset");
    if (Table.HasRow() && Table.State() == TDataSetState::Browse) {
        try {
            const auto found = FRowOfStart.find(ToInteger(Trimmed(Table.FieldText(Field(Start)))));
            if (found != FRowOfStart.end() && found->second == Table.RecNo())
                FRowOfStart.erase(found);
        } catch (const EConvertError&) {
            // A row without a block number is in no index.
        }
    }
    Table.Delete();
}

std::int32_t TTarvelDbf::RowOfStart(std::int32_t start)
{
    // The index is checked against the row, so that a row changed behind the store's back (a
    // delete through the table, a START rewritten) is looked for again instead of overwritten.
    const int field = Field(Start);
    auto holds = [&](std::int32_t recNo) {
        return recNo >= 1 && recNo <= Table.RecordCount() && Table.PeekLive(recNo)
               && Trimmed(Table.PeekFieldText(recNo, field)) == std::to_string(start);
    };
    const auto found = FRowOfStart.find(start);
    if (found != FRowOfStart.end() && holds(found->second))
        return found->second;
    FRowOfStart.erase(start);
    for (std::int32_t recNo = 1; recNo <= Table.RecordCount(); ++recNo) {
        if (holds(recNo)) {
            FRowOfStart[start] = recNo;
            return recNo;
        }
    }
    return 0;
}

bool TTarvelDbf::LocateRow(const std::string& fieldName, const std::string& text)
{
    const int field = Table.FieldIndex(fieldName);
    if (field < 0)
        throw DbfError("Field '" + fieldName + "' not found");
    bool found = false;
    FQuietScroll = true;
    try {
        for (Table.First(); !Table.Eof(); Table.Next()) {
            if (Trimmed(Table.FieldText(field)) == text) {
                found = true;
                break;
            }
        }
    } catch (...) {
        FQuietScroll = false;
        throw;
    }
    FQuietScroll = false;
    Relay(Table);
    return found;
}
