#include "library/ChineseCollation.h"
#include "library/FieldText.h"
#include "library/GameSearch.h"
#include "library/LibraryStore.h"
#include "library/RowOrder.h"
#include "library/StoredMoves.h"
#include "library/TableRows.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "tools/Commands.h"
#include "tools/EscapedText.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <string>

namespace {

const char* const Usage =
    "lib create LIB [--force]\n"
    "       tarvel-tool lib import LIB [--keep-duplicates] FILE...\n"
    "       tarvel-tool lib list LIB [--filter TEXT] [--search WORDS] [--sort COLUMN[:desc]] [--raw]\n"
    "       tarvel-tool lib export LIB RECNO OUT\n"
    "       tarvel-tool lib copy SRC DST\n"
    "       tarvel-tool lib delete LIB RECNO\n"
    "       tarvel-tool lib search LIB PATTERN.sgf [--move N] [--region tl|tr|bl|br|whole|C1,R1,C2,R2] "
    "[--swap-colours]\n"
    "       (a library name gets \".dbf\" unless it ends in it, in any case)";

// Imports of more files than this report their progress on stderr.
constexpr std::size_t ProgressAbove = 5;

// A row number as the user typed it: digits only, at least 1.
bool ParseRecNo(const std::string& text, std::int32_t& recNo)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    recNo = std::stoi(text);
    return recNo >= 1;
}

// Opens an existing library, named as the user typed it, or throws with its name.
void OpenOrThrow(TTarvelDbf& store, const std::string& typed)
{
    const std::string name = TTarvelDbf::TableFileName(typed);
    if (store.OpenLibrary(name) == nullptr)
        throw TTarvelDbf::MissingFileError(name);
}

// Moves the cursor to the live physical row recNo or throws.
void GoToRow(TTarvelDbf& store, std::int32_t recNo)
{
    TDbfTable& table = store.Table;
    if (recNo > table.RecordCount())
        throw std::runtime_error("row " + std::to_string(recNo) + " does not exist (the library has "
                                 + std::to_string(table.RecordCount()) + " rows)");
    table.SetRecNo(recNo);
    if (!table.HasRow() || table.RecNo() != recNo)
        throw std::runtime_error("row " + std::to_string(recNo) + " is deleted");
}

int Create(const ToolArgs& args)
{
    if (args.size() != 2)
        return UsageError(Usage);
    const bool force = args.Has("--force");
    const std::string name = TTarvelDbf::TableFileName(args[1]);
    TTarvelDbf store;
    store.Table.OnConfirmOverwrite = [force](const std::string&) { return force; };
    if (store.CreateLibrary(name) == nullptr) {
        std::cerr << "tarvel-tool lib create: \"" << name << "\" already exists (use --force to overwrite)\n";
        return 1;
    }
    store.CloseLibrary();
    std::cout << "created " << name << "\n";
    return 0;
}

int Import(const ToolArgs& args)
{
    // Games the library already holds are skipped unless --keep-duplicates asks for them all.
    if (args.size() < 3)
        return UsageError(Usage);
    const ToolArgs files(args.begin() + 2, args.end());
    const bool keepDuplicates = args.Has("--keep-duplicates");
    TTarvelDbf store;
    OpenOrThrow(store, args[1]);
    store.SkipDuplicates = !keepDuplicates;
    const std::size_t total = files.size();
    std::size_t failed = 0;
    std::size_t done = 0;
    store.ImportFiles(files, [&](std::size_t file, std::exception_ptr failure) {
        if (!failure) {
            try {
                store.FlushWhenDue();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) {
            ++failed;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                std::cerr << "tarvel-tool lib import: " << files[file] << ": " << e.what() << "\n";
            }
        }
        ++done;
        if (total > ProgressAbove && (done % 100 == 0 || done == total))
            std::cerr << "imported " << store.ImportCounts.Imported << " of " << done << " files (" << total
                      << " in all)\n";
        return true;
    });
    store.CloseLibrary();  // on the disk before it is reported
    std::cout << "imported " << store.ImportCounts.Imported << "\n";
    if (store.ImportCounts.Duplicates > 0)
        std::cout << "duplicates " << store.ImportCounts.Duplicates << "\n";
    if (store.ImportCounts.OtherBoards > 0)
        std::cout << "other-boards " << store.ImportCounts.OtherBoards << "\n";
    if (store.ImportCounts.TextsLost > 0)
        std::cout << "texts-lost " << store.ImportCounts.TextsLost << "\n";
    // The games whose variations, comments or markup the library does not keep.
    if (store.ImportCounts.NotKept > 0)
        std::cout << "not-kept " << store.ImportCounts.NotKept << "\n";
    return failed == 0 ? 0 : 1;
}

// What lib list shows, as the window's list would: the filter's bytes, the search's words, the
// column to sort by (a field name) and its direction.
struct TListView {
    std::string Filter;
    bool Filtered = false;
    // The texts as the table stores them (GB18030) instead of UTF-8.
    bool Raw = false;
    std::string Search;
    std::string SortField;
    bool Descending = false;
};

bool ParseListView(const ToolArgs& args, TListView& view)
{
    view.Filtered = args.Has("--filter");
    view.Filter = args.Value("--filter");
    view.Search = args.Value("--search");
    view.Raw = args.Has("--raw");
    if (args.Has("--sort")) {
        const std::string value = args.Value("--sort");
        const std::size_t colon = value.find(':');
        view.SortField = value.substr(0, colon);
        if (colon != std::string::npos && value.substr(colon + 1) != "desc" && value.substr(colon + 1) != "asc")
            return false;
        view.Descending = colon != std::string::npos && value.substr(colon + 1) == "desc";
        if (view.SortField.empty())
            return false;
    }
    return true;
}

// The columns lib list prints, by their indexes in the table (-1 for one it lacks), and how a row's
// bytes become its line.
class TListLine {
public:
    TListLine(const TDbfTable& table, bool raw) : FFields(table.Fields()), FRaw(raw)
    {
        for (const char* name : {"START", "COUNT", "GAMENAME", "BPLAYER", "WPLAYER", "RESULT", "DATE", "PLACE"})
            FColumns.push_back(table.FieldIndex(name));
        FMemo = table.FieldIndex("MEMO");
    }

    // Appends the line of row recNo, whose record bytes are row, to out. Each text stays on one
    // line whatever bytes it holds: control bytes escaped, so that no name can print a row or a
    // terminal control of its own.
    void Append(std::int32_t recNo, const std::uint8_t* row, std::string& out) const
    {
        out += std::to_string(recNo);
        for (const int field : FColumns) {
            out += '\t';
            if (field < 0)
                continue;
            const std::string stored =
                Trimmed(std::string(TTableRows::Text(row, FFields[static_cast<std::size_t>(field)])));
            out += EscapedText(FRaw ? stored : Gb18030::ToUtf8(stored));
        }
        // The board last, from the MEMO, which says so for a board other than 19x19.
        const std::string_view memo =
            FMemo >= 0 ? TTableRows::Text(row, FFields[static_cast<std::size_t>(FMemo)]) : std::string_view();
        out += '\t' + std::to_string(TStoredMoves::BoardSize(memo)) + '\n';
    }

private:
    const std::vector<TDbfField>& FFields;
    bool FRaw;
    std::vector<int> FColumns;
    int FMemo = -1;
};

// Whether a row's searched fields match the fuzzy search, as TGameSearch::Filter decides.
class TRowSearch {
public:
    TRowSearch(const TDbfTable& table, const std::string& typed) : FSearch(typed), FFields(table.Fields())
    {
        for (const char* name : TGameSearch::Fields())
            if (const int k = table.FieldIndex(name); k >= 0)
                FSearched.push_back(k);
    }

    bool Matches(const std::uint8_t* row)
    {
        if (FSearch.Empty())
            return true;
        FFolded.clear();
        for (const int k : FSearched) {
            FFolded += SearchFold(TTableRows::Text(row, FFields[static_cast<std::size_t>(k)]));
            FFolded += '\x1f';  // below the space, so that no word runs from one field into the next
        }
        return FSearch.Matches(FFolded);
    }

private:
    TGameSearch FSearch;
    const std::vector<TDbfField>& FFields;
    std::vector<int> FSearched;
    std::string FFolded;
};

// Rows read at a time: a quarter of a megabyte of a library's rows.
constexpr std::int32_t RowsAtATime = 640;
// Output gathered before it is written.
constexpr std::size_t OutputBytes = 64 * 1024;

// Calls shown(recNo, row bytes) for every row the file holds whole that the table shows (live,
// passing the filter) and the search matches, in file order, reading a batch of rows at a time
// and keeping none.
void ForEachListedRow(const TDbfTable& table, TRowSearch& search,
                      const std::function<void(std::int32_t recNo, const std::uint8_t* row)>& shown)
{
    const TTableRows rows(table);
    const auto length = static_cast<std::size_t>(rows.RecordLength());
    std::vector<std::uint8_t> bytes;
    for (std::int32_t first = 1; first <= rows.Count(); first += RowsAtATime) {
        const std::int32_t count = std::min(RowsAtATime, rows.Count() - first + 1);
        if (rows.Read(first, count, bytes) != count)
            throw EReadError("Stream read error: \"" + table.TableName + "\" ends before row "
                             + std::to_string(first + count - 1));
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint8_t* row = bytes.data() + static_cast<std::size_t>(k) * length;
            if (table.Shows(row) && search.Matches(row))
                shown(first + k, row);
        }
    }
}

void WriteOut(std::string& out)
{
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
}

int List(const ToolArgs& args)
{
    TListView view;
    if (args.size() != 2 || !ParseListView(args, view))
        return UsageError(Usage);
    // The table alone, locked as the store locks it: a listing needs nothing of what the store
    // builds for every row when it opens a library.
    const std::string name = TTarvelDbf::TableFileName(args[1]);
    if (!FileExists(name) || TTarvelDbf::ExistingMoveFileName(name).empty())
        throw TTarvelDbf::MissingFileError(name);
    TDbfTable table;
    table.TableName = name;
    table.Open();
    table.Filter = view.Filter;
    table.Filtered = view.Filtered;
    int sortField = -1;
    if (!view.SortField.empty() && (sortField = table.FieldIndex(view.SortField)) < 0)
        throw std::runtime_error("the library has no column \"" + view.SortField + "\"");

    // Rows are read, printed and forgotten; a sorted list keeps the row numbers and sort keys
    // alone, and reads each row again to print it. A table whose header counts rows the file
    // lacks lists the rows it holds, then says so.
    const TListLine line(table, view.Raw);
    TRowSearch search(table, view.Search);
    std::string out;
    if (sortField < 0) {
        ForEachListedRow(table, search, [&](std::int32_t recNo, const std::uint8_t* row) {
            line.Append(recNo, row, out);
            if (out.size() >= OutputBytes)
                WriteOut(out);
        });
    } else {
        std::vector<std::int32_t> rows;
        ForEachListedRow(table, search, [&](std::int32_t recNo, const std::uint8_t*) { rows.push_back(recNo); });
        SortRows(table, rows, sortField, SortKindOf(view.SortField), view.Descending, TChineseCollation::Ranks);
        const TTableRows reader(table);
        std::vector<std::uint8_t> bytes;
        for (const std::int32_t recNo : rows) {
            if (reader.Read(recNo, 1, bytes) != 1)
                throw EReadError("Stream read error: \"" + table.TableName + "\" ends before row "
                                 + std::to_string(recNo));
            line.Append(recNo, bytes.data(), out);
            if (out.size() >= OutputBytes)
                WriteOut(out);
        }
    }
    WriteOut(out);
    std::cout.flush();
    const int missing = SayMissingRows(table, "lib list");
    table.Close();
    return missing == 0 ? 0 : 1;
}

int Export(const ToolArgs& args)
{
    std::int32_t recNo = 0;
    if (args.size() != 4 || !ParseRecNo(args[2], recNo))
        return UsageError(Usage);
    TTarvelDbf store;
    OpenOrThrow(store, args[1]);
    GoToRow(store, recNo);
    TGoInOut record;
    store.ReadGame(record);
    record.SaveSgfFile(args[3]);
    store.CloseLibrary();
    std::cout << "exported row " << recNo << " (" << record.MoveCount << " moves) to " << args[3] << "\n";
    return 0;
}

int Copy(const ToolArgs& args)
{
    if (args.size() != 3)
        return UsageError(Usage);
    TTarvelDbf source;
    OpenOrThrow(source, args[1]);
    TTarvelDbf target;
    const std::string targetName = TTarvelDbf::TableFileName(args[2]);
    if (target.CreateLibrary(targetName) == nullptr) {
        std::cerr << "tarvel-tool lib copy: \"" << targetName << "\" already exists\n";
        return 1;
    }
    TGoInOut record;
    std::size_t copied = 0;
    std::size_t failed = 0;
    TDbfTable& table = source.Table;
    for (table.First(); !table.Eof(); table.Next()) {
        try {
            record.Clear();
            source.ReadGame(record);
            record.LibraryStart = -1;
            record.LibraryFile.clear();
            target.AddGame(record);
            target.FlushWhenDue();
            ++copied;
        } catch (const std::exception& e) {
            ++failed;
            std::cerr << "tarvel-tool lib copy: row " << table.RecNo() << ": " << e.what() << "\n";
        }
    }
    target.CloseLibrary();
    source.CloseLibrary();
    std::cout << "copied " << copied << "\n";
    return failed == 0 ? 0 : 1;
}

int Delete(const ToolArgs& args)
{
    std::int32_t recNo = 0;
    if (args.size() != 3 || !ParseRecNo(args[2], recNo))
        return UsageError(Usage);
    TTarvelDbf store;
    OpenOrThrow(store, args[1]);
    GoToRow(store, recNo);
    store.DeleteGame();
    store.CloseLibrary();
    std::cout << "deleted row " << recNo << "\n";
    return 0;
}

}  // namespace

int SayMissingRows(const TDbfTable& table, const char* command)
{
    const std::int32_t missing = table.RecordCount() - table.HeldRecordCount();
    if (missing > 0)
        std::cerr << "tarvel-tool " << command << ": \"" << table.TableName << "\": the header counts "
                  << table.RecordCount() << " rows but the file holds " << table.HeldRecordCount() << "; " << missing
                  << (missing == 1 ? " row is" : " rows are") << " missing\n";
    return missing;
}

int RunLib(const ToolArgs& args)
{
    if (args.empty())
        return UsageError(Usage);
    const std::string& what = args[0];
    if (what == "create")
        return Create(args);
    if (what == "import")
        return Import(args);
    if (what == "list")
        return List(args);
    if (what == "export")
        return Export(args);
    if (what == "copy")
        return Copy(args);
    if (what == "delete")
        return Delete(args);
    if (what == "search")
        return RunLibSearch(args);
    return UsageError(Usage);
}
