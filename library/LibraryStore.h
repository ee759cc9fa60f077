#pragma once

#include "library/DbfTable.h"
#include "library/MoveFile.h"
#include "record/Errors.h"
#include "record/GoInOut.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct TDuplicateKeys;
struct TImportedGame;
struct TPreparedGame;
struct TStoredMoves;

// A game library: a dBase table with one row of game information per game (20 character fields,
// header 673 bytes, record 413 bytes) and, beside it, a move file (the table's name without its
// extension plus ".Dat") of 700-byte blocks. A row's START is the 1-based number of its first
// block and COUNT its number of moves; its moves are the 2 x COUNT bytes from START's block on,
// each byte the move's column or row plus 1, the rest of the last block zero.
//
// No game is ever lost or overwritten by another:
// - a game of more than 350 moves takes as many consecutive blocks as it needs, added at the end
//   (after the move file's end and after the last block any row claims, so that a cut move file
//   never gives a new game the blocks of an old row);
//   a stored game that no longer fits the blocks it has moves to new blocks at the end;
// - a record carries the library its START belongs to (TGoInOut::LibraryFile); only a record of
//   this library whose row is found replaces that row, every other record is added as a new game;
// - the block is written before the row is posted, and the table's header count is written after
//   every new row, so a killed process keeps every game it had added; Flush brings them to the
//   disk, so that a power cut keeps every game reported stored after it.
//
// A store, its table and its events are used from one thread at a time and hold no lock: the
// thread that owns it (the library window's, or tarvel-tool's only one), or for the length of a
// long run (an import, an export, a position search's catalogue) the worker the window hands it
// to, while the window leaves store and table alone until the run has ended. The table's events
// and OnAfterScroll are raised on the thread that uses the store.
class TTarvelDbf {
public:
    // The fields of a library table, and their specifications in field order.
    static constexpr int FieldCount = 20;
    // The width of BPLAYER and WPLAYER, to which the players' names are cut.
    static constexpr int PlayerFieldWidth = 12;
    static const std::vector<std::string>& LibraryFieldSpecs();

    // The table of game information, owned by the store. The window reads the cursor, the row
    // count, Filter/Filtered, refresh, first/next/EOF, delete and the grid accessors through it.
    TDbfTable Table;
    // The record into which ImportFile reads a file; it holds the last imported game.
    TGoInOut ImportRecord;
    // True while both files are open.
    bool IsOpen = false;
    // Relayed from Table.AfterScroll (not during LocateRow's search, which fires it once at its end).
    std::function<void(TDbfTable&)> OnAfterScroll;
    // Asked by CreateLibrary for a table name when it is given an empty one.
    std::function<void(std::string& tableName)> OnGetTableName;

    TTarvelDbf();
    TTarvelDbf(const TTarvelDbf&) = delete;
    TTarvelDbf& operator=(const TTarvelDbf&) = delete;
    // Closes an open library.
    ~TTarvelDbf();

    // The move file's name for a table name: the name without its extension, plus ".Dat".
    static std::string MoveFileName(const std::string& tableName);
    // The table file a library name stands for, as the user types it: the name with ".dbf"
    // appended unless its extension is ".dbf" in some case.
    static std::string TableFileName(const std::string& name);
    // The move file OpenLibrary opens for a table name: MoveFileName when it exists, else a file
    // whose name differs only in the case of ".Dat"; empty when there is none.
    static std::string ExistingMoveFileName(const std::string& tableName);

    // Makes a new, empty library and opens it; an existing table is overwritten only when the
    // table's OnConfirmOverwrite agrees. Returns the table, or nullptr when no name was given or
    // overwriting was declined (nothing touched then). An open library is closed first.
    TDbfTable* CreateLibrary(const std::string& fileName);
    // Opens an existing library. Returns nullptr, changing nothing, when the table or its move
    // file is missing; the move file is also found under another case of ".Dat". Errors of a
    // damaged or locked table propagate and leave the store closed.
    TDbfTable* OpenLibrary(const std::string& fileName);
    // The error to report when OpenLibrary returned nullptr for fileName: it names the missing
    // table or move file.
    static EInOutError MissingFileError(const std::string& fileName);
    // Closes both files; the table's header is brought up to date and both are flushed first.
    void CloseLibrary();
    // Returns once every game stored so far is on the disk: the move file is flushed first, then
    // the table, so that no row on the disk points at moves that are not. Call it before telling
    // the user a game is stored.
    void Flush();
    // Flush when a second has passed since the last one, so that a long import loses at most its
    // last second to a power cut.
    void FlushWhenDue();

    // Fills record from the table's current row and its blocks (texts trimmed, Result also through
    // ParseResult, MoveCount, LibraryStart, LibraryFile); the record is not cleared first. A COUNT
    // or START that is not a decimal number gives EConvertError "'%s' is not a valid integer
    // value"; a negative COUNT or a START below 1 DbfError; moves beyond the move file's end
    // EReadError "Stream read error: ..." naming the row, and moves the file lacks (zero bytes in
    // their place) EReadError naming the row. Nothing beyond the file is read or allocated.
    void ReadGame(TGoInOut& record);
    // The same for physical row recNo, without moving the cursor (the row may be one the filter
    // hides).
    void ReadGameAt(std::int32_t recNo, TGoInOut& record);
    // Writes record into its own row (found by START when it belongs to this library) or, in every
    // other case, into the new row AddGame appended or a new row; the moves go to its blocks first.
    // Afterwards record.LibraryStart and record.LibraryFile name its place in this library. A table
    // whose START or COUNT is not a character field wide enough for the numbers (a damaged or
    // foreign file) gives DbfError before anything is written.
    void StoreGame(TGoInOut& record);
    // Appends a row, then StoreGame: a record of this library updates its own row, any other
    // record becomes a new game.
    void AddGame(TGoInOut& record);
    // Reads every game of an SGF or MGT file (a collection may hold many) into ImportRecord in turn
    // and adds it; games for another board than 19x19 are skipped. A file that cannot be read or
    // holds no game throws before a row is added. With SkipDuplicates, a game the library already
    // holds is not added; ImportCounts counts what was added and what was skipped.
    void ImportFile(const std::string& fileName);
    // Imports files, in their order, as ImportFile would one after the other: the same rows in
    // the same order, the same duplicates and counts. The files are read on threads workers (0:
    // one for each core, at most four) a few files ahead, while this thread adds their games; a collection is
    // read by one worker, game after game. After each file afterFile is told its number and what
    // made it fail (null when it was imported whole; a failed file keeps the games added before
    // the failure, as ImportFile does), and the import goes on while it returns true.
    void ImportFiles(const std::vector<std::string>& files,
                     const std::function<bool(std::size_t file, std::exception_ptr failure)>& afterFile,
                     unsigned threads = 0);

    // Whether imports skip the games the library already holds (SameGame); off, every game is
    // added, as a plain import does.
    bool SkipDuplicates = false;
    // Rows read back by RowOfSameGame to compare a game with, since the store was made: what the
    // duplicate check costs beyond its one pass over the table.
    std::int64_t RowsCompared = 0;
    // What the imports added and skipped since the caller last reset it.
    struct TImportCounts {
        int Imported = 0;
        int Duplicates = 0;
        // Games skipped because SZ was not 19 or GM not 1.
        int OtherBoards = 0;
        // Games added whose texts held bytes that could not be decoded (now "?").
        int TextsLost = 0;
        // Games added that held variations, comments or markup, which the library does not keep:
        // it keeps the line of play.
        int NotKept = 0;
    } ImportCounts;
    // Adds record unless SkipDuplicates is set and the library already holds the game; returns
    // whether it was added.
    bool AddNewGame(TGoInOut& record);
    // The physical row of a live game the library holds that is the same game as record, or 0.
    // The first call reads every row's COUNT once (progress, when given, is told how many of how
    // many rows are read and may stop that by returning false: then nothing is known and 0 is
    // returned); the games of one COUNT are read the first time a game of that COUNT is looked
    // for; the games stored afterwards are known as they are stored. A game without moves or
    // setup is decided at once (it is never a duplicate); any other reads only the rows indexed
    // under its keys (DuplicateLookups), normally none or the one it duplicates.
    std::int32_t RowOfSameGame(const TGoInOut& record,
                               const std::function<bool(std::int32_t done, std::int32_t total)>& progress = {});
    // Reads every row's COUNT once, when that is not done yet; false when progress stopped it.
    bool KnowGames(const std::function<bool(std::int32_t done, std::int32_t total)>& progress = {});
    // Marks the current row deleted (its block stays in the move file); the cursor moves on as
    // the table's Delete moves it.
    void DeleteGame();
    // Moves the cursor to the first shown row whose field, trimmed, equals text byte for byte, and
    // returns whether one was found (the cursor then rests after the last row).
    bool LocateRow(const std::string& fieldName, const std::string& text);

    // The canonical path of the open table file: what a record's LibraryFile holds when it
    // belongs to this library. Empty while closed.
    const std::string& LibraryFile() const { return FLibraryFile; }
    // The name under which the open move file was found (its ".Dat" in whatever case it has).
    const std::string& MoveFilePath() const { return FMoveFile.FileName(); }

private:
    // ReadGame over a row whose field texts text gives, by field index; row names it in errors.
    void ReadRow(const std::function<std::string(int field)>& text, std::int32_t row, TGoInOut& record);
    void OpenFiles(const std::string& tableName, const std::string& moveFileName, bool truncateMoves);
    // Closes both files after an open or a close failed, keeping quiet about further failures.
    void CloseAfterFailure() noexcept;
    int Field(int which) const;
    // Throws DbfError when the number cannot be stored whole in that character field.
    void RequireRoomFor(int which, const std::string& number) const;
    // How many of the blocks from start on the current row may write over: up to the first block
    // at which another row's game begins.
    std::int64_t UnclaimedBlocks(std::int64_t start, std::int64_t blocks);
    void Relay(TDbfTable& table);
    // The last block number any row's START and COUNT claim (0 for none).
    std::int64_t LastClaimedBlock();

    void StoreGame(TGoInOut& record, const TStoredMoves& stored, const TDuplicateKeys* keys);
    bool AddNewGame(TGoInOut& record, const TPreparedGame& prepared);
    // RowOfSameGame once the games are known, for a record prepared beforehand.
    std::int32_t RowOfPreparedGame(const TGoInOut& record, const TPreparedGame& game);
    // Counts a game of an import that is not for the library, or adds it through ImportRecord.
    void AddImported(TImportedGame& game);
    static ERecordRefused NoGameIn(const std::string& fileName);
    // Writes what both files hold, and goes on holding or not.
    void WriteHeld(bool holdOn);

    // Puts the games stored with storedCount moves into FGameRows, once.
    void HashGamesOfCount(std::int32_t storedCount);
    void IndexGame(const TGoInOut& record, std::int32_t recNo);
    void IndexKeys(const TDuplicateKeys& keys, std::int32_t recNo);
    // The live row of a START, or 0: from the index, checked against the row, else by a search.
    std::int32_t RowOfStart(std::int32_t start);

    TMoveFile FMoveFile;
    // START -> physical row number of each live game, built by the pass that opening makes and
    // kept current by StoreGame and DeleteGame.
    std::unordered_map<std::int32_t, std::int32_t> FRowOfStart;
    // The STARTs that more than one row names (a damaged library): their blocks hold another
    // row's game too, so a game stored back there moves to new blocks instead.
    std::unordered_set<std::int32_t> FSharedStarts;
    // DuplicateKeys (both of each game) -> physical rows of the games, once KnowGames has read
    // them; rows are checked against SameGame when found, so a row changed or deleted since is no
    // false match.
    std::unordered_multimap<std::uint64_t, std::int32_t> FGameRows;
    // The live rows by their stored COUNT, once KnowGames has read them, and the COUNTs whose
    // games are in FGameRows.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> FRowsOfCount;
    std::unordered_set<std::int32_t> FHashedCounts;
    bool FGamesKnown = false;
    std::string FLibraryFile;
    int FFields[FieldCount] = {};
    bool FQuietScroll = false;
    // New games go after this block as well as after the move file's end.
    std::int64_t FClaimedBlocks = 0;
    std::chrono::steady_clock::time_point FLastFlush;
};
