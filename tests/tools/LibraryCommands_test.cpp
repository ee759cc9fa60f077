// tarvel-tool lib, run as the built program over real files.
#include "ChineseCollationCases.h"
#include "LibraryTestSupport.h"
#include "library/LibraryStore.h"
#include "library/PositionSearch.h"
#include "record/Gb18030.h"
#include "rules/GoManager.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// What one run of the tool left behind. Status starts at -1, a value the tool's own codes (0, 1
// and 2 in these tests) never take, so a run that did not end normally fails every comparison with
// them.
struct ToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs tarvel-tool with the words (each quoted for the shell).
ToolRun Tool(const TempFolder& folder, const std::vector<std::string>& words)
{
    // Every run in a folder uses this one file. The shell empties it when it opens it for "2>", so
    // Err holds the text of the latest run only.
    const std::string errFile = folder / "stderr.txt";
    // Single quotes keep spaces and shell characters in a word literal. The words must therefore
    // hold no single quote themselves, which would end the quoting early.
    std::string command = "'" + std::string(TARVEL_TOOL) + "'";
    for (const std::string& w : words)
        command += " '" + w + "'";
    // popen hands back standard output alone; sending standard error to a file keeps the two
    // streams apart, so that tests can compare Out exactly.
    command += " 2>'" + errFile + "'";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    // Reads to the end of output before pclose waits for the process. Waiting first could hang,
    // because a tool with much to print blocks once the pipe is full.
    while (pipe != nullptr && (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        run.Out.append(chunk.data(), n);
    // pclose gives a wait status, not an exit code, so the next line unpacks it. The -1 for a
    // failed popen does not count as a normal exit and becomes Status -1.
    const int raw = pipe != nullptr ? ::pclose(pipe) : -1;
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only after pclose: by then the process has ended and its error text is complete.
    const auto err = FileBytes(errFile);
    run.Err.assign(err.begin(), err.end());
    return run;
}

// googletest builds a new fixture for each test, so each has its own folder and no library carries
// over from one test to the next. Folder must stay declared before Lib, whose initial value is
// made from it.
class LibraryCommands : public ::testing::Test {
protected:
    TempFolder Folder;
    // Only a path: the file comes into being when a test runs "lib create" or calls CreateLibrary.
    std::string Lib = Folder / "games.dbf";

    // Writes a game file of the given number of moves, with info as further SGF properties, and
    // returns its path for the command line.
    std::string Sgf(const std::string& name, int moves, const std::string& info)
    {
        const std::string path = Folder / name;
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the tool opens the file.
        std::ofstream(path) << SgfOfMoves(moves, info);
        return path;
    }
};

}  // namespace

// Also pins the exit codes the other tests build on: 0 for success, 1 for a command that was
// understood but could not be done, 2 for a command line that makes no sense.
TEST_F(LibraryCommands, CreateRefusesAnExistingLibraryUnlessForced)
{
    EXPECT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    // The exact size of a table without rows, so that a change to the header or its fields is
    // noticed here.
    EXPECT_EQ(673u, FileBytes(Lib).size());
    EXPECT_TRUE(std::filesystem::exists(Folder / "games.Dat"));
    const ToolRun again = Tool(Folder, {"lib", "create", Lib});
    EXPECT_EQ(1, again.Status);
    EXPECT_THAT(again.Err, HasSubstr("already exists"));
    EXPECT_EQ(0, Tool(Folder, {"lib", "create", Lib, "--force"}).Status);
    // No library name, then an unknown command: both are errors of usage, hence 2 and not the 1 of
    // the refused create above.
    EXPECT_EQ(2, Tool(Folder, {"lib", "create"}).Status);
    EXPECT_EQ(2, Tool(Folder, {"lib", "frobnicate", Lib}).Status);
}

// A library is named as in the library window: ".dbf" is added unless the name ends so in
// some case, and every command takes the name the same way.
TEST_F(LibraryCommands, LibraryNamesGetTheTableExtension)
{
    // Typed is the name given, Table and Moves the two files expected from it. The move file swaps
    // the last extension of the table for ".Dat": "notes.txt" becomes "notes.txt.dbf", and that
    // gives "notes.txt.Dat".
    const struct {
        const char* Typed;
        const char* Table;
        const char* Moves;
    } cases[] = {
        {"games", "games.dbf", "games.Dat"},
        {"Old.DBF", "Old.DBF", "Old.Dat"},
        {"mixed.Dbf", "mixed.Dbf", "mixed.Dat"},
        {"notes.txt", "notes.txt.dbf", "notes.txt.Dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const ToolRun created = Tool(Folder, {"lib", "create", Folder / c.Typed});
        ASSERT_EQ(0, created.Status) << created.Err;
        EXPECT_EQ("created " + (Folder / c.Table) + "\n", created.Out);
        EXPECT_TRUE(std::filesystem::exists(Folder / c.Table));
        EXPECT_TRUE(std::filesystem::exists(Folder / c.Moves));
    }
    // Had the ending been compared with regard to case, "Old.DBF" would have got a second
    // extension.
    EXPECT_FALSE(std::filesystem::exists(Folder / "Old.DBF.dbf"));

    // The library of the first case again, named without its extension for each command below.
    const std::string games = Folder / "games";
    EXPECT_EQ(0, Tool(Folder, {"lib", "import", games, Sgf("a.sgf", 3, "GN[A]")}).Status);
    // The tabs on both sides make this match a whole column holding just "A", not a letter inside
    // some other text.
    EXPECT_THAT(Tool(Folder, {"lib", "list", games}).Out, HasSubstr("\tA\t"));
    EXPECT_EQ(0, Tool(Folder, {"lib", "export", games, "1", Folder / "a-out.sgf"}).Status);
    EXPECT_EQ(0, Tool(Folder, {"lib", "copy", games, Folder / "copy"}).Status);
    // Copied to "copy" but listed as "copy.dbf", which shows that the destination name gets the
    // extension too.
    EXPECT_THAT(Tool(Folder, {"lib", "list", Folder / "copy.dbf"}).Out, HasSubstr("\tA\t"));
    EXPECT_EQ(0, Tool(Folder, {"lib", "delete", games, "1"}).Status);
    // An empty list prints nothing at all, not even a heading.
    EXPECT_EQ("", Tool(Folder, {"lib", "list", games}).Out);
}

// Follows one library through its whole life; each part works on the rows the part before it left,
// so the order of the blocks matters.
TEST_F(LibraryCommands, ImportListExportCopyDelete)
{
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    std::vector<std::string> words = {"lib", "import", Lib};
    // Game i has 10 + i moves and its number in its names, so a row can be told by several
    // columns: Game-3 is row 4 with 13 moves.
    for (int i = 0; i < 8; ++i)
        words.push_back(
            Sgf("g" + std::to_string(i) + ".sgf", 10 + i,
                "GN[Game-" + std::to_string(i) + "]PB[B" + std::to_string(i) + "]PW[W]RE[W+3.5]DT[2024]PC[Here]"));
    // Three words come before the files, so index 5 lies behind g0 and g1. The missing file is the
    // third of nine, and the count of 8 shows that the files after a failure are still imported.
    words.insert(words.begin() + 5, Folder / "missing.sgf");
    const ToolRun import = Tool(Folder, words);
    EXPECT_EQ(1, import.Status);  // one file failed; the rest were imported
    EXPECT_EQ("imported 8\n", import.Out);
    EXPECT_THAT(import.Err, HasSubstr(Folder / "missing.sgf"));
    EXPECT_THAT(import.Err, HasSubstr("imported 8 of 9 files"));

    const ToolRun list = Tool(Folder, {"lib", "list", Lib});
    ASSERT_EQ(0, list.Status) << list.Err;
    // The columns are row number, START, COUNT, GAMENAME, BPLAYER, WPLAYER, result, date, place
    // and board size. The result is stored as Chinese text, made from the W+3.5 of the file.
    EXPECT_THAT(list.Out, ::testing::StartsWith("1\t1\t10\tGame-0\tB0\tW\t白胜3.5目\t2024\tHere\t19\n")) << "UTF-8";
    EXPECT_EQ(8, std::count(list.Out.begin(), list.Out.end(), '\n'));

    const ToolRun filtered = Tool(Folder, {"lib", "list", Lib, "--filter", "Game-3"});
    // A filtered row keeps its number in the table, 4 here, so the number can be handed on to
    // export and delete.
    EXPECT_EQ("4\t4\t13\tGame-3\tB3\tW\t白胜3.5目\t2024\tHere\t19\n", filtered.Out);
    const ToolRun raw = Tool(Folder, {"lib", "list", Lib, "--filter", "Game-3", "--raw"});
    // The literal is broken before 3.5 because a hex escape takes in every hex digit that follows:
    // "\xA43" would be read as one character.
    EXPECT_EQ(
        "4\t4\t13\tGame-3\tB3\tW\t\xB0\xD7\xCA\xA4"
        "3.5\xC4\xBF\t2024\tHere\t19\n",
        raw.Out)
        << "the stored bytes";

    const std::string out = Folder / "out.sgf";
    const ToolRun exported = Tool(Folder, {"lib", "export", Lib, "4", out});
    ASSERT_EQ(0, exported.Status) << exported.Err;
    const auto text = FileBytes(out);
    const std::string sgf(text.begin(), text.end());
    EXPECT_THAT(sgf, HasSubstr("GN[Game-3]"));
    // Every node starts with a semicolon and the first one is the root, which holds no move, so 14
    // semicolons mean 13 moves. This works because none of the texts contains a semicolon.
    EXPECT_EQ(13, std::count(sgf.begin(), sgf.end(), ';') - 1);

    // Deleting does not move the later rows up: row 4 stays in place as a deleted row, and a
    // second delete names it as such instead of hitting Game-4.
    EXPECT_EQ(0, Tool(Folder, {"lib", "delete", Lib, "4"}).Status);
    const ToolRun deletedAgain = Tool(Folder, {"lib", "delete", Lib, "4"});
    EXPECT_EQ(1, deletedAgain.Status);
    EXPECT_THAT(deletedAgain.Err, HasSubstr("row 4 is deleted"));
    // A deleted row and a row past the end are failures of the command (1); "x" is no number at
    // all and is an error of usage (2).
    EXPECT_EQ(1, Tool(Folder, {"lib", "export", Lib, "4", out}).Status);
    EXPECT_EQ(1, Tool(Folder, {"lib", "export", Lib, "99", out}).Status);
    EXPECT_EQ(2, Tool(Folder, {"lib", "export", Lib, "x", out}).Status);

    const std::string copy = Folder / "copy.dbf";
    const ToolRun copied = Tool(Folder, {"lib", "copy", Lib, copy});
    ASSERT_EQ(0, copied.Status) << copied.Err;
    // Eight games were imported and one deleted, so 7 are copied.
    EXPECT_EQ("copied 7\n", copied.Out);
    const ToolRun copyList = Tool(Folder, {"lib", "list", copy});
    EXPECT_EQ(7, std::count(copyList.Out.begin(), copyList.Out.end(), '\n'));
    EXPECT_THAT(copyList.Out, HasSubstr("4\t4\t14\tGame-4"));  // renumbered without the deleted row
    // Seven games at 700 bytes make 4900: the copy's move file has no room left over for the
    // deleted game.
    EXPECT_EQ(7u * 700, FileBytes(Folder / "copy.Dat").size());
    EXPECT_EQ(1, Tool(Folder, {"lib", "copy", Lib, copy}).Status);  // DST must be new
}

TEST_F(LibraryCommands, MissingOrLockedLibraryIsReported)
{
    const ToolRun missing = Tool(Folder, {"lib", "list", Folder / "none.dbf"});
    EXPECT_EQ(1, missing.Status);
    EXPECT_THAT(missing.Err, HasSubstr("none.dbf\": the file does not exist"));

    // Open in this process: the tool is refused and changes nothing.
    TTarvelDbf store;
    // The library stays open as long as store lives, to the end of the test; that is what makes
    // the import below find it locked.
    ASSERT_NE(nullptr, store.CreateLibrary(Lib));
    // Copies the table without its move file, to get a library with only one of its two files. The
    // message must name the file that is missing, not the table.
    std::filesystem::copy_file(Lib, Folder / "nomoves.dbf");
    const ToolRun noMoves = Tool(Folder, {"lib", "list", Folder / "nomoves.dbf"});
    EXPECT_EQ(1, noMoves.Status);
    EXPECT_THAT(noMoves.Err, HasSubstr("move file \"" + Folder / "nomoves.Dat" + "\" does not exist"));
    // Taken before the refused import, so that the comparison after it can show that not one byte
    // of the table changed.
    const auto before = FileBytes(Lib);
    const ToolRun locked = Tool(Folder, {"lib", "import", Lib, Sgf("a.sgf", 3, "GN[A]")});
    EXPECT_EQ(1, locked.Status);
    EXPECT_THAT(locked.Err, HasSubstr("Cannot open file \"" + Lib + "\""));
    EXPECT_EQ(before, FileBytes(Lib));
    // The move file was created empty and must still be so; the refusal comes before anything is
    // written to either file.
    EXPECT_EQ(0u, FileBytes(Folder / "games.Dat").size());
}

TEST_F(LibraryCommands, ListSearchesAndSortsAsTheWindowDoes)
{
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    std::vector<std::string> words = {"lib", "import", Lib};
    // players[i] and dates[i] belong to row i + 1, since the files are imported in the order of
    // the command line. The names mix Chinese, Latin and full-width letters, the dates whole,
    // partial, unreadable and empty ones.
    const char* const players[] = {"张三", "李四", "王五", "Anderson", "bob", "阿", "ＫＡＴＯ", "赵"};
    const char* const dates[] = {"2001", "2002-01-02", "", "2000-5", "unknown", "2000-01-06", "2002", "1999/12/31"};
    for (int i = 0; i < 8; ++i) {
        const std::string path = Folder / ("g" + std::to_string(i) + ".sgf");
        // The source text is UTF-8, so it is converted and the game files hold GB18030 bytes.
        std::ofstream(path) << Gb18030::FromUtf8(std::string("(;PB[") + players[i] + "]PW[W]DT[" + dates[i]
                                                 + "];B[aa])");
        words.push_back(path);
    }
    ASSERT_EQ(0, Tool(Folder, words).Status);
    // Runs "lib list" with the options and returns the row numbers in printed order, each followed
    // by a space. The options come by value, so the fixed words can be put in front of them.
    auto rows = [&](std::vector<std::string> options) {
        options.insert(options.begin(), {"lib", "list", Lib});
        const ToolRun run = Tool(Folder, options);
        EXPECT_EQ(0, run.Status) << run.Err;
        std::string numbers;
        // at stands on the first character of a line, and the text up to its first tab is the row
        // number. The newline that closes the last row takes at to the end of the output and ends
        // the loop.
        for (std::size_t at = 0; at < run.Out.size(); at = run.Out.find('\n', at) + 1)
            numbers += run.Out.substr(at, run.Out.find('\t', at) - at) + " ";
        return numbers;
    };
    // Pinyin order (a, li, wang, zhang, zhao), then Latin letters without regard to case.
    EXPECT_EQ("6 2 3 1 8 4 5 7 ", rows({"--sort", "BPLAYER"}));
    // The exact reverse of the ascending list; the column name is taken in lower case as well.
    EXPECT_EQ("7 5 4 8 1 3 2 6 ", rows({"--sort", "bplayer:desc"}));
    // Dates as dates, the texts that are none after, the empty one last.
    EXPECT_EQ("8 6 4 1 7 2 5 3 ", rows({"--sort", "DATE"}));
    // Only the real dates turn round. Row 5 ("unknown") and row 3 (empty) stay at the end in both
    // directions, so this is not the ascending list reversed. A year alone counts as earlier than
    // a day in it: 2002 (row 7) comes after 2002-01-02 (row 2) here.
    EXPECT_EQ("2 7 1 4 6 8 5 3 ", rows({"--sort", "DATE:desc"}));
    // Lower-case ASCII finds the full-width capitals of row 7, so a search folds both case and
    // width.
    EXPECT_EQ("7 ", rows({"--search", "kato"}));
    // The search looks at the date column too: rows 2 and 7 hold 2002, and the sort then orders
    // the rows found.
    EXPECT_EQ("2 7 ", rows({"--search", "2002", "--sort", "DATE:desc"}));
    // With both options a row must pass both: the search leaves rows 2 and 7, the filter keeps row
    // 2. The filter text is given in GB18030 bytes.
    EXPECT_EQ("2 ", rows({"--search", "2002", "--filter", Gb18030::FromUtf8("李")}));
    // A well-formed name that is no column gives 1; a missing value or an unknown direction gives
    // 2.
    EXPECT_EQ(1, Tool(Folder, {"lib", "list", Lib, "--sort", "NOSUCH"}).Status);
    EXPECT_EQ(2, Tool(Folder, {"lib", "list", Lib, "--sort"}).Status);
    EXPECT_EQ(2, Tool(Folder, {"lib", "list", Lib, "--sort", "DATE:up"}).Status);
}

TEST_F(LibraryCommands, ListSortsTheSharedCollationCasesAsTheWindowDoes)
{
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    std::vector<std::string> words = {"lib", "import", Lib};
    // The names come shuffled, so a list left in import order would not pass as sorted.
    const std::vector<std::string> players = ChineseCollationTextsShuffled();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string path = Folder / ("g" + std::to_string(i) + ".sgf");
        // All the games have the same single move; the index in White's name keeps them different
        // from each other.
        std::ofstream(path) << Gb18030::FromUtf8("(;PB[" + players[i] + "]PW[W" + std::to_string(i) + "];B[aa])");
        words.push_back(path);
    }
    ASSERT_EQ(0, Tool(Folder, words).Status);
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        const ToolRun run = Tool(Folder, {"lib", "list", Lib, "--sort", descending ? "BPLAYER:desc" : "BPLAYER"});
        ASSERT_EQ(0, run.Status) << run.Err;
        // The collation group of each listed name, in printed order. Comparing groups instead of
        // names leaves the order inside one group open.
        std::vector<int> groups;
        for (std::size_t at = 0; at < run.Out.size(); at = run.Out.find('\n', at) + 1) {
            // The row number, START, COUNT, GAMENAME, then BPLAYER.
            std::size_t field = at;
            // Each step goes just past the next tab, so after four of them field stands at the
            // start of the fifth column.
            for (int k = 0; k < 4; ++k)
                field = run.Out.find('\t', field) + 1;
            const std::string player = run.Out.substr(field, run.Out.find('\t', field) - field);
            groups.push_back(ChineseCollationGroupOf(player));
            // A negative group means a name that is not among the cases, for instance one damaged
            // on its way through the table.
            EXPECT_GE(groups.back(), 0) << player;
        }
        // Needed before the order is checked: a list that lost rows could still be sorted.
        ASSERT_EQ(players.size(), groups.size());
        if (descending)
            std::reverse(groups.begin(), groups.end());
        EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
    }
}

// A name holding a newline, tabs and terminal controls (a foreign or damaged table) prints as one
// row of escaped text, not as a second, forged row.
TEST_F(LibraryCommands, ListEscapesControlBytesSoThatNoTextForgesARow)
{
    {
        // The game is put in through the library's own classes, so the control bytes reach the
        // table just as written here. The block ends before the tool runs.
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(Lib));
        TGoInOut game;
        // Printed as it is, this name would end its row and start another that reads 9, 9, 9 in
        // the first columns.
        game.PlayerBlack = "A\n9\t9\t9";
        // An escape sequence that sets a terminal's title, followed by a backslash to show how the
        // escape sign itself is printed.
        game.PlayerWhite = "w\x1b]0;t\x07\\";
        game.AddMove(3, 3);
        store.AddGame(game);
        store.CloseLibrary();
    }
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "UTF-8");
        std::vector<std::string> words = {"lib", "list", Lib};
        if (raw)
            words.push_back("--raw");
        const ToolRun run = Tool(Folder, words);
        EXPECT_EQ(0, run.Status) << run.Err;
        // A backslash is doubled, so that a printed "\n" can only stand for a newline byte and not
        // for two typed characters. --raw leaves out the conversion to UTF-8, not the escaping, so
        // both runs print the same line.
        EXPECT_EQ("1\t1\t1\t\tA\\n9\\t9\\t9\tw\\x1B]0;t\\x07\\\\\t\t\t\t19\n", run.Out);
    }
}

// A listing reads its rows some hundreds at a time and forgets them: rows deleted, filtered out or
// searched away at the edges of those reads, and a sorted list that reads its rows again in its own
// order, list the same rows and lines as one row at a time would.
TEST_F(LibraryCommands, ListingALibraryOfManyRowsListsEachShownRowOnce)
{
    constexpr int Rows = 2000;
    // The first and the last rows and the neighbours of 640 and 1280 (2 x 640). Eight of 2000 go,
    // so 1992 remain.
    const std::set<int> deleted = {1, 639, 640, 641, 1280, 1281, 1999, 2000};
    {
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(Lib));
        TGoInOut game;
        for (int i = 1; i <= Rows; ++i) {
            // One object serves all the games; without clearing it each game would also carry the
            // moves of those before it.
            game.Clear();
            game.GameName = "G" + std::to_string(i);
            game.PlayerBlack = i % 3 == 0 ? "Three" : "Other";
            // Runs from 2999 for row 1 down to 1000 for row 2000: always four digits, no two
            // alike, and in the opposite order to the rows.
            game.Date = std::to_string(3000 - i);
            game.AddMove(3, 3);
            store.AddGame(game);
        }
        // DeleteGame acts on the current row, so each row is selected first. The numbers in the
        // set stay right throughout because a deletion does not renumber the others.
        for (const int recNo : deleted) {
            store.Table.SetRecNo(recNo);
            store.DeleteGame();
        }
        store.CloseLibrary();
    }
    auto numbers = [&](std::vector<std::string> options) {
        options.insert(options.begin(), {"lib", "list", Lib});
        const ToolRun run = Tool(Folder, options);
        EXPECT_EQ(0, run.Status) << run.Err;
        std::vector<int> listed;
        std::istringstream lines(run.Out);
        for (std::string line; std::getline(lines, line);) {
            // The row number, START, COUNT, then GAMENAME.
            std::istringstream fields(line);
            std::string recNo, start, count, name;
            std::getline(fields, recNo, '\t');
            std::getline(fields, start, '\t');
            std::getline(fields, count, '\t');
            std::getline(fields, name, '\t');
            listed.push_back(std::stoi(recNo));
            // The name was made from the row number, so a row printed with the fields of another
            // one is caught even when the numbers are right.
            EXPECT_EQ("G" + recNo, name) << "each row prints its own game";
        }
        return listed;
    };
    // The expected lists, worked out without the tool. Of the deleted rows 639 and 1281 are
    // multiples of three, so they are absent from threes as well.
    std::vector<int> all, threes;
    for (int i = 1; i <= Rows; ++i) {
        if (deleted.count(i) > 0)
            continue;
        all.push_back(i);
        if (i % 3 == 0)
            threes.push_back(i);
    }
    EXPECT_EQ(all, numbers({}));
    EXPECT_EQ(threes, numbers({"--filter", "Three"}));
    // Same rows as the filter above, but found with the word in lower case.
    EXPECT_EQ(threes, numbers({"--search", "three"}));
    // The dates fall as the rows rise: sorted by date, the list runs backwards.
    EXPECT_EQ(std::vector<int>(all.rbegin(), all.rend()), numbers({"--sort", "DATE"}));
    EXPECT_EQ(std::vector<int>(threes.rbegin(), threes.rend()), numbers({"--search", "three", "--sort", "DATE"}));
}

// A table whose header counts more rows than the file holds (cut, or counted wrong) lists the rows
// that are there, says how many are missing and exits 1; lib search searches the rows there are.
TEST_F(LibraryCommands, ATableShortOfItsRowsListsWhatItHoldsAndSaysWhatIsMissing)
{
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    std::vector<std::string> words = {"lib", "import", Lib};
    for (int i = 0; i < 3; ++i)
        words.push_back(Sgf("g" + std::to_string(i) + ".sgf", 5 + i, "PB[B" + std::to_string(i) + "]"));
    ASSERT_EQ(0, Tool(Folder, words).Status);
    const std::string pattern = Sgf("pattern.sgf", 1, "");
    // HeaderCount is the number of rows the damaged header claims; Rows and Missing are what the
    // tool must then list and report.
    struct Case {
        const char* Name;
        int HeaderCount;
        std::size_t CutBytes;  // from the end of the file
        const char* Rows;
        const char* Missing;
    } cases[] = {
        {"the header counts two rows more", 5, 0, "1 2 3 ", "counts 5 rows but the file holds 3; 2 rows are missing"},
        {"the last row cut in the middle", 3, 100, "1 2 ", "counts 3 rows but the file holds 2; 1 row is missing"},
    };
    // Read once before any damage, so that each case starts from the whole table and not from the
    // one the case before it spoiled.
    const std::vector<std::uint8_t> whole = FileBytes(Lib);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint8_t> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(c.CutBytes));
        // In a DBF header the row count is a little-endian number starting at byte 4. With counts
        // this small, setting its lowest byte sets the whole count.
        bytes[4] = static_cast<std::uint8_t>(c.HeaderCount);
        WriteBytes(Lib, bytes);
        const ToolRun list = Tool(Folder, {"lib", "list", Lib});
        // The exit code reports the damage although the rows that are there have been printed.
        EXPECT_EQ(1, list.Status);
        std::string rows;
        for (std::size_t at = 0; at < list.Out.size(); at = list.Out.find('\n', at) + 1)
            rows += list.Out.substr(at, list.Out.find('\t', at) - at) + " ";
        EXPECT_EQ(c.Rows, rows);
        EXPECT_THAT(list.Err, HasSubstr(c.Missing));
        const ToolRun search = Tool(Folder, {"lib", "search", Lib, pattern});
        EXPECT_EQ(1, search.Status) << search.Err;
        // The search still gives its result on standard output; the missing rows are told on
        // standard error.
        EXPECT_THAT(search.Out, HasSubstr("games "));
        EXPECT_THAT(search.Err, HasSubstr(c.Missing));
    }
}

TEST_F(LibraryCommands, SearchPrintsTheMatchingRowsAndTheContinuationsAndAgreesWithTheLibrarySearch)
{
    std::vector<std::string> words = {"lib", "import", Lib};
    const std::string fixtures = std::string(TARVEL_FIXTURES) + "/search/";
    // Files of two formats in one import. The first becomes row 1, which the search results below
    // refer to.
    const char* const files[] = {"M-70-3.sgf", "Hon-41-1.mgt", "Hon-51-5.sgf", "T-20-1.mgt"};
    for (const char* f : files)
        words.push_back(fixtures + f);
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    ASSERT_EQ(0, Tool(Folder, words).Status);

    // The whole board after move 40 of the first game is that game's alone.
    ToolRun run = Tool(Folder, {"lib", "search", Lib, fixtures + "M-70-3.sgf", "--move", "40"});
    ASSERT_EQ(0, run.Status) << run.Err;
    // One match line, the number of games, then the heading of the table of continuations. The
    // rows of that table are left unchecked.
    EXPECT_THAT(run.Out,
                ::testing::StartsWith("row 1 move 40 identity\ngames 1\nlabel\tpoint\tcount\tblack-wins\tfirst-row\n"));
    EXPECT_THAT(run.Err, HasSubstr("searched 4 games"));

    // An opening corner: the tool prints what the library search finds, in the same order.
    run = Tool(Folder,
               {"lib", "search", Lib, fixtures + "M-70-3.sgf", "--move", "3", "--region", "tr", "--swap-colours"});
    ASSERT_EQ(0, run.Status) << run.Err;
    // From here the same search is done in this process, to get the expected text from the library
    // code instead of from fixed numbers.
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.OpenLibrary(Lib));
    TPositionSearch search;
    search.ReadCatalogue(store);
    TGoInOut game;
    game.LoadSgfFile(fixtures + "M-70-3.sgf");
    TGoManager manager;
    // Replays the game up to move 3, which gives the position that "--move 3" stands for on the
    // command line.
    manager.Rebuild(game, 3);
    TPositionPattern pattern;
    pattern.Board = manager.Board;
    pattern.Region = TPatternRegion::TopRight();
    pattern.SwapColours = true;
    std::string expected;
    const std::vector<TPositionMatch> matches = search.Run(pattern);
    // With no matches the expected text would be just "games 0", and the comparison below would
    // say little about the match lines.
    ASSERT_FALSE(matches.empty());
    for (const TPositionMatch& m : matches)
        expected += "row " + std::to_string(m.RecNo) + " move " + std::to_string(m.Move) + " "
                    + TBoardSymmetry::Name(m.Symmetry) + (m.Swapped ? " swapped" : "") + "\n";
    // The count of matches serves as the count of games, since the search gives at most one match
    // for a game.
    expected += "games " + std::to_string(matches.size()) + "\n";
    EXPECT_THAT(run.Out, ::testing::StartsWith(expected));

    // Three numbers do not make a region and "x" is no move number: errors of usage, found in the
    // words themselves.
    EXPECT_EQ(2, Tool(Folder, {"lib", "search", Lib, fixtures + "M-70-3.sgf", "--region", "1,2,3"}).Status);
    EXPECT_EQ(2, Tool(Folder, {"lib", "search", Lib, fixtures + "M-70-3.sgf", "--move", "x"}).Status);
    EXPECT_EQ(1, Tool(Folder, {"lib", "search", Lib, Folder / "missing.sgf"}).Status);
    EXPECT_EQ(1, Tool(Folder, {"lib", "search", Lib, fixtures + "M-70-3.sgf", "--move", "9999"}).Status);
}

// A library of several boards: the 9x9 and 13x13 games are kept with their boards, and a 19x19
// position is compared with the 19x19 games only, though the smaller games' stones lie on the same
// points of the arrays; a smaller board's position is refused in words.
TEST_F(LibraryCommands, SearchComparesOnlyGamesOfThePatternsBoard)
{
    // The same two moves on three board sizes, so that only the size can tell the games apart.
    const struct {
        const char* Name;
        const char* Text;
    } games[] = {
        {"nine.sgf", "(;SZ[9];B[cc];W[ee])"}, {"big.sgf", "(;B[cc];W[ee])"}, {"thirteen.sgf", "(;SZ[13];B[cc];W[ee])"}};
    std::vector<std::string> words = {"lib", "import", Lib};
    for (const auto& g : games) {
        std::ofstream(Folder / g.Name) << g.Text;
        words.push_back(Folder / g.Name);
    }
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    ASSERT_EQ(0, Tool(Folder, words).Status);
    const ToolRun list = Tool(Folder, {"lib", "list", Lib});
    // The board size is the last column. The tab right before the 9 keeps a row of a 19x19 game
    // from matching.
    EXPECT_THAT(list.Out, HasSubstr("\t9\n"));
    EXPECT_THAT(list.Out, HasSubstr("\t13\n"));
    const ToolRun run = Tool(Folder, {"lib", "search", Lib, Folder / "big.sgf"});
    ASSERT_EQ(0, run.Status) << run.Err;
    // Row 2 is the second file, big.sgf. Without --move the position searched has both stones of
    // the game, so it is met at move 2.
    EXPECT_THAT(run.Out, ::testing::StartsWith("row 2 move 2 identity\ngames 1\n"));
    const ToolRun small = Tool(Folder, {"lib", "search", Lib, Folder / "nine.sgf"});
    EXPECT_EQ(1, small.Status);
    EXPECT_THAT(small.Err, HasSubstr("9x9 game: the position search looks for 19x19 positions only"));
}

TEST_F(LibraryCommands, ImportingTheSameFilesTwiceImportsNothingTheSecondTime)
{
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    // The two games name the same players but differ in length, and the first import takes both:
    // equal names do not make a duplicate.
    const std::string a = Sgf("a.sgf", 20, "PB[A]PW[B]");
    const std::string b = Sgf("b.sgf", 21, "PB[A]PW[B]");
    EXPECT_EQ("imported 2\n", Tool(Folder, {"lib", "import", Lib, a, b}).Out);
    EXPECT_EQ("imported 0\nduplicates 2\n", Tool(Folder, {"lib", "import", Lib, a, b}).Out);
    // A mixed import: the known game is counted as a duplicate, the new one of 22 moves still goes
    // in.
    EXPECT_EQ("imported 1\nduplicates 1\n", Tool(Folder, {"lib", "import", Lib, a, Sgf("c.sgf", 22, "")}).Out);
    // The option takes games the library already has, and no duplicates line is printed.
    EXPECT_EQ("imported 2\n", Tool(Folder, {"lib", "import", Lib, "--keep-duplicates", a, b}).Out);
    // The option does not count as a file, so this import has nothing to read and is an error of
    // usage.
    EXPECT_EQ(2, Tool(Folder, {"lib", "import", Lib, "--keep-duplicates"}).Status);
}

TEST_F(LibraryCommands, ImportSaysHowManyGamesHadWhatTheLibraryDoesNotKeep)
{
    ASSERT_EQ(0, Tool(Folder, {"lib", "create", Lib}).Status);
    const std::string file = Folder / "commented.sgf";
    // Four games in one file: one with a comment, one with variations, one with a mark and one
    // plain. The first three make "not-kept 3"; all four are imported all the same.
    std::ofstream(file) << "(;PB[a];B[aa]C[good];W[bb])(;PB[b];B[bb](;W[cc])(;W[dd]))(;PB[c];B[cc]TR[dd])"
                           "(;PB[d];B[dd];W[ee])";
    EXPECT_EQ("imported 4\nnot-kept 3\n", Tool(Folder, {"lib", "import", Lib, file}).Out);
}
