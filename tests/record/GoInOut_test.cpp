/*
 * Exercises the game record in memory, as SGF text and as a file. Most tests fill a TGoInOut, send
 * it through SgfText or SaveSgfFile and back through LoadSgfText or LoadSgfFile, and compare
 * texts, moves, colours and setup. Texts are held in the record as GB18030 bytes whatever charset
 * the file has, so expected values are bytes or are converted first. The Modified flag runs
 * through all three parts: adding a move sets it, a successful save or load clears it, and a
 * failed one must leave it and the rest of the record alone.
 */
#include "record/GoInOut.h"

#include "record/Errors.h"
#include "record/Gb18030.h"
#include "record/SgfReader.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// GB18030 bytes (GBK's, for these) of the Chinese texts the tests use.
const std::string Black = "\xba\xda";                              // 黑
const std::string White = "\xb0\xd7";                              // 白
const std::string Wins = "\xca\xa4";                               // 胜
const std::string WinsByResignation = "\xd6\xd0\xc5\xcc\xca\xa4";  // 中盘胜
const std::string Points = "\xc4\xbf";                             // 目
const std::string ZhangXu = "\xd5\xc5\xe8\xf2";                    // 张栩

const std::string Root = "(;GM[1]FF[4]CA[GBK]SZ[19]";
// Must stay below Root: objects at namespace scope in one source file are initialised in the order
// they are defined, and this one copies Root's bytes. It is the whole file an empty record gives:
// fifteen empty texts, a line end, no move lines, and a closing parenthesis with no line end after
// it.
const std::string ClearedFile = Root + "GN[]BR[]WR[]PB[]PW[]DT[]RE[]PC[]RO[]SO[]TM[]HA[]EV[]US[]KM[]\r\n)";

// A fresh folder for one test, deleted with everything in it when the object goes out of scope,
// also when an ASSERT leaves the test early. Several tests count the folder's entries to show that
// a save leaves no temporary file behind, so nothing else may write there.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tarvel-record-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so it needs the writable
        // buffer, and pattern holds the real name only after this call. If it throws, the object
        // was never constructed and the destructor does not run.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempFolder()
    {
        // The overloads that take an error code do not report failures by throwing, which a
        // destructor must not do while a failed test is being unwound.
        std::error_code ignored;
        // A test may have taken the write permission from the folder. Without giving it back
        // first, remove_all could not delete the entries inside.
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(FPath, ignored);
    }
    // Gives a string and not a path, so that the result can be joined into expected error messages
    // and searched for in them.
    std::string operator/(const std::string& name) const { return (FPath / name).string(); }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string here, the same as an empty file, so a
    // test that expects a file to exist must compare with something that is not empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns. Existing content is cut off first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists the moves as column and row, from 0 at the top left, up to MoveCount. A pass shows as {19,
// 19}. Colours are not part of the list, so tests that care about them compare MoveColour as well.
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
    // Texts holds pointers to members, so one loop reaches every text of whichever record stands
    // on the left of the operator. ResultText comes last, which lets other tests leave it out by
    // stopping after fifteen.
    for (auto text : Texts)
        EXPECT_EQ("", record.*text);
    EXPECT_EQ(0, record.MoveCount);
    EXPECT_EQ(-1, record.LibraryStart);
    EXPECT_FALSE(record.Modified);
}

// Places stones along the rows: move 0 at {0, 0}, move 18 at {18, 0}, move 19 at {0, 1}. After 361
// moves the points start again, so long records are no playable games. AddMove is given no colour,
// so the colours alternate from Black. The record comes back with Modified set, which the tests of
// failed saves rely on.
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
    // Skips the first line with its two line-end bytes and drops the closing parenthesis. With
    // "H\r\n;B[aa]\r\n)" the line end is at 1 and the size is 12, so 12 - 1 - 3 = 8 bytes from
    // position 3 remain: ";B[aa]\r\n". The text must contain a line end.
    return sgf.substr(firstLineEnd + 2, sgf.size() - firstLineEnd - 3);
}

}  // namespace

// ---- the record itself -------------------------------------------------------------------------

TEST(GoInOut, NewAndClearedRecordsAreEmpty)
{
    TGoInOut record;
    ExpectCleared(record);

    // Every field gets a value that differs from its empty state first, so that a field Clear
    // forgot would show.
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
    // 700 moves take 1,400 bytes. A copy that used a block of fixed size would lose the tail,
    // which comparing the whole move lists brings out.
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
    // The second argument counts bytes, not moves. Four bytes overwrite moves 0 and 1 with {9, 9};
    // move 2 keeps {2, 0} although the block is far longer than the record's moves.
    std::vector<std::uint8_t> block(1001, 9);
    record.SetMoveBytes(block, 4);
    EXPECT_EQ(3, record.MoveCount);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{9, 9}, {9, 9}, {2, 0}}), MovesOf(record));
}

TEST(GoInOut, ParseResultTable)
{
    // The winner's letter is read in either case, and "X+2" shows that a letter other than B
    // counts as White. The unit is added only after a plain number: "3.5" gets it, "1.2.3" and "F"
    // do not. Text that is no result, such as "?" or a lone "+", passes through unchanged, and so
    // does a result already in its full Chinese form.
    const struct {
        std::string Given;
        std::string Expected;
    } cases[] = {
        {"B+R", Black + WinsByResignation},
        {"b+resign", Black + WinsByResignation},
        {"W+R", White + WinsByResignation},
        // A margin in points says its unit, also in the bare form earlier versions stored.
        {"B+3.5", Black + Wins + "3.5" + Points},
        {"W+12", White + Wins + "12" + Points},
        {Black + Wins + "5.5", Black + Wins + "5.5" + Points},
        {Black + Wins + "5.5" + Points, Black + Wins + "5.5" + Points},
        {Black + Wins
             + "2\xd3\xd6"
               "3/4\xd7\xd3",
         Black + Wins
             + "2\xd3\xd6"
               "3/4\xd7\xd3"},                           // 2又3/4子
        {"W+Time", White + "\xb3\xac\xca\xb1\xca\xa4"},  // 超时胜
        {"b+T", Black + "\xb3\xac\xca\xb1\xca\xa4"},
        {"W+F", White + Wins + "F"},
        {"W+", White + Wins},
        {"X+2", White + Wins + "2" + Points},
        {"B+1.2.3", Black + Wins + "1.2.3"},
        {"Draw", "\xba\xcd\xc6\xe5"},  // 和棋
        {"0", "\xba\xcd\xc6\xe5"},
        {"jigo", "\xba\xcd\xc6\xe5"},
        // 和 alone is the 和棋 that its file's RE[0] reads back as.
        {"\xba\xcd", "\xba\xcd\xc6\xe5"},
        {"Void", "\xce\xde\xca\xa4\xb8\xba"},  // 无胜负
        {"?", "?"},
        {"", ""},
        {"+", "+"},
        {Black + WinsByResignation, Black + WinsByResignation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        TGoInOut record;
        // ParseResult works from its argument and writes ResultText. Result must keep what the
        // file said, since that is the text a save starts from.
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
    // Each text gets a different value, so two properties written in each other's place would make
    // the comparison fail.
    record.GameName = "1";
    record.BlackRank = "2";
    record.WhiteRank = "3";
    record.PlayerBlack = ZhangXu;
    record.PlayerWhite = "Lee]x\\";  // "]" and "\\" are escaped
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
    // ResultText is derived from Result, and LibraryStart below belongs to the record in memory.
    // Neither may turn up in the file.
    record.ResultText = "not written";
    record.LibraryStart = 4;
    record.AddMove(3, 3);
    record.AddMove(15, 15);
    // Coordinates become letters by adding them to 'a', without a check against the board: 18
    // gives "s" and 19 gives "t", although row 19 lies outside a 19x19 board.
    record.AddMove(18, 19);
    record.SaveSgfFile(folder / "game.sgf");
    EXPECT_EQ(Root + "GN[1]BR[2]WR[3]PB[" + ZhangXu +
                  "]PW[Lee\\]x\\\\]DT[6]RE[7]PC[8]RO[9]SO[10]TM[11]HA[12]EV[13]US[14]KM[5.5]\r\n"
                  ";B[dd];W[pp];B[st]\r\n)",
              ReadBytes(folder / "game.sgf"));
}

TEST(GoInOutWriter, ResultsInSgfFormOnlyWhenTheWholeTextIsAResult)
{
    // A margin in 子 counts stones on one side and is doubled to give points: 2又1/4 is 2.25,
    // written as 4.5, and 3子半 is 3.5, written as 7. After 目, 半 adds half a point: 3目半 is 3.5. The
    // conversion needs the entire text to fit, so one character too many, or a fraction such as
    // 1/3, leaves the text as it was.
    const struct {
        const char* Result;  // UTF-8
        const char* Written;
    } cases[] = {
        {"黑中盘胜", "B+R"},
        {"白胜5", "W+5"},
        {"黑胜", "B+"},
        {"白胜3目半", "W+3.5"},
        {"白胜6目半", "W+6.5"},
        {"黑胜半目", "B+0.5"},
        {"黑胜7点", "B+7"},
        {"黑胜2又1/4子", "B+4.5"},
        {"白胜3又3/4子", "W+7.5"},
        {"黑胜1/4子", "B+0.5"},
        {"黑胜2子", "B+4"},
        {"白胜3子半", "W+7"},
        {"白超时胜", "W+T"},
        {"黑胜Time", "B+Time"},
        {"和棋", "0"},
        {"W+3.5", "W+3.5"},
        {"Draw", "Draw"},
        // Not a result as a whole: kept as it stands.
        {"黑x", "黑x"},
        {"白胜很多", "白胜很多"},
        {"黑胜3目半多", "黑胜3目半多"},
        {"黑胜2又1/3子", "黑胜2又1/3子"},
        {"白胜目", "白胜目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Result);
        TGoInOut record;
        record.Result = Gb18030::FromUtf8(c.Result);
        // The results left alone still contain Chinese, so the expected text has to be in the
        // record's bytes too.
        const std::string written = Gb18030::FromUtf8(c.Written);
        EXPECT_EQ(written, record.SgfResult());
        EXPECT_NE(std::string::npos, record.SgfText().find("RE[" + written + "]"));
        TGoInOut read;
        read.LoadSgfText(record.SgfText());
        // Reading does not bring back the Chinese wording in Result: what comes back is the SGF
        // form that was written.
        EXPECT_EQ(written, read.Result);
    }
}

TEST(GoInOutWriter, SetupColoursPassesAndCharset)
{
    TGoInOut record;
    record.SetupBlack = {{3, 15}, {15, 3}};
    record.SetupWhite = {{9, 9}};
    record.PlayerToMove = TGoInOut::White;
    // White plays twice in a row, which works only with the colour given. The move without a
    // colour further down takes the opposite of the one before it: after Black's pass it is
    // White's, written as W[dd].
    record.AddMove(16, 15, TGoInOut::White);
    record.AddMove(14, 16, TGoInOut::White);
    record.AddPass(TGoInOut::Black);
    record.AddMove(3, 3);
    // Each entry holds the number of moves played before it, the colour (0 empties the point) and
    // the point. All three follow move 2 and must keep their order. Black and empty share a node,
    // but going back to Black opens a new one, since a second AB in the same node could not show
    // what came first.
    record.LaterSetup = {{2, TGoInOut::Black, {0, 0}}, {2, 0, {3, 15}}, {2, TGoInOut::Black, {1, 0}}};
    const std::string texts = "GN[]BR[]WR[]PB[]PW[]DT[]RE[]PC[]RO[]SO[]TM[]HA[]EV[]US[]KM[]";
    EXPECT_EQ(Root + texts + "AB[dp][pd]AW[jj]PL[W]\r\n;W[qp];W[oq];AB[aa]AE[dp];AB[ba];B[tt];W[dd]\r\n)",
              record.SgfText());

    // The charset named is the one the bytes are in.
    const struct {
        // PlayerBlack is the same GB18030 text throughout; Charset is what the game was read from.
        // A record from GB18030 or made here is written as GBK, or as GB18030 when a character
        // needs four bytes. One from any other charset in the table is written as UTF-8.
        const char* Name;
        const char* Charset;
        std::string PlayerBlack;
        // Two expected pieces joined by a bar: the part before it must stand at its exact place in
        // the root, the part after it may stand anywhere in the text.
        std::string Written;  // CA and PB
    } cases[] = {
        {"read from UTF-8", "UTF-8", ZhangXu, "CA[UTF-8]|PB[张栩]"},
        {"read from Shift_JIS", "SHIFT_JIS", ZhangXu, "CA[UTF-8]|PB[张栩]"},
        {"GBK's characters only", "GB18030", ZhangXu, "CA[GBK]|PB[" + ZhangXu + "]"},
        {"made here", "", ZhangXu, "CA[GBK]|PB[" + ZhangXu + "]"},
        {"a character GBK lacks", "GB18030", Gb18030::FromUtf8("이세돌"),
         "CA[GB18030]|PB[" + Gb18030::FromUtf8("이세돌") + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGoInOut game;
        game.Charset = c.Charset;
        game.PlayerBlack = c.PlayerBlack;
        const std::string text = game.SgfText();
        const std::string written = c.Written;
        const std::string ca = written.substr(0, written.find('|'));
        const std::string root = "(;GM[1]FF[4]" + ca + "SZ[19]";
        EXPECT_EQ(root, text.substr(0, root.size()));
        EXPECT_NE(std::string::npos, text.find(written.substr(written.find('|') + 1))) << text;
        TGoInOut read;
        read.LoadSgfText(text);
        // Whatever charset was written, reading converts back to the record's own bytes.
        EXPECT_EQ(c.PlayerBlack, read.PlayerBlack);
    }
}

TEST(GoInOutWriter, WhatIsWrittenReadsBackToTheSameRecord)
{
    TGoInOut record;
    record.PlayerBlack = "Kitani Minoru";
    record.PlayerWhite = "a]b\\c";
    record.Event = "3rd Honinbo title";
    record.Result = Black + WinsByResignation;
    // Reading derives ResultText from RE, so the source record needs its own filled in as well, or
    // the comparison of all sixteen texts would fail on it.
    record.ParseResult(record.Result);
    record.SetupBlack = {{3, 3}};
    record.PlayerToMove = TGoInOut::White;
    record.AddMove(15, 15, TGoInOut::White);
    record.AddMove(15, 3, TGoInOut::White);
    record.AddPass(TGoInOut::Black);
    record.AddPass(TGoInOut::White);
    for (const std::string charset : {"", "UTF-8"}) {
        SCOPED_TRACE(charset);
        record.Charset = charset;
        TGoInOut read;
        read.LoadSgfText(record.SgfText());
        // Result is the one text that comes back changed: the writer turns the Chinese wording
        // into "B+R". ResultText still matches, because parsing either form gives the same words.
        for (auto text : Texts)
            EXPECT_EQ(text == &TGoInOut::Result ? "B+R" : record.*text, read.*text);
        EXPECT_EQ(MovesOf(record), MovesOf(read));
        for (int i = 0; i < record.MoveCount; ++i)
            EXPECT_EQ(record.MoveColour(i), read.MoveColour(i)) << i;
        EXPECT_EQ(record.SetupBlack, read.SetupBlack);
        EXPECT_EQ(record.PlayerToMove, read.PlayerToMove);
        // Writing the record that was read gives the same bytes again, so loading and saving a
        // file repeatedly does not make it drift.
        EXPECT_EQ(record.SgfText(), read.SgfText());
    }
}

TEST(GoInOutWriter, TenMovesToALine)
{
    const std::string ten = ";B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja]";
    // The counts sit on both sides of a full line: ten moves end with a single line break and no
    // empty line after it, and the eleventh starts the next. In the last case the first row is
    // used up after 19 moves, so move 20 is W[ab].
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
    // The record is no longer modified here, yet a save must still write the file in full.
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
    // Longer than the new content, so bytes left over from the old file would show.
    WriteBytes(path, std::string(5000, 'x'));
    // Read and write for the owner and read for the group differ from what a new file gets under
    // the usual mask, so the check below proves that the mode was carried over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TGoInOut record;
    record.SaveSgfFile(path);
    EXPECT_EQ(ClearedFile, ReadBytes(path));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, fs::status(path).permissions());
    // One entry means that the save left no helper file next to the game.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(GoInOutWriter, NewFileGetsTheUsualPermissions)
{
    TempFolder folder;
    // The mask belongs to the whole process. Setting it to 022 makes the expected mode 0644
    // independent of the environment, and it is put back directly after the save so that other
    // tests see no change.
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
    // The link's target is relative and is resolved from the folder of the link, not from the
    // current directory. A save that simply renamed a new file over the given path would turn the
    // link into a regular file and leave the real one old.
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
        // FAIL returns from the test function at once, so the checks after the catch block run
        // only if the save threw.
        FAIL() << "saving over a folder must fail";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(folder / "adir"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(folder / "adir"));
    EXPECT_THROW(record.SaveSgfFile(folder / "missing/game.sgf"), EInOutError);
    EXPECT_TRUE(record.Modified);
    // Just the folder made above: no temporary file remains, and the missing parent folder of the
    // second save was not created.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(GoInOutWriter, AFifoOrADeviceIsNeverReplaced)
{
    // Never /dev/null itself: a save that got this wrong would replace it for the whole machine.
    TempFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    fs::create_symlink("fifo", folder / "link");
    // Each target is tried directly and, for the FIFO, through a link as well. Opening a FIFO for
    // writing waits for a reader, so the kind of file has to be found out before it is opened.
    std::vector<std::string> targets = {fifo, folder / "link"};
    const std::string device = folder / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)  // where allowed (root)
        targets.push_back(device);
    TGoInOut record = RecordWithMoves(3);
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        try {
            record.SaveSgfFile(target);
            ADD_FAILURE() << "saved";
        } catch (const EInOutError& e) {
            // The message names the path the caller gave: for the link it is the link's path, not
            // that of the FIFO behind it.
            EXPECT_EQ("Cannot create file \"" + target + "\": it is not a regular file", std::string(e.what()));
        }
        EXPECT_TRUE(record.Modified);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    // A third target exists only where mknod was permitted; elsewhere there is no device to look
    // at.
    if (targets.size() == 3) {
        EXPECT_TRUE(fs::is_character_file(device));
    }
    // The FIFO, the link and, where it could be made, the device give one entry for each target,
    // so any extra entry would be a leftover of a failed save.
    EXPECT_EQ(static_cast<long>(targets.size()),
              std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(GoInOutWriter, ReadOnlyFolderOrFileKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders and files";
    // The two cases fail for different reasons. In a read-only folder no new file can be created,
    // although the game itself may be written. A read-only file in a writable folder could still
    // be replaced by a rename, which asks for permission on the folder alone, so the save must
    // respect the file's own mode.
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
    // 400 moves of six bytes each make at least 2,400 bytes, far beyond the limit of 100 set
    // below.
    TGoInOut record = RecordWithMoves(400);

    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 100;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    // The outcome is noted here and checked after the limit is lifted, because the limit applies
    // to every file the process writes, including any log of the test run.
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
    // The values follow the order of Texts, from Komi to User. There are fifteen, so the loops
    // stop before ResultText, which the reader has to work out from "B+R".
    const std::array<std::string, 15> values = {"6.5",        "3",     "2h",    "web", "Cup", "9d", "8d", "Tokyo",
                                                "2024-01-02", "Final", ZhangXu, "Lee", "B+R", "0",  "me"};
    for (std::size_t i = 0; i < values.size(); ++i)
        written.*Texts[i] = values[i];
    written.SaveSgfFile(folder / "game.sgf");

    // Starts with moves and with Modified set, so the load must replace the old game, not add to
    // it, and must clear the flag.
    TGoInOut read = RecordWithMoves(3);
    EXPECT_EQ(137, read.LoadSgfFile(folder / "game.sgf"));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], read.*Texts[i]) << i;
    EXPECT_EQ(Black + WinsByResignation, read.ResultText);
    EXPECT_EQ(MovesOf(written), MovesOf(read));
    EXPECT_FALSE(read.Modified);
    EXPECT_EQ(-1, read.LibraryStart);
}

TEST(GoInOutReader, ParserRules)
{
    using Moves = std::vector<std::pair<int, int>>;
    // A coordinate is the letter minus 'a', kept in one byte: 'z' gives 25, and 'A' gives 65 - 97
    // = -32, which wraps to 224. With one letter missing the row is 0 - 97, which wraps to 159. At
    // a fork the first branch is followed. Texts are taken from the root alone and keep their
    // first value, while moves are collected from every node of the main line.
    const struct {
        const char* Name;
        std::string Text;
        std::string PlayerBlack;
        Moves Expected;
    } cases[] = {
        {"spaces and bytes up to $ are kept", "(;PB[Ke J!e$]", "Ke J!e$", {}},
        {"line breaks become spaces, blanks at the ends go", "(;PB[ Kitani\r\nMinoru\n ]", "Kitani Minoru", {}},
        {"escaped ] and \\ stay in the value", "(;PB[a\\]b\\\\]GN[x])", "a]b\\", {}},
        {"a soft line break disappears", "(;PB[Kita\\\r\nni])", "Kitani", {}},
        {"brackets in a comment", "(;C[see [x\\] here]PB[p])", "p", {}},
        {"small, mixed and long names", "(;pb[x]PlayerBlack[y])", "x", {}},
        {"a property given twice keeps its first value", "(;PB[x]PB[y];B[aa]B[bb])", "x", {{0, 0}}},
        {"texts come from the root only", "(;PB[x];PB[y];B[aa];PB[z])", "x", {{0, 0}}},
        {"FF[3] lower-case letters in names", "(;PlayerBlack[z]White[bc]Black[cd])", "z", {{1, 2}, {2, 3}}},
        {"a move, a space and a move", "(;B[dd] ;W[pp])", "", {{3, 3}, {15, 15}}},
        {"empty value and tt are passes", "(;B[];W[tt];B[aa])", "", {{19, 19}, {19, 19}, {0, 0}}},
        {"letters outside a..s kept", "(;B[zA])", "", {{25, 224}}},
        {"one-byte value has row 159", "(;B[d])", "", {{3, 159}}},
        {"values of a list", "(;B[dd][pp])", "", {{3, 3}}},
        {"main line only", "(;B[aa](;W[bb];B[cc])(;W[dd]))", "", {{0, 0}, {1, 1}, {2, 2}}},
        {"nested forks", "(;B[aa](;W[bb](;B[cc])(;B[dd]))(;W[ee]))", "", {{0, 0}, {1, 1}, {2, 2}}},
        {"text before the game", "From: someone\n(x) (;PB[a];B[aa])", "a", {{0, 0}}},
        {"a game cut off at the end", "(;PB[a];B[dd];W[pp", "a", {{3, 3}, {15, 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGoInOut record;
        record.LoadSgfText(c.Text);
        EXPECT_EQ(c.PlayerBlack, record.PlayerBlack);
        EXPECT_EQ(c.Expected, MovesOf(record));
        EXPECT_FALSE(record.Modified);
    }
}

TEST(GoInOutReader, ColoursPassesSetupAndWhatIsNotKept)
{
    TGoInOut record;
    record.LoadSgfText(
        "(;FF[4]GM[1]SZ[19]HA[2]AB[dp][pd]AE[aa]PL[W]C[hi]\n;W[qp];W[oq];B[];B[dd]LB[dd:A]\n"
        "(;W[ee])(;W[ff])(;W[gg]))");
    EXPECT_EQ("2", record.Handicap);
    EXPECT_EQ((std::vector<TRecordPoint>{{3, 15}, {15, 3}}), record.SetupBlack);
    EXPECT_TRUE(record.SetupWhite.empty());
    // AE in the root empties a point before any move; it has a list of its own and does not become
    // later setup.
    EXPECT_EQ((std::vector<TRecordPoint>{{0, 0}}), record.SetupEmpty);
    EXPECT_EQ(TGoInOut::White, record.PlayerToMove);
    ASSERT_EQ(5, record.MoveCount);
    // Each colour comes from the property's name, so White may play twice in a row. The fifth move
    // is W[ee], from the first of the three branches.
    const std::uint8_t colours[] = {TGoInOut::White, TGoInOut::White, TGoInOut::Black, TGoInOut::Black,
                                    TGoInOut::White};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(colours[i], record.MoveColour(i)) << i;
    EXPECT_TRUE(record.IsPass(2));
    EXPECT_FALSE(record.IsPass(3));
    // Three branches less the one that is followed.
    EXPECT_EQ(2, record.VariationsDropped);
    // Both names stand for data that the record has no room for. Together with the dropped
    // branches they are why a save would lose something.
    EXPECT_EQ((std::vector<std::string>{"C", "LB"}), record.Unkept);
    EXPECT_TRUE(record.LosesOnSave());
    EXPECT_TRUE(record.NeedsColours());
}

TEST(GoInOutReader, SetupCases)
{
    using Points = std::vector<TRecordPoint>;
    using Later = std::vector<TLaterSetup>;
    // Fixed handicap stones are added when HA is given without setup and White is to start,
    // through the first move or through PL[W]; with black first, with stones given, or without a
    // fixed placement nothing is added. In a later entry the number is the count of moves played
    // before it. The corners "ba:ab" cover columns 0 to 1 and rows 0 to 1, listed column by
    // column.
    const struct {
        const char* Name;
        const char* Text;
        Points Black;
        Points White;
        Later LaterSetup;
        bool HandicapAdded;
    } cases[] = {
        {"a rectangle, corners in any order", "(;AW[ba:ab])", {}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {}, false},
        {"setup in a node before the first move is the start", "(;PB[x];AB[ss];B[cc])", {{18, 18}}, {}, {}, false},
        {"setup after a move goes with that move",
         "(;AB[ss];B[cc];AB[dd]AE[ss];W[ee];AW[ff:fg])",
         {{18, 18}},
         {},
         {{1, TGoInOut::Black, {3, 3}}, {1, 0, {18, 18}}, {2, TGoInOut::White, {5, 5}}, {2, TGoInOut::White, {5, 6}}},
         false},
        {"a point set again in a later node, in another colour",
         "(;B[aa];AW[cc];AB[cc]AE[dd];AB[dd])",
         {},
         {},
         {{1, TGoInOut::White, {2, 2}}, {1, TGoInOut::Black, {2, 2}}, {1, 0, {3, 3}}, {1, TGoInOut::Black, {3, 3}}},
         false},
        {"HA without setup and white first: the fixed stones",
         "(;HA[3];W[qp];B[dd])",
         {{3, 3}, {15, 3}, {3, 15}},
         {},
         {},
         true},
        {"HA with PL[W] and no moves", "(;HA[2]PL[W])", {{15, 3}, {3, 15}}, {}, {}, true},
        {"HA with its stones given", "(;HA[2]AB[dd][pp];W[qp])", {{3, 3}, {15, 15}}, {}, {}, false},
        {"HA with black first", "(;HA[2];B[dd])", {}, {}, {}, false},
        {"HA beyond the fixed placements", "(;HA[12];W[dd])", {}, {}, {}, false},
        {"HA[5] on 9x9: the third lines and the centre",
         "(;SZ[9]HA[5];W[ee])",
         {{2, 2}, {6, 2}, {4, 4}, {2, 6}, {6, 6}},
         {},
         {},
         true},
        {"HA[3] on 13x13: the fourth lines", "(;SZ[13]HA[3];W[gg])", {{3, 3}, {9, 3}, {3, 9}}, {}, {}, true},
        {"HA[5] on an even board has no fixed placement", "(;SZ[10]HA[5];W[ee])", {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TSgfGame> games = ReadSgfGames(c.Text);
        ASSERT_EQ(1u, games.size());
        // Refers into games, which therefore has to outlive it.
        const TGoInOut& record = games.front().Record;
        // Black's stones are compared as sorted copies, so the order in which handicap stones are
        // added does not matter. White's stones and the later setup are compared as they stand,
        // since for the latter the order carries meaning.
        Points black = record.SetupBlack;
        Points expected = c.Black;
        const auto order = [](TRecordPoint a, TRecordPoint b) {
            return a.Col != b.Col ? a.Col < b.Col : a.Row < b.Row;
        };
        std::sort(black.begin(), black.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(expected, black);
        EXPECT_EQ(c.White, record.SetupWhite);
        EXPECT_EQ(c.LaterSetup, record.LaterSetup);
        EXPECT_EQ(c.HandicapAdded, games.front().HandicapStonesAdded);
        EXPECT_TRUE(record.Unkept.empty());
        // What is written reads back to the same setup.
        TGoInOut back;
        back.LoadSgfText(record.SgfText());
        // Added handicap stones are written as AB. On reading, HA then comes with its stones
        // given, so none are added a second time.
        EXPECT_EQ(record.SetupBlack, back.SetupBlack);
        EXPECT_EQ(record.LaterSetup, back.LaterSetup);
    }
}

TEST(GoInOutReader, UnknownPropertyNamesAreNotedUpToACap)
{
    // 50,000 distinct names a reader knows nothing of ("XAAAA", "XAAAB", ...).
    std::string text = "(;";
    for (int i = 0; i < 50000; ++i) {
        std::string name = "X";
        // Writes i in base 26, lowest digit first; four digits give 456,976 names, enough for
        // 50,000 distinct ones. The swap below puts the fastest digit last: 1 gives "XBAAA", then
        // "XAAAB".
        for (int k = 3, n = i; k >= 0; --k, n /= 26)
            name += static_cast<char>('A' + n % 26);
        std::swap(name[1], name[4]);
        text += name + "[x]";
    }
    text += "C[a]C[b];B[aa])";
    TGoInOut record;
    EXPECT_EQ(1, record.LoadSgfText(text));
    // The names that arrive first fill the list, so C, which comes last, finds no room. The move
    // after it must still be read.
    ASSERT_EQ(TGoInOut::MaxUnkeptNames, record.Unkept.size());
    EXPECT_EQ("XAAAA", record.Unkept.front());
    EXPECT_TRUE(record.LosesOnSave());
    // A name is noted once, however often it stands.
    record.LoadSgfText("(;C[a]C[b];C[c]LB[aa:x];C[d])");
    // The list starts afresh with each load: none of the names from the text before are left.
    EXPECT_EQ((std::vector<std::string>{"C", "LB"}), record.Unkept);
}

TEST(GoInOutReader, SetupKeepsOnePointOnceForEachColour)
{
    // The same rectangles again and again: each point is held once, however often it is given.
    std::string repeated;
    for (int i = 0; i < 2000; ++i)
        repeated += "[aa:ss]";
    // [aa:ss] covers the whole board, 19 x 19 = 361 points. Before the first move Black and White
    // each hold all of them, as a point counts once for each colour; the second AB node adds
    // nothing.
    std::string text = "(;AB" + repeated + "AW[aa:ss][ab];AB" + repeated + ";B[tt];AB" + repeated + "AE[aa:ss]";
    // Kept in full, these nodes would come to 2,000 x 361 = 722,000 entries, so a small file could
    // take up a great deal of memory.
    for (int i = 0; i < 2000; ++i)
        text += ";AW[aa:ss]";
    text += ")";
    TGoInOut record;
    record.LoadSgfText(text);
    EXPECT_EQ(361u, record.SetupBlack.size());
    EXPECT_EQ(361u, record.SetupWhite.size());
    // After the move: 361 black and 361 emptied points in its node, then white nodes up to the
    // bound on stones set up later, beyond which the record notes what it left out.
    ASSERT_EQ(TGoInOut::MaxLaterSetup, record.LaterSetup.size());
    // What came first stays: the black and emptied points are complete, and the bound cuts off
    // white ones.
    EXPECT_EQ(2 * 361, std::count_if(record.LaterSetup.begin(), record.LaterSetup.end(),
                                     [](const TLaterSetup& s) { return s.Colour != TGoInOut::White; }));
    EXPECT_EQ((std::vector<std::string>{"AW"}), record.Unkept);
}

TEST(GoInOutReader, CollectionsAndBoardSizes)
{
    const std::string text =
        "(;GN[one];B[aa])\n(;GN[two]SZ[9];B[bb])(;GN[three]SZ[19:19])(;SZ[ 13 : 13 ])(;SZ[5])"
        "(;SZ[4])(;SZ[20])(;SZ[19:13])(;SZ[nine])";
    const std::vector<TSgfGame> games = ReadSgfGames(text);
    ASSERT_EQ(9u, games.size());
    EXPECT_EQ("one", games[0].Record.GameName);
    // 0 marks a size that is refused. The record of such a game still has a usable board size, 19,
    // and Refusal says what was wrong with the SZ value.
    const int sizes[] = {19, 9, 19, 13, 5, 0, 0, 0, 0};
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(games[i].Size);
        EXPECT_EQ(sizes[i], games[i].BoardSize());
        EXPECT_EQ(sizes[i] == 0 ? 19 : sizes[i], games[i].Record.BoardSize);
        EXPECT_EQ(sizes[i] == 0, !games[i].Refusal().empty());
    }
    EXPECT_EQ("只支持5路到19路的棋盘：SZ[20]", games[6].Refusal());
    EXPECT_EQ("只支持方形棋盘：SZ[19:13]", games[7].Refusal());
    // The second argument limits how many games are read.
    EXPECT_EQ(1u, ReadSgfGames(text, 1).size());

    TGoInOut record;
    // Loading into a record takes the first game of a collection, so the refused sizes further on
    // do not matter.
    EXPECT_EQ(1, record.LoadSgfText(text));
    EXPECT_EQ("one", record.GameName);
    const struct {
        const char* Text;
        const char* Message;
        const char* English;
    } refused[] = {
        {"(;SZ[21]PB[x])", "只支持5路到19路的棋盘：SZ[21]", "only boards from 5x5 to 19x19 are supported: SZ[21]"},
        {"(;SZ[9:13]PB[x])", "只支持方形棋盘：SZ[9:13]", "only square boards are supported: SZ[9:13]"},
        {"(;GM[2]PB[x])", "不是围棋棋谱：GM[2]", "not a game of Go: GM[2]"},
        {"no game", "不是棋谱文件，其中没有SGF棋局", "no SGF game in the file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Text);
        try {
            record.LoadSgfText(c.Text);
            ADD_FAILURE() << "no error";
        } catch (const ERecordRefused& e) {
            EXPECT_EQ(c.Message, std::string(e.what()));
            EXPECT_EQ(c.English, e.English());
        }
        // Still the game loaded before the loop: a refusal must come before anything in the record
        // is changed.
        EXPECT_EQ("one", record.GameName);
    }
    EXPECT_EQ(1, record.LoadSgfText("(;GM[1]SZ[19];B[aa])"));
    // A 9x9 game is read and written with its size, and read back the same.
    EXPECT_EQ(2, record.LoadSgfText("(;GM[1]SZ[9]PB[x];B[ee];W[ii])"));
    EXPECT_EQ(9, record.BoardSize);
    const std::string written = record.SgfText();
    EXPECT_NE(std::string::npos, written.find("SZ[9]"));
    TGoInOut back;
    back.LoadSgfText(written);
    EXPECT_EQ(9, back.BoardSize);
    record.Clear();
    EXPECT_EQ(19, record.BoardSize);
}

TEST(GoInOutReader, Charsets)
{
    const std::string gbkName = ZhangXu;
    // A byte-order mark is reported as the reason where there is one, then a CA that is known;
    // otherwise the bytes decide, and Rule says how. CA[GB2312] is read as the wider GB18030.
    // Damage is counted in bytes over the whole file, but Lost is set only when a kept text
    // suffers: a bad byte in a comment leaves it false. The two bytes cut off in the game name
    // give a single "?".
    const struct {
        const char* Name;
        std::string Bytes;
        const char* PlayerBlack;  // UTF-8
        const char* GameName;     // UTF-8
        std::string Charset;
        std::string Rule;
        bool Lost;
    } cases[] = {
        {"GBK without CA", "(;PB[" + gbkName + "])", "张栩", "", "GB18030", "no CA; no UTF-8", false},
        {"ASCII only", "(;PB[Lee])", "Lee", "", "GB18030", "no CA; ASCII only", false},
        {"UTF-8 without CA", "(;PB[张栩])", "张栩", "", "UTF-8", "no CA; valid UTF-8", false},
        {"UTF-8 with CA", "(;CA[utf-8]PB[张栩])", "张栩", "", "UTF-8", "CA[utf-8]", false},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF(;PB[张栩])", "张栩", "", "UTF-8", "byte-order mark", false},
        {"CA[GB2312] is GB18030", "(;CA[GB2312]PB[" + gbkName + "])", "张栩", "", "GB18030", "CA[GB2312]", false},
        {"GB18030 four-byte characters", "(;CA[GB18030]PB[\x83\x33\x9a\x33])", "이", "", "GB18030", "CA[GB18030]",
         false},
        {"Shift_JIS", "(;CA[Shift_JIS]PB[\x8a\xbf\x8e\x9a])", "漢字", "", "SHIFT_JIS", "CA[Shift_JIS]", false},
        {"Big5", "(;CA[Big5]PB[\xb3\xaf])", "陳", "", "BIG5", "CA[Big5]", false},
        {"EUC-KR Hangul is kept", "(;CA[EUC-KR]PB[\xc0\xcc Lee])", "이 Lee", "", "EUC-KR", "CA[EUC-KR]", false},
        {"UTF-8 Hangul is kept", "(;PB[이창호])", "이창호", "", "UTF-8", "no CA; valid UTF-8", false},
        {"a CA of control bytes names no charset", "(;CA[\x1b!]PB[张栩])", "张栩", "", "UTF-8",
         "CA[\x1b!] unknown; valid UTF-8", false},
        {"unknown CA: the evidence decides", "(;CA[no-such-set]PB[张栩])", "张栩", "", "UTF-8",
         "CA[no-such-set] unknown; valid UTF-8", false},
        {"UTF-8 with a character cut off in the game name", "(;PB[蔡文驰]PW[柯洁]GN[第三届\xE5\xBC])", "蔡文驰",
         "第三届?", "UTF-8", "no CA; 2 damaged bytes", true},
        {"a bad byte in a comment leaves the names whole", "(;PB[蔡文驰]C[\xFF])", "蔡文驰", "", "UTF-8",
         "no CA; 1 damaged byte", false},
        {"GBK names, a UTF-8 game name: value by value", "(;PB[" + gbkName + "]PW[" + gbkName + "]GN[名人])", "张栩",
         "名人", "GB18030", "no CA; UTF-8 and GB18030 mixed, decided value by value", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TSgfGame> games = ReadSgfGames(c.Bytes);
        ASSERT_EQ(1u, games.size());
        const TGoInOut& record = games.front().Record;
        // The record holds GB18030 whichever charset was read, so its texts are converted before
        // they are compared with the table.
        EXPECT_EQ(c.PlayerBlack, Gb18030::ToUtf8(record.PlayerBlack));
        EXPECT_EQ(c.GameName, Gb18030::ToUtf8(record.GameName));
        EXPECT_EQ(c.Charset, record.Charset);
        EXPECT_EQ(c.Rule, games.front().CharsetRule);
        EXPECT_EQ(c.Lost, record.TextsLost);
    }
}

TEST(GoInOutReader, Utf16FilesWithAMark)
{
    // "(;PB[张栩]B[dd])" in UTF-16, both byte orders.
    const std::u16string text = u"(;PB[\u5F20\u6829];B[dd])";
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    // Every character here fits one 16-bit unit. U+5F20 becomes 20 5F in the little-endian text
    // and 5F 20 in the big-endian one, and the mark in front tells the reader which it is.
    for (const char16_t unit : text) {
        little += static_cast<char>(unit & 0xFF);
        little += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit & 0xFF);
    }
    for (const auto& [bytes, charset] : {std::pair{little, "UTF-16LE"}, std::pair{big, "UTF-16BE"}}) {
        SCOPED_TRACE(charset);
        TGoInOut record;
        EXPECT_EQ(1, record.LoadSgfText(bytes));
        EXPECT_EQ(ZhangXu, record.PlayerBlack);
        EXPECT_EQ(charset, record.Charset);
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
        // A second call overwrites the first, also through the other spelling. Keeping the first
        // value of a property given twice is the work of loading, not of SetProperty.
        record.SetProperty(c.Long, "l");
        EXPECT_EQ("l", record.*c.Field);
        // The name has to match as a whole: "KMX" must not be taken for KM.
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
    // SetProperty leaves the flag as it finds it: moves added this way neither set it, as AddMove
    // does, nor clear it.
    record.Modified = true;
    record.SetProperty("B", "aa");
    EXPECT_TRUE(record.Modified);
}

TEST(GoInOutReader, ResultGivesResultText)
{
    TGoInOut record;
    record.LoadSgfText("(;RE[B+R])");
    EXPECT_EQ("B+R", record.Result);
    EXPECT_EQ(Black + WinsByResignation, record.ResultText);
}

TEST(GoInOutReader, FilesThatCannotBeReadOrHoldNoGameLeaveTheRecordAlone)
{
    TempFolder folder;
    fs::create_directory(folder / "adir");
    WriteBytes(folder / "empty.sgf", "");
    WriteBytes(folder / "text.sgf", "hello (world) [x]");
    // The first two cannot be read, the others hold no game: one is empty, and the other has
    // brackets but no "(;" to start a game.
    for (const std::string& path :
         {folder / "missing.sgf", folder / "adir", folder / "empty.sgf", folder / "text.sgf"}) {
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
        // Nothing of the old game may be cleared until a new one has been found.
        EXPECT_EQ("x", record.PlayerBlack);
        EXPECT_EQ(4, record.MoveCount);
        EXPECT_EQ(3, record.LibraryStart);
        EXPECT_TRUE(record.Modified);
    }
}

TEST(GoInOutReader, InputsThatMayNeverEndAreRefusedBeforeReading)
{
    // A FIFO nobody writes to would be waited for, /dev/zero read for ever; a file beyond 1 GB
    // (sparse here) is no game record.
    TempFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string huge = folder / "huge.sgf";
    WriteBytes(huge, "(;B[dd])");
    // One byte more than 1 GB. The file begins with a valid game, so its size is the only ground
    // for refusing it.
    fs::resize_file(huge, (std::uintmax_t(1) << 30) + 1);
    const struct {
        std::string Path;
        const char* Reason;
    } cases[] = {
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {huge, "it is larger than 1 GB"},
    };
    ::alarm(10);  // a reader that waits fails the test instead of hanging it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        TGoInOut record = RecordWithMoves(4);
        try {
            record.LoadSgfFile(c.Path);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            const std::string expected = "Cannot open file \"" + c.Path + "\": " + c.Reason;
            // rfind with position 0 finds the text only at the very start, so this asks whether
            // the message begins with it; more may follow.
            EXPECT_EQ(0u, std::string(e.what()).rfind(expected, 0)) << e.what();
        }
        EXPECT_EQ(4, record.MoveCount);
    }
    ::alarm(0);
}

TEST(GoInOutReader, FileLargerThanTheReadBufferReadsLikeMemory)
{
    // Values and names that straddle the reader's buffer edges must scan as one.
    TempFolder folder;
    // Four bytes and 65,530 letters come before the bracket, which puts P at byte 65,535 and B at
    // 65,536, counted from 0: the name lies across a 64 KB edge. The value after it runs across
    // the next edge, at 131,072.
    std::string text = "(;C[" + std::string(65530, 'c') + "]PB[" + std::string(100000, 'p') + "]";
    for (int i = 0; i < 30000; ++i)
        text += i % 2 ? ";W[pp]" : ";B[dd]";
    text += ")";
    WriteBytes(folder / "big.sgf", text);

    TGoInOut fromFile, fromMemory;
    EXPECT_EQ(30000, fromFile.LoadSgfFile(folder / "big.sgf"));
    fromMemory.LoadSgfText(text);
    EXPECT_EQ(fromMemory.PlayerBlack, fromFile.PlayerBlack);
    // Checks the length by itself, since two texts cut short in the same way would still be equal.
    EXPECT_EQ(100000u, fromFile.PlayerBlack.size());
    EXPECT_EQ(MovesOf(fromMemory), MovesOf(fromFile));
}

TEST(GoInOutReader, FileFromAnEditorWithVariationsAndSetup)
{
    TGoInOut record;
    EXPECT_EQ(6, record.LoadSgfFile(TARVEL_FIXTURES "/record/handicap_variations.sgf"));
    EXPECT_EQ("Alice Smith", record.PlayerBlack);
    EXPECT_EQ("Bob", record.PlayerWhite);
    EXPECT_EQ("3d", record.BlackRank);
    EXPECT_EQ("5d", record.WhiteRank);
    EXPECT_EQ("0.5", record.Komi);
    EXPECT_EQ("2", record.Handicap);
    EXPECT_EQ("W+2.5", record.Result);
    EXPECT_EQ(White + Wins + "2.5" + Points, record.ResultText);
    EXPECT_EQ("Club Championship", record.Event);
    EXPECT_EQ("Town Hall", record.Place);
    EXPECT_EQ((std::vector<TRecordPoint>{{3, 15}, {15, 3}}), record.SetupBlack);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{16, 15}, {14, 16}, {3, 3}, {5, 2}, {2, 5}, {9, 3}}), MovesOf(record));
    // White starts and the colours alternate from there, so move 5, the sixth, is Black's.
    EXPECT_EQ(TGoInOut::White, record.MoveColour(0));
    EXPECT_EQ(TGoInOut::Black, record.MoveColour(5));
    EXPECT_EQ(2, record.VariationsDropped);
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
    // The file has the result in Chinese and Result keeps it so. It is already complete, so
    // ResultText ends up with the same bytes.
    EXPECT_EQ(Black + WinsByResignation, record.Result);
    EXPECT_EQ(record.Result, record.ResultText);
    std::int32_t column = 0, row = 0;
    // Index 15 is the last of the sixteen moves, counted from 0.
    record.GetMove(15, column, row);
    EXPECT_EQ(16, column);
    EXPECT_EQ(8, row);
}
