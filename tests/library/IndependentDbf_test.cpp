// Round trips through an independent dBase III implementation (Debian's python3-dbf), run as a
// separate process over real files.
#include "LibraryTestSupport.h"
#include "library/LibraryStore.h"

#include <array>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

using ::testing::ElementsAre;

namespace {

const std::string Python = TARVEL_DEBIAN_PYTHON;
const std::string Script = TARVEL_DBF_SCRIPT;

// Runs the script with the arguments (quoted for the shell) and returns its output; status gets
// the exit code.
std::string RunScript(const std::vector<std::string>& args, int& status)
{
    std::string command = "'" + Python + "' '" + Script + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> chunk{};
    while (pipe != nullptr && std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
        output += chunk.data();
    const int raw = pipe != nullptr ? ::pclose(pipe) : -1;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

void SkipWithoutTool()
{
    int status = 0;
    const std::string out = RunScript({"probe"}, status);
    if (out.find("No module named") != std::string::npos || out.find("not found") != std::string::npos || status == 127)
        GTEST_SKIP() << "the independent dBase tool is not installed: " << out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(IndependentDbf, ReadsALibraryTheEngineWrote)
{
    SkipWithoutTool();
    TempFolder folder;
    const std::string name = folder / "lib.dbf";
    {
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(name));
        TGoInOut record;
        record.GameName = "Cup";
        record.PlayerBlack = "\xD5\xC5\xC8\xFD";  // 张三
        record.PlayerWhite = "Li";
        record.Result = "B+R";
        record.ParseResult(record.Result);
        record.AddMove(3, 15);
        store.AddGame(record);
        record.LibraryStart = -1;
        record.GameName = "Second";
        store.AddGame(record);
        store.Table.SetRecNo(1);
        store.Table.Delete();
        // Read while the library is still open: the header already counts both rows.
        int status = 0;
        const auto lines = Lines(RunScript({"read", name}, status));
        ASSERT_EQ(0, status);
        ASSERT_EQ(2u, lines.size());
    }
    int status = 0;
    const auto lines = Lines(RunScript({"read", name}, status));
    ASSERT_EQ(0, status) << lines.front();
    // deleted, BPLAYER, WPLAYER, ..., GAMENAME (12th), RESULT, ..., START, COUNT, MEMO
    EXPECT_THAT(
        lines,
        ElementsAre(
            R"([true, "\u5f20\u4e09", "Li", "", "", "", "", "", "", "", "", "", "Cup", "\u9ed1\u4e2d\u76d8\u80dc", "", "", "", "", "1", "1", ""])",
            R"([false, "\u5f20\u4e09", "Li", "", "", "", "", "", "", "", "", "", "Second", "\u9ed1\u4e2d\u76d8\u80dc", "", "", "", "", "2", "1", ""])"));
}

TEST(IndependentDbf, EngineReadsTablesTheToolWrote)
{
    SkipWithoutTool();
    TempFolder folder;
    // A new table of C, N, L and D fields with a deleted row.
    const std::string foreign = folder / "foreign.dbf";
    int status = 0;
    ASSERT_EQ("", RunScript({"write", foreign}, status));
    ASSERT_EQ(0, status);
    TDbfTable table;
    table.TableName = foreign;
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.FieldText("NAME") + "|" + table.FieldText("QTY") + "|" + table.FieldText("OK") + "|"
                       + table.FieldText("WHEN"));
    EXPECT_THAT(rows, ElementsAre("\xD5\xC5\xC8\xFD                |   12.50|T|20240115",
                                  "Li                  |   -3.00|F|        "));
    EXPECT_EQ(3, table.RecordCount());
    // The engine appends after the tool's end mark; the tool still reads every row.
    table.Append();
    table.SetFieldText("NAME", "New");
    table.Post();
    table.Close();
    const auto lines = Lines(RunScript({"read", foreign}, status));
    ASSERT_EQ(0, status);
    ASSERT_EQ(4u, lines.size());
    EXPECT_THAT(lines[3], ::testing::StartsWith(R"([false, "New")"));

    // A row the tool appends to a library is read back by the store.
    const std::string name = folder / "lib.dbf";
    {
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(name));
        TGoInOut record;
        record.AddMove(0, 0);
        store.AddGame(record);
    }
    ASSERT_EQ("", RunScript({"append", name, "GAMENAME=对局", "BPLAYER=Wu", "START=1", "COUNT=1"}, status));
    ASSERT_EQ(0, status);
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.OpenLibrary(name));
    ASSERT_EQ(2, store.Table.RecordCount());
    store.Table.SetRecNo(2);
    TGoInOut back;
    store.ReadGame(back);
    EXPECT_EQ("\xB6\xD4\xBE\xD6", back.GameName);  // 对局 in GBK, the tool's padding trimmed
    EXPECT_EQ("Wu", back.PlayerBlack);
    EXPECT_EQ(1, back.MoveCount);
    EXPECT_EQ(0, back.Moves[0]);
}
