#include "record/GoInOut.h"

#include "record/Errors.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// GBK bytes of the Chinese texts the tests use.
const std::string Black = "\xba\xda";                              // 黑
const std::string White = "\xb0\xd7";                              // 白
const std::string Wins = "\xca\xa4";                               // 胜
const std::string WinsByResignation = "\xd6\xd0\xc5\xcc\xca\xa4";  // 中盘胜
const std::string ZhangXu = "\xd5\xc5\xe8\xf2";                    // 张栩

const std::string ClearedFile = "(;GN[]BR[]WR[]PB[]PW[]DT[]RE[]PC[]RO[]SO[]TM[]HA[]EV[]US[]KM[]\r\n)";

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tarvel-record-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(FPath, ignored);
    }
    std::string operator/(const std::string& name) const { return (FPath / name).string(); }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::pair<int, int>> MovesOf(const TGoInOut& record)
{
    std::vector<std::pair<int, int>> moves;
    for (std::int32_t i = 0; i < record.MoveCount; ++i) {
        std::int32_t column = 0, row = 0;
        record.GetMove(i, column, row);
        moves.emplace_back(column, row);
    }
    return moves;
}

// The fifteen texts a file carries, then ResultText.
constexpr std::array<std::string TGoInOut::*, 16> Texts = {
    &TGoInOut::Komi,   &TGoInOut::Round,     &TGoInOut::Time,        &TGoInOut::Source,
    &TGoInOut::Event,  &TGoInOut::BlackRank, &TGoInOut::WhiteRank,   &TGoInOut::Place,
    &TGoInOut::Date,   &TGoInOut::GameName,  &TGoInOut::PlayerBlack, &TGoInOut::PlayerWhite,
    &TGoInOut::Result, &TGoInOut::Handicap,  &TGoInOut::User,        &TGoInOut::ResultText};

void ExpectCleared(const TGoInOut& record)
{
    for (auto text : Texts)
        EXPECT_EQ("", record.*text);
    EXPECT_EQ(0, record.MoveCount);
    EXPECT_EQ(-1, record.LibraryStart);
    EXPECT_FALSE(record.Modified);
}

TGoInOut RecordWithMoves(int count)
{
    TGoInOut record;
    for (int i = 0; i < count; ++i)
        record.AddMove(static_cast<std::uint8_t>(i % 19), static_cast<std::uint8_t>(i / 19 % 19));
    return record;
}

std::string MoveLines(const std::string& sgf)
{
    const std::size_t firstLineEnd = sgf.find("\r\n");
    return sgf.substr(firstLineEnd + 2, sgf.size() - firstLineEnd - 3);
}

}  // namespace

// ---- the record itself -------------------------------------------------------------------------

TEST(GoInOut, NewAndClearedRecordsAreEmpty)
{
    TGoInOut record;
    ExpectCleared(record);

    for (auto text : Texts)
        record.*text = "x";
    record.LibraryStart = 12;
    record.AddMove(3, 4);
    record.Clear();
    ExpectCleared(record);
    // The move bytes survive a Clear: take-back and review read them again.
    EXPECT_EQ(3, record.Moves[0]);
    EXPECT_EQ(4, record.Moves[1]);
}

TEST(GoInOut, AddMoveAppendsAndMarksModified)
{
    TGoInOut record;
    record.AddMove(3, 3);
    record.AddMove(15, 16);
    std::int32_t column = 0, row = 0;
    record.GetMove(1, column, row);
    EXPECT_EQ(15, column);
    EXPECT_EQ(16, row);
    EXPECT_EQ(2, record.MoveCount);
    EXPECT_TRUE(record.Modified);
}

TEST(GoInOut, AssignCarriesEveryMoveBeyondTheClassicRoom)
{
    TGoInOut source = RecordWithMoves(700);
    source.PlayerBlack = "a";
    source.LibraryStart = 7;
    TGoInOut copy;
    copy.Assign(source);
    EXPECT_EQ(MovesOf(source), MovesOf(copy));
    EXPECT_EQ("a", copy.PlayerBlack);
    EXPECT_EQ(7, copy.LibraryStart);
    EXPECT_TRUE(copy.Modified);
}

TEST(GoInOut, SetMoveBytesLeavesMoveCountAndLaterBytes)
{
    TGoInOut record = RecordWithMoves(3);
    std::vector<std::uint8_t> block(1001, 9);
    record.SetMoveBytes(block, 4);
    EXPECT_EQ(3, record.MoveCount);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{9, 9}, {9, 9}, {2, 0}}), MovesOf(record));
}

TEST(GoInOut, ParseResultTable)
{
    const struct {
        std::string Given;
        std::string Expected;
    } cases[] = {
        {"B+R", Black + WinsByResignation},
        {"b+resign", Black + WinsByResignation},
        {"W+R", White + WinsByResignation},
        {"B+3.5", Black + Wins + "3.5"},
        {"W+Time", White + Wins + "Time"},
        {"w+time", White + Wins + "time"},
        {"W+", White + Wins},
        {"X+2", White + Wins + "2"},
        {"Draw", "Draw"},
        {"0", "0"},
        {"", ""},
        {"+", "+"},
        {Black + WinsByResignation, Black + WinsByResignation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        TGoInOut record;
        record.Result = "kept";
        record.ParseResult(c.Given);
        EXPECT_EQ(c.Expected, record.ResultText);
        EXPECT_EQ("kept", record.Result);
    }
}

// ---- writing -----------------------------------------------------------------------------------

TEST(GoInOutWriter, ClearedRecordGivesExactlyTwoLines)
{
    TempFolder folder;
    TGoInOut record;
    record.SaveSgfFile(folder / "empty.sgf");
    EXPECT_EQ(ClearedFile, ReadBytes(folder / "empty.sgf"));
}

TEST(GoInOutWriter, TextsInOrderAndMovesAsLetters)
{
    TempFolder folder;
    TGoInOut record;
    record.GameName = "1";
    record.BlackRank = "2";
    record.WhiteRank = "3";
    record.PlayerBlack = ZhangXu;
    record.PlayerWhite = "Lee]x";  // written unchanged; any reader ends the value at "]"
    record.Date = "6";
    record.Result = "7";
    record.Place = "8";
    record.Round = "9";
    record.Source = "10";
    record.Time = "11";
    record.Handicap = "12";
    record.Event = "13";
    record.User = "14";
    record.Komi = "5.5";
    record.ResultText = "not written";
    record.LibraryStart = 4;
    record.AddMove(3, 3);
    record.AddMove(15, 15);
    record.AddMove(18, 19);
    record.SaveSgfFile(folder / "game.sgf");
    EXPECT_EQ("(;GN[1]BR[2]WR[3]PB[" + ZhangXu +
                  "]PW[Lee]x]DT[6]RE[7]PC[8]RO[9]SO[10]TM[11]HA[12]EV[13]US[14]KM[5.5]\r\n"
                  ";B[dd];W[pp];B[st]\r\n)",
              ReadBytes(folder / "game.sgf"));
}

TEST(GoInOutWriter, TenMovesToALine)
{
    const std::string ten = ";B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja]";
    const struct {
        int Moves;
        std::string Lines;
    } cases[] = {
        {1, ";B[aa]\r\n"},
        {10, ten + "\r\n"},
        {11, ten + "\r\n;B[ka]\r\n"},
        {20, ten + "\r\n;B[ka];W[la];B[ma];W[na];B[oa];W[pa];B[qa];W[ra];B[sa];W[ab]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Moves);
        EXPECT_EQ(c.Lines, MoveLines(RecordWithMoves(c.Moves).SgfText()));
    }
}

TEST(GoInOutWriter, ClearsModifiedAndWritesTheSameBytesTwice)
{
    TempFolder folder;
    TGoInOut record = RecordWithMoves(25);
    record.PlayerBlack = "b";
    ASSERT_TRUE(record.Modified);
    record.SaveSgfFile(folder / "one.sgf");
    EXPECT_FALSE(record.Modified);
    record.SaveSgfFile(folder / "two.sgf");
    EXPECT_EQ(ReadBytes(folder / "one.sgf"), ReadBytes(folder / "two.sgf"));
    EXPECT_EQ(record.SgfText(), ReadBytes(folder / "one.sgf"));
    EXPECT_EQ(25, record.MoveCount);
    EXPECT_EQ("b", record.PlayerBlack);
}

TEST(GoInOutWriter, ReplacesAnExistingFileKeepingItsPermissions)
{
    TempFolder folder;
    const std::string path = folder / "game.sgf";
    WriteBytes(path, std::string(5000, 'x'));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TGoInOut record;
    record.SaveSgfFile(path);
    EXPECT_EQ(ClearedFile, ReadBytes(path));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, fs::status(path).permissions());
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(GoInOutWriter, NewFileGetsTheUsualPermissions)
{
    TempFolder folder;
    const mode_t mask = ::umask(022);
    TGoInOut().SaveSgfFile(folder / "new.sgf");
    ::umask(mask);
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
              fs::status(folder / "new.sgf").permissions());
}

TEST(GoInOutWriter, SavingThroughALinkReplacesTheLinkedFile)
{
    TempFolder folder;
    WriteBytes(folder / "real.sgf", "old");
    fs::create_symlink("real.sgf", folder / "link.sgf");
    TGoInOut().SaveSgfFile(folder / "link.sgf");
    EXPECT_TRUE(fs::is_symlink(folder / "link.sgf"));
    EXPECT_EQ(ClearedFile, ReadBytes(folder / "real.sgf"));
}

TEST(GoInOutWriter, FailedSavesKeepTheOldFileAndModified)
{
    TempFolder folder;
    fs::create_directory(folder / "adir");
    TGoInOut record = RecordWithMoves(3);

    try {
        record.SaveSgfFile(folder / "adir");
        FAIL() << "saving over a folder must fail";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(folder / "adir"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(folder / "adir"));
    EXPECT_THROW(record.SaveSgfFile(folder / "missing/game.sgf"), EInOutError);
    EXPECT_TRUE(record.Modified);
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(GoInOutWriter, ReadOnlyFolderOrFileKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders and files";
    for (const bool folderReadOnly : {true, false}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        TempFolder folder;
        const std::string path = folder / "game.sgf";
        WriteBytes(path, "old");
        if (folderReadOnly)
            fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        else
            fs::permissions(path, fs::perms::owner_read);
        TGoInOut record = RecordWithMoves(1);
        EXPECT_THROW(record.SaveSgfFile(path), EInOutError);
        EXPECT_TRUE(record.Modified);
        EXPECT_EQ("old", ReadBytes(path));
    }
}

TEST(GoInOutWriter, WriteFailingPartWayKeepsTheOldFile)
{
    // A file size limit makes the write fail after its first bytes, as a full disk would.
    TempFolder folder;
    const std::string path = folder / "game.sgf";
    WriteBytes(path, "old");
    TGoInOut record = RecordWithMoves(400);

    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    bool threw = false;
    try {
        record.SaveSgfFile(path);
    } catch (const EInOutError& e) {
        threw = true;
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_TRUE(record.Modified);
    EXPECT_EQ("old", ReadBytes(path));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

// ---- reading -----------------------------------------------------------------------------------

TEST(GoInOutReader, ReadsBackWhatItWrites)
{
    TempFolder folder;
    TGoInOut written = RecordWithMoves(137);
    const std::array<std::string, 15> values = {"6.5",        "3",     "2h",    "web", "Cup", "9d", "8d", "Tokyo",
                                                "2024-01-02", "Final", ZhangXu, "Lee", "B+R", "0",  "me"};
    for (std::size_t i = 0; i < values.size(); ++i)
        written.*Texts[i] = values[i];
    written.SaveSgfFile(folder / "game.sgf");

    TGoInOut read = RecordWithMoves(3);
    EXPECT_EQ(137, read.LoadSgfFile(folder / "game.sgf"));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], read.*Texts[i]) << i;
    EXPECT_EQ(Black + WinsByResignation, read.ResultText);
    EXPECT_EQ(MovesOf(written), MovesOf(read));
    EXPECT_FALSE(read.Modified);
    EXPECT_EQ(-1, read.LibraryStart);
}

TEST(GoInOutReader, ScannerRules)
{
    using Moves = std::vector<std::pair<int, int>>;
    const struct {
        const char* Name;
        std::string Text;
        std::string PlayerBlack;
        Moves Expected;
    } cases[] = {
        {"space, tab and line ends inside a value", "PB[Ke\tJ ie\r\n]", "KeJie", {}},
        {"bytes up to $ are dropped", "PB[a!b\"c#d$e%f]", "abcde%f", {}},
        {"small, mixed and long names", "pb[x];PlayerBlack[y]", "y", {}},
        {"long name in small letters", "playerblack[z]white[bc]", "z", {{1, 2}}},
        {"a move, a space and a move", ";B[dd] ;W[pp]", "", {{3, 3}, {15, 15}}},
        {"blanks inside a name", "P B[n]", "n", {}},
        {"empty value changes nothing", "PB[x]PB[];B[]", "x", {}},
        {"tt is a move off the board", "B[tt]", "", {{19, 19}}},
        {"one-byte value has row 159", "B[d]", "", {{3, 159}}},
        {"letters outside a..s kept", "B[zA]", "", {{25, 224}}},
        {"first move white is still a move", "W[dd]B[pp]", "", {{3, 3}, {15, 15}}},
        {"setup stones add nothing", "AB[dd][pp]AW[dp]", "", {}},
        {"later values of a list lose their name", "B[dd][pp]", "", {{3, 3}}},
        {"escape is an ordinary byte", "PB[a\\]GN[b]", "a\\", {}},
        {"text after a cut value keeps the name", "PB[a\\]b]", "b", {}},
        {"brackets in a comment", "C[see [x] here]PB[p]", "p", {}},
        {"name after ) is lost", "(;B[aa])(;W[bb];B[cc])", "", {{0, 0}, {2, 2}}},
        {"leftover at the end is dropped", "PB[a]B[dd", "a", {}},
        {"not a record at all", "hello world", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGoInOut record;
        record.LoadSgfText(c.Text);
        EXPECT_EQ(c.PlayerBlack, record.PlayerBlack);
        EXPECT_EQ(c.Expected, MovesOf(record));
    }
}

TEST(GoInOutReader, EveryTextHasTwoSpellings)
{
    const struct {
        const char* Short;
        const char* Long;
        std::string TGoInOut::*Field;
    } cases[] = {
        {"KM", "komi", &TGoInOut::Komi},
        {"RO", "Round", &TGoInOut::Round},
        {"TM", "TIME", &TGoInOut::Time},
        {"SO", "source", &TGoInOut::Source},
        {"EV", "Event", &TGoInOut::Event},
        {"HA", "handicap", &TGoInOut::Handicap},
        {"US", "user", &TGoInOut::User},
        {"GN", "GameName", &TGoInOut::GameName},
        {"PB", "PlayerBlack", &TGoInOut::PlayerBlack},
        {"PW", "playerwhite", &TGoInOut::PlayerWhite},
        {"RE", "Result", &TGoInOut::Result},
        {"DT", "date", &TGoInOut::Date},
        {"PC", "Place", &TGoInOut::Place},
        {"BR", "blackrank", &TGoInOut::BlackRank},
        {"WR", "WhiteRank", &TGoInOut::WhiteRank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Short);
        TGoInOut record;
        record.SetProperty(c.Short, "s");
        EXPECT_EQ("s", record.*c.Field);
        record.SetProperty(c.Long, "l");
        EXPECT_EQ("l", record.*c.Field);
        record.SetProperty(std::string(c.Short) + "X", "ignored");
        EXPECT_EQ("l", record.*c.Field);
    }
}

TEST(GoInOutReader, SetPropertyMovesDoNotMarkModified)
{
    TGoInOut record;
    record.SetProperty("black", "cd");
    record.SetProperty("W", "ef");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 3}, {4, 5}}), MovesOf(record));
    EXPECT_FALSE(record.Modified);
    record.Modified = true;
    record.SetProperty("B", "aa");
    EXPECT_TRUE(record.Modified);
}

TEST(GoInOutReader, ResultGivesResultText)
{
    TGoInOut record;
    record.LoadSgfText("RE[B+R]");
    EXPECT_EQ("B+R", record.Result);
    EXPECT_EQ(Black + WinsByResignation, record.ResultText);
}

TEST(GoInOutReader, MainLineAndTwoBranches)
{
    TGoInOut record;
    record.LoadSgfText("(;GM[1];B[aa];W[bb](;B[cc];W[dd])(;B[ee];W[ff]))");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}}), MovesOf(record));
}

TEST(GoInOutReader, EmptyFileGivesAClearedRecord)
{
    TempFolder folder;
    WriteBytes(folder / "empty.sgf", "");
    TGoInOut record = RecordWithMoves(4);
    record.PlayerBlack = "x";
    record.LibraryStart = 3;
    EXPECT_EQ(0, record.LoadSgfFile(folder / "empty.sgf"));
    ExpectCleared(record);
}

TEST(GoInOutReader, UnopenableFilesLeaveTheRecordAlone)
{
    TempFolder folder;
    fs::create_directory(folder / "adir");
    for (const std::string& path : {folder / "missing.sgf", folder / "adir"}) {
        SCOPED_TRACE(path);
        TGoInOut record = RecordWithMoves(4);
        record.PlayerBlack = "x";
        record.LibraryStart = 3;
        try {
            record.LoadSgfFile(path);
            FAIL() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ("x", record.PlayerBlack);
        EXPECT_EQ(4, record.MoveCount);
        EXPECT_EQ(3, record.LibraryStart);
        EXPECT_TRUE(record.Modified);
    }
}

TEST(GoInOutReader, FileLargerThanTheReadBufferReadsLikeMemory)
{
    // Values and names that straddle the reader's buffer edges must scan as one.
    TempFolder folder;
    std::string text = "(;C[" + std::string(65530, 'c') + "]PB[" + std::string(100000, 'p') + "]";
    for (int i = 0; i < 30000; ++i)
        text += i % 2 ? ";W[pp]" : ";B[dd]";
    text += ")";
    WriteBytes(folder / "big.sgf", text);

    TGoInOut fromFile, fromMemory;
    EXPECT_EQ(30000, fromFile.LoadSgfFile(folder / "big.sgf"));
    fromMemory.LoadSgfText(text);
    EXPECT_EQ(fromMemory.PlayerBlack, fromFile.PlayerBlack);
    EXPECT_EQ(100000u, fromFile.PlayerBlack.size());
    EXPECT_EQ(MovesOf(fromMemory), MovesOf(fromFile));
}

TEST(GoInOutReader, FileFromAnEditorWithVariationsAndSetup)
{
    TGoInOut record;
    EXPECT_EQ(9, record.LoadSgfFile(TARVEL_FIXTURES "/record/handicap_variations.sgf"));
    EXPECT_EQ("AliceSmith", record.PlayerBlack);
    EXPECT_EQ("Bob", record.PlayerWhite);
    EXPECT_EQ("3d", record.BlackRank);
    EXPECT_EQ("5d", record.WhiteRank);
    EXPECT_EQ("0.5", record.Komi);
    EXPECT_EQ("2", record.Handicap);
    EXPECT_EQ("W+2.5", record.Result);
    EXPECT_EQ(White + Wins + "2.5", record.ResultText);
    EXPECT_EQ("ClubChampionship", record.Event);
    EXPECT_EQ("TownHall", record.Place);
    // AB stones and comments add nothing; the first move after each ")" is lost; W[] gives nothing.
    EXPECT_EQ((std::vector<std::pair<int, int>>{
                  {16, 15}, {14, 16}, {3, 3}, {5, 2}, {2, 5}, {9, 3}, {5, 16}, {19, 19}, {16, 5}}),
              MovesOf(record));
    EXPECT_FALSE(record.Modified);
}

TEST(GoInOutReader, ChineseFileKeepsGbkBytes)
{
    TGoInOut record;
    EXPECT_EQ(16, record.LoadSgfFile(TARVEL_FIXTURES "/record/gbk_game.sgf"));
    EXPECT_EQ("\xb5\xda\xce\xe5\xbd\xec\xc3\xfb\xc8\xcb\xd5\xbd", record.GameName);  // 第五届名人战
    EXPECT_EQ(ZhangXu, record.PlayerBlack);
    EXPECT_EQ("\xc0\xee\xb2\xfd\xb8\xe4", record.PlayerWhite);  // 李昌镐
    EXPECT_EQ("\xbe\xc5\xb6\xce", record.BlackRank);            // 九段
    EXPECT_EQ("\xb1\xb1\xbe\xa9", record.Place);                // 北京
    EXPECT_EQ(Black + WinsByResignation, record.Result);
    EXPECT_EQ(record.Result, record.ResultText);
    std::int32_t column = 0, row = 0;
    record.GetMove(15, column, row);
    EXPECT_EQ(16, column);
    EXPECT_EQ(8, row);
}
