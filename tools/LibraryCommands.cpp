#include "library/ChineseCollation.h"
#include "library/FieldText.h"
#include "library/GameSearch.h"
#include "library/LibraryStore.h"
#include "library/RowOrder.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "tools/Commands.h"
#include "tools/EscapedText.h"

#include <algorithm>
#include <cstdint>
#include <exception>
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
    for (const std::string& file : files) {
        try {
            store.ImportFile(file);
            store.FlushWhenDue();
        } catch (const std::exception& e) {
            ++failed;
            std::cerr << "tarvel-tool lib import: " << file << ": " << e.what() << "\n";
        }
        ++done;
        if (total > ProgressAbove && (done % 100 == 0 || done == total))
            std::cerr << "imported " << store.ImportCounts.Imported << " of " << done << " files (" << total
                      << " in all)\n";
    }
    store.CloseLibrary();  // on the disk before it is reported
    std::cout << "imported " << store.ImportCounts.Imported << "\n";
    if (store.ImportCounts.Duplicates > 0)
        std::cout << "duplicates " << store.ImportCounts.Duplicates << "\n";
    if (store.ImportCounts.OtherBoards > 0)
        std::cout << "other-boards " << store.ImportCounts.OtherBoards << "\n";
    if (store.ImportCounts.TextsLost > 0)
        std::cout << "texts-lost " << store.ImportCounts.TextsLost << "\n";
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

int List(const ToolArgs& args)
{
    TListView view;
    if (args.size() != 2 || !ParseListView(args, view))
        return UsageError(Usage);
    TTarvelDbf store;
    OpenOrThrow(store, args[1]);
    TDbfTable& table = store.Table;
    table.Filter = view.Filter;
    table.Filtered = view.Filtered;
    // A table whose header counts rows the file lacks lists the rows it holds, then says so.
    std::vector<std::int32_t> rows = TGameSearch(view.Search).Filter(table, table.HeldVisibleRecNos());
    if (!view.SortField.empty()) {
        const int field = table.FieldIndex(view.SortField);
        if (field < 0)
            throw std::runtime_error("the library has no column \"" + view.SortField + "\"");
        SortRows(table, rows, field, SortKindOf(view.SortField), view.Descending, TChineseCollation::Ranks);
    }
    const int start = table.FieldIndex("START");
    const int count = table.FieldIndex("COUNT");
    std::vector<int> texts;
    for (const char* name : {"GAMENAME", "BPLAYER", "WPLAYER", "RESULT", "DATE", "PLACE"})
        texts.push_back(table.FieldIndex(name));
    // Each text on one line, whatever bytes it holds: control bytes escaped, so that no name can
    // print a row or a terminal control of its own.
    auto text = [&](std::int32_t recNo, int field) {
        if (field < 0)
            return std::string();
        const std::string stored = Trimmed(table.PeekFieldText(recNo, field));
        return EscapedText(view.Raw ? stored : Gb18030::ToUtf8(stored));
    };
    auto lineOf = [&](std::int32_t recNo) {
        std::string line = std::to_string(recNo) + "\t" + text(recNo, start) + "\t" + text(recNo, count);
        for (const int field : texts)
            line += "\t" + text(recNo, field);
        return line + "\n";
    };
    // The rows are read in file order, which the table reads ahead, and printed in the list's order.
    std::vector<std::size_t> byFile(rows.size());
    for (std::size_t k = 0; k < byFile.size(); ++k)
        byFile[k] = k;
    std::sort(byFile.begin(), byFile.end(), [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    std::vector<std::string> lines(rows.size());
    for (const std::size_t k : byFile)
        lines[k] = lineOf(rows[k]);
    for (const std::string& line : lines)
        std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
    const int missing = SayMissingRows(table, "lib list");
    store.CloseLibrary();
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
