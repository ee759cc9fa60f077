#include "library/LibraryStore.h"

#include "LibraryTestSupport.h"
#include "library/FieldText.h"
#include "library/StoredMoves.h"
#include "record/Errors.h"
#include "record/Gb18030.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using ::testing::HasSubstr;

namespace {

// GBK words of the results: 黑中盘胜.
const std::string BlackWinsByResignation = "\xBA\xDA\xD6\xD0\xC5\xCC\xCA\xA4";

TGoInOut GameOf(int moves, const std::string& name = "Game")
{
    TGoInOut record;
    record.GameName = name;
    record.PlayerBlack = "Black";
    record.PlayerWhite = "White";
    for (int i = 0; i < moves; ++i)
        record.AddMove(static_cast<std::uint8_t>(i % 19), static_cast<std::uint8_t>((i / 19) % 19));
    return record;
}

// The record that the row at recNo reads back as.
TGoInOut ReadRow(TTarvelDbf& store, std::int32_t recNo)
{
    store.Table.SetRecNo(recNo);
    EXPECT_EQ(recNo, store.Table.RecNo());
    TGoInOut record;
    store.ReadGame(record);
    return record;
}

std::vector<std::uint8_t> MovesOf(const TGoInOut& record)
{
    return std::vector<std::uint8_t>(record.Moves.begin(), record.Moves.begin() + 2 * record.MoveCount);
}

class LibraryStoreTest : public ::testing::Test {
protected:
    TempFolder Folder;
    std::string Name = Folder / "games.dbf";
    std::string Moves = Folder / "games.Dat";
    TTarvelDbf Store;

    void SetUp() override { ASSERT_NE(nullptr, Store.CreateLibrary(Name)); }

    // Sets a field of the row at recNo, as a damaged or foreign file would hold it.
    void SetRowField(std::int32_t recNo, const char* field, const std::string& text)
    {
        Store.Table.SetRecNo(recNo);
        Store.Table.Edit();
        Store.Table.SetFieldText(field, text);
        Store.Table.Post();
    }
};

}  // namespace

TEST_F(LibraryStoreTest, NewLibraryAndFirstBlocks)
{
    EXPECT_EQ(673u, FileBytes(Name).size());
    EXPECT_EQ(0u, FileBytes(Moves).size());
    EXPECT_TRUE(Store.IsOpen);

    TGoInOut first = GameOf(0);
    first.AddMove(3, 15);
    Store.AddGame(first);
    EXPECT_EQ(1, first.LibraryStart);
    EXPECT_EQ(Store.LibraryFile(), first.LibraryFile);
    auto dat = FileBytes(Moves);
    ASSERT_EQ(700u, dat.size());
    EXPECT_EQ(4, dat[0]);
    EXPECT_EQ(16, dat[1]);
    EXPECT_EQ(std::vector<std::uint8_t>(698, 0), std::vector<std::uint8_t>(dat.begin() + 2, dat.end()));

    TGoInOut empty = GameOf(0);
    Store.AddGame(empty);
    EXPECT_EQ(2, empty.LibraryStart);
    dat = FileBytes(Moves);
    ASSERT_EQ(1400u, dat.size());
    EXPECT_EQ(std::vector<std::uint8_t>(700, 0), std::vector<std::uint8_t>(dat.begin() + 700, dat.end()));
    EXPECT_EQ("0", Store.Table.FieldText("COUNT"));
    EXPECT_EQ("2", Store.Table.FieldText("START"));
    EXPECT_EQ(673u + 2 * 413, FileBytes(Name).size());
}

TEST_F(LibraryStoreTest, SetupStonesColoursAndPassesAreStoredAndReadBack)
{
    // A handicap game with PL, a move out of turn and passes.
    TGoInOut game = GameOf(0);
    game.Handicap = "3";
    game.SetupBlack = {{3, 3}, {15, 15}, {3, 15}};
    game.SetupWhite = {{9, 9}};
    game.PlayerToMove = TGoInOut::White;
    game.AddMove(16, 3, TGoInOut::White);
    game.AddMove(2, 2, TGoInOut::White);
    game.AddPass(TGoInOut::Black);
    game.AddMove(10, 10, TGoInOut::White);
    game.AddPass(TGoInOut::Black);
    Store.AddGame(game);
    EXPECT_EQ("SETUP 6 PL W", Trimmed(Store.Table.FieldText("MEMO")));

    // Setup as leading moves, black and white in turn, a filler (21, 21) where white has no stone
    // left and before each move out of turn; passes as (20, 20). Strict alternation from black.
    const std::vector<std::uint8_t> expected = {4,  4,  10, 10, 16, 16, 21, 21, 4,  16, 21, 21, 21,
                                                21, 17, 4,  21, 21, 3,  3,  20, 20, 11, 11, 20, 20};
    EXPECT_EQ(std::to_string(expected.size() / 2), Trimmed(Store.Table.FieldText("COUNT")));
    const auto dat = FileBytes(Moves);
    const auto storedEnd = dat.begin() + static_cast<std::ptrdiff_t>(expected.size());
    EXPECT_EQ(expected, std::vector<std::uint8_t>(dat.begin(), storedEnd));

    const TGoInOut back = ReadRow(Store, 1);
    EXPECT_EQ(game.SetupBlack, back.SetupBlack);
    EXPECT_EQ(game.SetupWhite, back.SetupWhite);
    EXPECT_EQ(game.PlayerToMove, back.PlayerToMove);
    EXPECT_EQ("3", back.Handicap);
    EXPECT_EQ(game.PlayerBlack, back.PlayerBlack);
    ASSERT_EQ(game.MoveCount, back.MoveCount);
    for (int i = 0; i < game.MoveCount; ++i) {
        std::int32_t c = 0, r = 0, bc = 0, br = 0;
        game.GetMove(i, c, r);
        back.GetMove(i, bc, br);
        EXPECT_EQ(std::make_pair(c, r), std::make_pair(bc, br)) << i;
        EXPECT_EQ(game.MoveColour(i), back.MoveColour(i)) << i;
    }
    EXPECT_EQ(game.SgfText(), back.SgfText());

    // An ordinary game is stored as before, with an empty MEMO.
    TGoInOut plain = GameOf(3);
    Store.AddGame(plain);
    EXPECT_EQ("", Trimmed(Store.Table.FieldText("MEMO")));
    EXPECT_FALSE(ReadRow(Store, 2).NeedsColours());

    // Other boards say so at the MEMO's end, alone or after the setup; other MEMOs are 19x19.
    const struct {
        int Size;
        bool Handicap;
        const char* Memo;
    } boards[] = {{9, false, "SZ 9"}, {13, true, "SETUP 4 PL W SZ 13"}, {19, false, ""}};
    int row = 2;
    for (const auto& b : boards) {
        SCOPED_TRACE(b.Memo);
        TGoInOut small;
        small.BoardSize = b.Size;
        if (b.Handicap) {
            small.SetupBlack = {{3, 3}, {9, 9}};
            small.PlayerToMove = TGoInOut::White;
        }
        small.AddMove(2, 2, b.Handicap ? TGoInOut::White : TGoInOut::Black);
        const auto last = static_cast<std::uint8_t>(b.Size - 1);
        small.AddMove(last, last, b.Handicap ? TGoInOut::Black : TGoInOut::White);
        Store.AddGame(small);
        ++row;
        EXPECT_EQ(b.Memo, Trimmed(Store.Table.FieldText("MEMO")));
        const TGoInOut read = ReadRow(Store, row);
        EXPECT_EQ(b.Size, read.BoardSize);
        EXPECT_EQ(small.SetupBlack, read.SetupBlack);
        EXPECT_EQ(2, read.MoveCount);
        EXPECT_EQ(small.SgfText(), read.SgfText());
    }
    for (const char* other : {"SZ 4", "SZ 21", "SZ 9x", "note SZ9", "XSZ 9"}) {
        TGoInOut read;
        TStoredMoves::Decode({3, 3}, other, read);
        EXPECT_EQ(19, read.BoardSize) << other;
        EXPECT_EQ(1, read.MoveCount) << other;
    }
}

TEST_F(LibraryStoreTest, RowRoundTripTrimsAndUsesTheRules)
{
    TGoInOut record = GameOf(3, "  ");
    record.Event = "Cup ";
    record.PlayerBlack = " \xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5\xCE\xE5";  // 13 bytes: cut to 12
    record.Komi = "6.5";
    record.Result = "B+R";
    record.ParseResult(record.Result);
    record.Date = "2024-01-15";
    record.Place = "Beijing";
    record.BlackRank = "9d";
    record.WhiteRank = "8d";
    record.Round = "1";
    record.Time = "3h";
    record.Handicap = "0";
    record.User = "me";
    record.Source = "src";
    Store.AddGame(record);
    EXPECT_EQ("Cup ", Store.Table.FieldText("GAMENAME"));  // stored untrimmed
    EXPECT_EQ(BlackWinsByResignation, Store.Table.FieldText("RESULT"));

    TGoInOut back = ReadRow(Store, 1);
    EXPECT_EQ("Cup", back.GameName);
    EXPECT_EQ("Cup", back.Event);
    // Cut at the last whole character that fits, never in the middle of one.
    EXPECT_EQ("\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5", back.PlayerBlack);
    EXPECT_EQ(BlackWinsByResignation, back.Result);
    EXPECT_EQ(BlackWinsByResignation, back.ResultText);
    for (auto [got, want] : {std::pair{back.Komi, "6.5"},
                             {back.Date, "2024-01-15"},
                             {back.Place, "Beijing"},
                             {back.BlackRank, "9d"},
                             {back.WhiteRank, "8d"},
                             {back.Round, "1"},
                             {back.Time, "3h"},
                             {back.Handicap, "0"},
                             {back.User, "me"},
                             {back.Source, "src"},
                             {back.PlayerWhite, "White"}})
        EXPECT_EQ(want, got);
    EXPECT_EQ(3, back.MoveCount);
    EXPECT_EQ(MovesOf(record), MovesOf(back));
    EXPECT_EQ(1, back.LibraryStart);
    EXPECT_EQ(Store.LibraryFile(), back.LibraryFile);
}

TEST_F(LibraryStoreTest, StoringOwnRecordAgainRewritesItsRowAndBlock)
{
    TGoInOut a = GameOf(10, "A");
    TGoInOut b = GameOf(20, "B");
    Store.AddGame(a);
    Store.AddGame(b);
    TGoInOut again = ReadRow(Store, 1);
    again.PlayerBlack = "Changed";
    again.AddMove(5, 5);
    Store.AddGame(again);  // from this library: its own row is updated, not copied
    Store.StoreGame(again);
    EXPECT_EQ(2, Store.Table.RecordCount());
    EXPECT_EQ(1400u, FileBytes(Moves).size());
    const TGoInOut back = ReadRow(Store, 1);
    EXPECT_EQ("Changed", back.PlayerBlack);
    EXPECT_EQ(11, back.MoveCount);
    EXPECT_EQ(1, back.LibraryStart);
    EXPECT_EQ(MovesOf(b), MovesOf(ReadRow(Store, 2)));
}

TEST_F(LibraryStoreTest, DeletedRowKeepsItsBlockAndNewGamesGoToTheEnd)
{
    TGoInOut a = GameOf(5, "A");
    Store.AddGame(a);
    Store.Table.SetRecNo(1);
    Store.Table.Delete();
    TGoInOut b = GameOf(6, "B");
    Store.AddGame(b);
    EXPECT_EQ(2, b.LibraryStart);
    EXPECT_EQ(1400u, FileBytes(Moves).size());

    // The deleted row's record is no longer found: storing it adds a new row, never over the last.
    a.PlayerBlack = "Back";
    Store.StoreGame(a);
    EXPECT_EQ(3, Store.Table.RecordCount());
    EXPECT_EQ(3, a.LibraryStart);
    EXPECT_EQ("B", ReadRow(Store, 2).GameName);
    EXPECT_EQ(6, ReadRow(Store, 2).MoveCount);
    EXPECT_EQ("Back", ReadRow(Store, 3).PlayerBlack);
}

TEST_F(LibraryStoreTest, RecordNotLocatedBecomesANewRow)
{
    TGoInOut a = GameOf(5, "A");
    Store.AddGame(a);
    TGoInOut stray = GameOf(7, "Stray");
    stray.LibraryStart = 9;  // claims a block this library never gave out
    stray.LibraryFile = Store.LibraryFile();
    Store.StoreGame(stray);
    EXPECT_EQ(2, Store.Table.RecordCount());
    EXPECT_EQ("A", ReadRow(Store, 1).GameName);
    EXPECT_EQ(5, ReadRow(Store, 1).MoveCount);
    EXPECT_EQ(2, stray.LibraryStart);
    EXPECT_FALSE(Store.LocateRow("START", "9"));
    EXPECT_TRUE(Store.LocateRow("start", "2"));
    EXPECT_EQ(2, Store.Table.RecNo());
}

TEST_F(LibraryStoreTest, RecordOfAnotherLibraryIsAddedNotReplacingItsNamesake)
{
    TTarvelDbf other;
    ASSERT_NE(nullptr, other.CreateLibrary(Folder / "other.dbf"));
    TGoInOut foreign = GameOf(4, "Foreign");
    other.AddGame(foreign);
    TGoInOut fromOther = ReadRow(other, 1);
    ASSERT_EQ(1, fromOther.LibraryStart);

    TGoInOut mine = GameOf(8, "Mine");
    Store.AddGame(mine);
    ASSERT_EQ(1, mine.LibraryStart);
    Store.StoreGame(fromOther);  // START 1 here is "Mine"
    EXPECT_EQ(2, Store.Table.RecordCount());
    EXPECT_EQ("Mine", ReadRow(Store, 1).GameName);
    EXPECT_EQ(8, ReadRow(Store, 1).MoveCount);
    EXPECT_EQ("Foreign", ReadRow(Store, 2).GameName);
    EXPECT_EQ(2, fromOther.LibraryStart);
    EXPECT_EQ(Store.LibraryFile(), fromOther.LibraryFile);
}

TEST_F(LibraryStoreTest, LongGamesTakeConsecutiveBlocksAndMoveWhenTheyGrow)
{
    TGoInOut small = GameOf(100, "Small");
    TGoInOut exact = GameOf(350, "Exact");
    TGoInOut longer = GameOf(351, "Longer");
    TGoInOut huge = GameOf(1000, "Huge");
    for (TGoInOut* r : {&small, &exact, &longer, &huge})
        Store.AddGame(*r);
    EXPECT_EQ(1, small.LibraryStart);
    EXPECT_EQ(2, exact.LibraryStart);
    EXPECT_EQ(3, longer.LibraryStart);  // blocks 3 and 4
    EXPECT_EQ(5, huge.LibraryStart);    // blocks 5, 6 and 7
    EXPECT_EQ(7u * 700, FileBytes(Moves).size());
    auto dat = FileBytes(Moves);
    EXPECT_EQ(longer.Moves[700] + 1, dat[3 * 700]);  // move 351 opens block 4
    EXPECT_EQ(0, dat[3 * 700 + 2]);
    for (auto [recNo, record] : {std::pair{1, &small}, {2, &exact}, {3, &longer}, {4, &huge}}) {
        const TGoInOut back = ReadRow(Store, recNo);
        EXPECT_EQ(record->MoveCount, back.MoveCount);
        EXPECT_EQ(MovesOf(*record), MovesOf(back));
    }

    // Grown past its one block: it moves to new blocks at the end; its neighbour is untouched.
    TGoInOut grown = ReadRow(Store, 1);
    while (grown.MoveCount < 400)
        grown.AddMove(18, 18);
    Store.StoreGame(grown);
    EXPECT_EQ(8, grown.LibraryStart);
    EXPECT_EQ(9u * 700, FileBytes(Moves).size());
    EXPECT_EQ(MovesOf(grown), MovesOf(ReadRow(Store, 1)));
    EXPECT_EQ("8", Store.Table.FieldText("START"));
    EXPECT_EQ(MovesOf(exact), MovesOf(ReadRow(Store, 2)));

    // Shrunk within its blocks: it stays.
    TGoInOut shrunk = ReadRow(Store, 4);
    shrunk.MoveCount = 360;
    Store.StoreGame(shrunk);
    EXPECT_EQ(5, shrunk.LibraryStart);
    EXPECT_EQ(9u * 700, FileBytes(Moves).size());
    EXPECT_EQ(MovesOf(shrunk), MovesOf(ReadRow(Store, 4)));

    TGoInOut tooLong = GameOf(10000);
    EXPECT_THROW(Store.AddGame(tooLong), DbfError);
    EXPECT_EQ(4, Store.Table.RecordCount());
    EXPECT_EQ(9u * 700, FileBytes(Moves).size());
}

TEST_F(LibraryStoreTest, RowClaimingMoreMovesThanItsBlockNeverWritesOverTheNextGame)
{
    // Libraries that kept only the first 350 moves of a longer game in its one block: such a
    // row's COUNT reaches into the next block, where another game (here live, then deleted) begins.
    for (int k = 0; k < 2; ++k) {
        TGoInOut cut = GameOf(350, "Cut");
        TGoInOut next = GameOf(20 + k, "Next");
        Store.AddGame(cut);
        Store.AddGame(next);
    }
    Store.Table.SetRecNo(4);
    Store.Table.Delete();
    const auto before = FileBytes(Moves);
    for (std::int32_t recNo : {1, 3}) {
        SCOPED_TRACE(recNo);
        SetRowField(recNo, "COUNT", "360");
        TGoInOut game = ReadRow(Store, recNo);
        ASSERT_EQ(360, game.MoveCount);
        Store.StoreGame(game);
        EXPECT_GT(game.LibraryStart, 4);  // new blocks at the end
        EXPECT_EQ(MovesOf(game), MovesOf(ReadRow(Store, recNo)));
    }
    const auto after = FileBytes(Moves);
    ASSERT_EQ(8u * 700, after.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
}

TEST_F(LibraryStoreTest, TwoRowsNamingOneStartKeepBothGamesWhenOneIsStoredAgain)
{
    // A damaged library whose rows 1 and 2 both name block 1: row 1 reads the first six of the
    // twenty moves that row 2 reads there. Row 1 stored back with a seventh move must leave row 2's
    // game as it was.
    TGoInOut game = GameOf(20, "Long");
    Store.AddGame(game);
    TGoInOut other = GameOf(3, "Other");
    Store.AddGame(other);
    SetRowField(1, "COUNT", "6");
    SetRowField(2, "START", "1");
    SetRowField(2, "COUNT", "20");
    Store.CloseLibrary();
    ASSERT_NE(nullptr, Store.OpenLibrary(Name));
    ASSERT_EQ(MovesOf(game), MovesOf(ReadRow(Store, 2)));

    TGoInOut shorter = ReadRow(Store, 1);
    ASSERT_EQ(6, shorter.MoveCount);
    shorter.AddMove(3, 15);
    Store.StoreGame(shorter);
    EXPECT_GT(shorter.LibraryStart, 2) << "new blocks, not the shared one";
    EXPECT_EQ(MovesOf(shorter), MovesOf(ReadRow(Store, 1)));
    EXPECT_EQ(MovesOf(game), MovesOf(ReadRow(Store, 2)));
}

TEST_F(LibraryStoreTest, CountPaddedAsOtherWritersPadIsTrimmedWhenStoredAgain)
{
    TGoInOut game = GameOf(400);
    Store.AddGame(game);  // blocks 1 and 2
    SetRowField(1, "COUNT", "400 ");
    for (int k = 0; k < 3; ++k) {
        TGoInOut back = ReadRow(Store, 1);
        Store.StoreGame(back);
        EXPECT_EQ(1, back.LibraryStart);
    }
    EXPECT_EQ(1400u, FileBytes(Moves).size());
    EXPECT_EQ(MovesOf(game), MovesOf(ReadRow(Store, 1)));
}

TEST_F(LibraryStoreTest, CutMoveFileNeverGivesANewGameTheBlocksOfAnOldRow)
{
    // Rows 2 and 3 claim blocks 2 to 4, which the cut move file no longer holds; a deleted row
    // claims block 5 and a damaged one a block no library of two rows could reach.
    std::vector<TGoInOut> games = {GameOf(3, "A"), GameOf(400, "B"), GameOf(5, "C"), GameOf(6, "D"), GameOf(7, "E")};
    for (TGoInOut& g : games)
        Store.AddGame(g);
    Store.Table.SetRecNo(4);
    Store.Table.Delete();
    SetRowField(5, "START", "99999999");
    Store.CloseLibrary();
    auto dat = FileBytes(Moves);
    dat.resize(700);
    WriteBytes(Moves, dat);

    ASSERT_NE(nullptr, Store.OpenLibrary(Name));
    TGoInOut added = GameOf(9, "New");
    Store.AddGame(added);
    EXPECT_EQ(6, added.LibraryStart);
    EXPECT_EQ(6u * 700, FileBytes(Moves).size());
    EXPECT_EQ(MovesOf(added), MovesOf(ReadRow(Store, 6)));
    EXPECT_EQ(MovesOf(games[0]), MovesOf(ReadRow(Store, 1)));
    for (std::int32_t recNo : {2, 3}) {
        SCOPED_TRACE(recNo);
        Store.Table.SetRecNo(recNo);
        TGoInOut old;
        try {
            Store.ReadGame(old);
        } catch (const std::exception&) {
            continue;
        }
        EXPECT_NE(MovesOf(added), MovesOf(old));
    }
    TGoInOut next = GameOf(2, "Next");  // and the one after it follows on
    Store.AddGame(next);
    EXPECT_EQ(7, next.LibraryStart);
}

TEST_F(LibraryStoreTest, PartialMoveFileTailIsOverwrittenByTheNextBlock)
{
    TGoInOut a = GameOf(3);
    Store.AddGame(a);
    Store.CloseLibrary();
    auto dat = FileBytes(Moves);
    dat.resize(1000, 0xEE);
    WriteBytes(Moves, dat);
    ASSERT_NE(nullptr, Store.OpenLibrary(Name));
    TGoInOut b = GameOf(2);
    Store.AddGame(b);
    EXPECT_EQ(2, b.LibraryStart);
    EXPECT_EQ(1400u, FileBytes(Moves).size());
}

TEST_F(LibraryStoreTest, DamagedStartOrCountGivesClearErrors)
{
    TGoInOut a = GameOf(3);
    Store.AddGame(a);
    struct Case {
        const char* Name;
        const char* Field;
        std::string Text;
        const char* Message;
    } cases[] = {
        {"COUNT not a number", "COUNT", "abc", "'abc' is not a valid integer value"},
        {"COUNT with a letter", "COUNT", "3x", "'3x' is not a valid integer value"},
        {"COUNT empty", "COUNT", "", "'' is not a valid integer value"},
        {"COUNT negative", "COUNT", "-2", "COUNT -2"},
        {"START zero", "START", "0", "START 0"},
        {"START negative", "START", "-7", "START -7"},
        {"START past int", "START", "99999999999", "'99999999999' is not a valid integer value"},
        {"START past the move file", "START", "2", "Stream read error"},
        {"COUNT past the move file", "COUNT", "351", "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetRowField(1, "START", "1");
        SetRowField(1, "COUNT", "3");
        SetRowField(1, c.Field, c.Text);
        TGoInOut record;
        try {
            Store.ReadGame(record);
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.Message));
        }
        EXPECT_EQ(-1, record.LibraryStart);
    }
}

TEST_F(LibraryStoreTest, MovesCutFromTheMoveFileAreAnErrorNamingTheRow)
{
    // The second game's block zeroed in place (a hole in the file): its two moves are not there,
    // and reading them as moves would make up the points (255, 255).
    for (int moves : {3, 2, 1}) {
        TGoInOut game = GameOf(moves);
        Store.AddGame(game);
    }
    {
        std::fstream dat(Moves, std::ios::in | std::ios::out | std::ios::binary);
        dat.seekp(700 + 2);
        dat.write("\0\0", 2);
    }
    try {
        ReadRow(Store, 2);
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("row 2"));
    }
    EXPECT_EQ(1, ReadRow(Store, 3).MoveCount);
}

TEST_F(LibraryStoreTest, NumbersThatDoNotFitTheirFieldsAreRefusedBeforeWriting)
{
    // Damaged or foreign library tables: START one character wide, COUNT not a character field.
    struct Case {
        const char* Name;
        const char* Field;
        const char* Spec;
        int GamesStored;
    } cases[] = {
        {"START too narrow for block 10", "START", "START;C;1;0", 9},
        {"COUNT as a number field", "COUNT", "COUNT;N;4;0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = Folder / (std::string(c.Field) + ".dbf");
        {
            TDbfTable table;
            table.TableName = name;
            for (const std::string& spec : TTarvelDbf::LibraryFieldSpecs())
                table.FieldSpecs.push_back(spec.rfind(c.Field, 0) == 0 ? c.Spec : spec);
            table.CreateTable();
        }
        std::ofstream(TTarvelDbf::MoveFileName(name));
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.OpenLibrary(name));
        for (int i = 0; i < c.GamesStored; ++i) {
            TGoInOut game = GameOf(2);
            store.AddGame(game);
        }
        const auto moves = FileBytes(TTarvelDbf::MoveFileName(name));
        TGoInOut refused = GameOf(2);
        try {
            store.AddGame(refused);
            ADD_FAILURE() << "stored";
        } catch (const DbfError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("the field ") + c.Field));
        }
        EXPECT_EQ(-1, refused.LibraryStart);
        EXPECT_EQ(c.GamesStored, store.Table.RecordCount());
        EXPECT_EQ(TDataSetState::Browse, store.Table.State());
        EXPECT_EQ(moves, FileBytes(TTarvelDbf::MoveFileName(name)));
    }
}

TEST_F(LibraryStoreTest, OpenAndCreateFailuresLeaveTheStoreClosed)
{
    TGoInOut a = GameOf(3);
    Store.AddGame(a);
    Store.CloseLibrary();
    EXPECT_FALSE(Store.IsOpen);
    EXPECT_EQ("", Store.Table.TableName);

    EXPECT_EQ(nullptr, Store.OpenLibrary(Folder / "none.dbf"));
    std::filesystem::rename(Moves, Folder / "games.DAT");  // the move file under another case
    ASSERT_NE(nullptr, Store.OpenLibrary(Name));
    EXPECT_EQ(3, ReadRow(Store, 1).MoveCount);
    Store.CloseLibrary();
    std::filesystem::remove(Folder / "games.DAT");
    EXPECT_EQ(nullptr, Store.OpenLibrary(Name));
    EXPECT_FALSE(Store.IsOpen);
    EXPECT_THAT(TTarvelDbf::MissingFileError(Name).what(), HasSubstr("move file \"" + Moves + "\" does not exist"));
    EXPECT_THAT(TTarvelDbf::MissingFileError(Folder / "none.dbf").what(), HasSubstr("none.dbf\": the file does not"));

    // Overwriting declined: nothing touched.
    const auto before = FileBytes(Name);
    EXPECT_EQ(nullptr, Store.CreateLibrary(Name));
    EXPECT_EQ(before, FileBytes(Name));
    EXPECT_FALSE(Store.IsOpen);

    // An empty name asks for one.
    Store.OnGetTableName = [&](std::string& name) { name = Folder / "asked"; };
    ASSERT_NE(nullptr, Store.CreateLibrary(""));
    EXPECT_TRUE(std::filesystem::exists(Folder / "asked.Dat"));
    EXPECT_EQ(TTarvelDbf::MoveFileName("/a.b/c"), "/a.b/c.Dat");
    EXPECT_EQ(TTarvelDbf::MoveFileName("x/games.txt.dbf"), "x/games.txt.Dat");
}

TEST_F(LibraryStoreTest, ImportReadsFilesAndRefusesUnreadableOnes)
{
    const std::string sgf = Folder / "a.sgf";
    std::ofstream(sgf) << SgfOfMoves(5);
    Store.ImportFile(sgf);
    EXPECT_EQ(1, Store.Table.RecordCount());
    EXPECT_EQ(1, Store.ImportRecord.LibraryStart);
    EXPECT_THROW(Store.ImportFile(Folder / "missing.sgf"), EInOutError);
    EXPECT_EQ(1, Store.Table.RecordCount());
    EXPECT_EQ(700u, FileBytes(Moves).size());
    const TGoInOut back = ReadRow(Store, 1);
    EXPECT_EQ("Game", back.GameName);
    EXPECT_EQ(5, back.MoveCount);
}

TEST_F(LibraryStoreTest, ImportTakesEveryGameOfACollection)
{
    const std::string sgf = Folder / "collection.sgf";
    std::ofstream(sgf) << "(;GN[one]PB[a];B[dd];W[pp])\n(;GN[big]SZ[21];B[cc])\n"
                          "(;GN[two]CA[UTF-8]PB[이창호];B[qd](;W[dc])(;W[cd]))(;GN[three]AB[dd][pd]PL[W];W[pp])";
    Store.ImportFile(sgf);
    EXPECT_EQ(3, Store.ImportCounts.Imported);
    EXPECT_EQ(1, Store.ImportCounts.OtherBoards);
    EXPECT_EQ(0, Store.ImportCounts.TextsLost);
    ASSERT_EQ(3, Store.Table.RecordCount());
    EXPECT_EQ("one", ReadRow(Store, 1).GameName);
    EXPECT_EQ("\x83\x33\x9a\x33\x83\x34\x96\x38\x83\x36\x9a\x33", ReadRow(Store, 2).PlayerBlack);  // 이창호
    EXPECT_EQ(2, ReadRow(Store, 2).MoveCount);
    const TGoInOut three = ReadRow(Store, 3);
    EXPECT_EQ((std::vector<TRecordPoint>{{3, 3}, {15, 3}}), three.SetupBlack);
    EXPECT_EQ(TGoInOut::White, three.MoveColour(0));

    const std::string text = Folder / "notes.sgf";
    std::ofstream(text) << "no game in here";
    EXPECT_THROW(Store.ImportFile(text), EInOutError);
    EXPECT_EQ(3, Store.Table.RecordCount());
}

TEST_F(LibraryStoreTest, KilledImportLosesNoReportedGame)
{
    const std::string sgf = Folder / "a.sgf";
    std::ofstream(sgf) << SgfOfMoves(30);
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    Store.CloseLibrary();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        TTarvelDbf store;
        if (store.OpenLibrary(Name) == nullptr)
            ::_exit(2);
        // Imports until it is killed (bounded, should the parent be gone), reporting each game.
        for (int i = 0; i < 100000; ++i) {
            store.ImportFile(sgf);
            const char done = 1;
            if (::write(pipeEnds[1], &done, 1) != 1)
                ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int reported = 0;
    char byte = 0;
    while (reported < 40 && ::read(pipeEnds[0], &byte, 1) == 1)
        ++reported;
    ::kill(child, SIGKILL);  // in the middle of an import, with nothing closed
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    while (::read(pipeEnds[0], &byte, 1) == 1)  // games reported before the kill landed
        ++reported;
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, 40);
    ASSERT_NE(nullptr, Store.OpenLibrary(Name));
    // Every reported game is there; at most one more (finished but not yet reported).
    const std::int32_t rows = Store.Table.RecordCount();
    EXPECT_GE(rows, reported);
    EXPECT_LE(rows, reported + 1);
    for (int recNo = 1; recNo <= rows; ++recNo) {
        const TGoInOut back = ReadRow(Store, recNo);
        EXPECT_EQ(30, back.MoveCount) << recNo;
        EXPECT_EQ(recNo, back.LibraryStart) << recNo;
    }
    // The library goes on from there: the next game gets the next row and a block of its own.
    TGoInOut next = GameOf(3);
    Store.AddGame(next);
    EXPECT_EQ(rows + 1, Store.Table.RecordCount());
    EXPECT_GT(next.LibraryStart, rows);
}

namespace {

// Follows the tracked files through every write and flush: Written is what the program wrote,
// Durable what stood at each file's last flush, which is all a power cut leaves on the disk.
class TPowerCutJournal : public TFileJournal {
public:
    explicit TPowerCutJournal(const std::vector<std::string>& files)
    {
        for (const std::string& f : files)
            Written[f] = Durable[f] = FileBytes(f);
        TPosixFile::Journal = this;
    }
    ~TPowerCutJournal() override { TPosixFile::Journal = nullptr; }

    void Wrote(const std::string& file, std::int64_t offset, const void* bytes, std::size_t count) override
    {
        auto it = Written.find(file);
        ASSERT_NE(Written.end(), it) << file;
        std::vector<std::uint8_t>& b = it->second;
        const auto at = static_cast<std::size_t>(offset);
        if (b.size() < at + count)
            b.resize(at + count, 0);
        std::memcpy(b.data() + at, bytes, count);
    }
    void Truncated(const std::string& file, std::int64_t length) override
    {
        Written.at(file).resize(static_cast<std::size_t>(length));
    }
    void Flushed(const std::string& file) override { Durable.at(file) = Written.at(file); }

    // The files as the power cut leaves them.
    void Cut()
    {
        TPosixFile::Journal = nullptr;
        for (const auto& [file, bytes] : Durable)
            WriteBytes(file, bytes);
    }

    std::map<std::string, std::vector<std::uint8_t>> Written;
    std::map<std::string, std::vector<std::uint8_t>> Durable;
};

}  // namespace

TEST_F(LibraryStoreTest, PowerCutLosesNoGameReportedStored)
{
    const std::string sgf = Folder / "a.sgf";
    std::ofstream(sgf) << SgfOfMoves(30);
    struct Case {
        const char* Name;
        std::function<void(TTarvelDbf&, std::vector<TGoInOut>&)> Report;
    };
    const Case cases[] = {
        {"games stored one by one, as the window stores them",
         [](TTarvelDbf& store, std::vector<TGoInOut>& reported) {
             for (int k = 0; k < 4; ++k) {
                 TGoInOut game = GameOf(10 + k);
                 store.AddGame(game);
                 store.Flush();
                 reported.push_back(game);
             }
             TGoInOut grown = reported[1];  // stored again in its own block
             grown.AddMove(18, 18);
             store.StoreGame(grown);
             store.Flush();
             reported[1] = grown;
         }},
        {"an import, reported when the library is closed",
         [&sgf](TTarvelDbf& store, std::vector<TGoInOut>& reported) {
             for (int k = 0; k < 5; ++k) {
                 store.ImportFile(sgf);
                 store.FlushWhenDue();
                 reported.push_back(store.ImportRecord);
             }
             store.CloseLibrary();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Store.CloseLibrary();
        std::filesystem::remove(Name);
        ASSERT_NE(nullptr, Store.CreateLibrary(Name));
        Store.CloseLibrary();
        std::vector<TGoInOut> reported;
        {
            TPowerCutJournal journal({Name, Moves});
            ASSERT_NE(nullptr, Store.OpenLibrary(Name));
            c.Report(Store, reported);
            if (Store.IsOpen) {  // a game not yet reported, whose writes the cut may drop
                TGoInOut unreported = GameOf(3);
                Store.AddGame(unreported);
            }
            TPosixFile::Journal = nullptr;
            Store.CloseLibrary();
            journal.Cut();
        }
        ASSERT_NE(nullptr, Store.OpenLibrary(Name));
        ASSERT_GE(Store.Table.RecordCount(), static_cast<std::int32_t>(reported.size()));
        for (std::size_t k = 0; k < reported.size(); ++k) {
            const TGoInOut back = ReadRow(Store, static_cast<std::int32_t>(k + 1));
            EXPECT_EQ(MovesOf(reported[k]), MovesOf(back)) << k;
        }
    }
}

TEST_F(LibraryStoreTest, ScrollEventsAreRelayed)
{
    int scrolls = 0;
    Store.OnAfterScroll = [&](TDbfTable& table) {
        EXPECT_EQ(&Store.Table, &table);
        ++scrolls;
    };
    for (int i = 0; i < 5; ++i) {
        TGoInOut r = GameOf(i);
        Store.AddGame(r);
    }
    scrolls = 0;
    EXPECT_TRUE(Store.LocateRow("START", "5"));
    EXPECT_EQ(1, scrolls);  // the search itself is quiet
    Store.Table.First();
    EXPECT_EQ(2, scrolls);
}

TEST(LibraryStoreIndexes, ImportSkipsGamesTheLibraryHoldsAndStoresBackIntoTheirOwnRows)
{
    TempFolder folder;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const std::string game = write("a.sgf", SgfOfMoves(30, "PB[Gu Li]PW[Lee]"));
    const std::string samePlayersUnnamed = write("b.sgf", SgfOfMoves(30, "PB[Gu Li]"));
    const std::string otherPlayers = write("c.sgf", SgfOfMoves(30, "PB[Chang Hao]PW[Lee]"));
    const std::string otherMoves = write("d.sgf", SgfOfMoves(31, "PB[Gu Li]PW[Lee]"));
    const std::string noMoves = write("e.sgf", "(;PB[Gu Li]PW[Lee])");

    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(folder / "games.dbf"));
    store.SkipDuplicates = true;
    for (const std::string& file : {game, noMoves})
        store.ImportFile(file);
    // A second run over the same files imports nothing; a game whose other player is not named
    // is the same game; other players or other moves make another game; a game without moves
    // says too little to be recognised.
    for (const std::string& file : {game, samePlayersUnnamed, otherPlayers, otherMoves, noMoves, game})
        store.ImportFile(file);
    EXPECT_EQ(5, store.ImportCounts.Imported);
    EXPECT_EQ(3, store.ImportCounts.Duplicates);
    EXPECT_EQ(5, store.Table.RecordCount());

    // Known after a reopen as well, and a deleted game is no longer held.
    store.CloseLibrary();
    ASSERT_NE(nullptr, store.OpenLibrary(folder / "games.dbf"));
    store.SkipDuplicates = true;
    TGoInOut record;
    record.LoadSgfFile(game);
    EXPECT_EQ(1, store.RowOfSameGame(record));
    store.Table.SetRecNo(1);
    store.DeleteGame();
    EXPECT_EQ(0, store.RowOfSameGame(record));
    store.ImportFile(game);
    EXPECT_EQ(6, store.Table.RecordCount());

    // Storing back finds the game's own row through the index, also when the filter hides it
    // and after rows before it were deleted.
    store.Table.SetRecNo(3);
    TGoInOut third;
    store.ReadGame(third);
    store.Table.SetRecNo(2);
    store.DeleteGame();
    store.Table.Filter = "nothing matches this";
    store.Table.Filtered = true;
    store.Table.Refresh();
    third.PlayerWhite = "Changed";
    store.StoreGame(third);
    EXPECT_EQ(6, store.Table.RecordCount()) << "no second copy";
    EXPECT_EQ(3, store.Table.RecNo());
    EXPECT_EQ("Changed", store.Table.FieldText("WPLAYER"));
    // A row whose START was changed behind the store's back is looked for, not overwritten.
    store.Table.Filtered = false;
    store.Table.SetRecNo(3);
    store.Table.Edit();
    store.Table.SetFieldText("START", "999");
    store.Table.Post();
    third.PlayerWhite = "Again";
    store.StoreGame(third);
    EXPECT_EQ(7, store.Table.RecordCount()) << "added as a new game";
}

TEST(LibraryStoreIndexes, AGameWithSetupStonesAndPassesIsKnownAgainAfterAReopen)
{
    TempFolder folder;
    const std::string handicap = folder / "h.sgf";
    std::ofstream(handicap) << "(;PB[A]PW[B]AB[dd][pp];W[qd];B[];W[dq])";
    const std::string even = folder / "e.sgf";
    std::ofstream(even) << "(;PB[A]PW[B];B[dd];W[pp];B[qd];W[dq])";  // the same points, no setup
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(folder / "games.dbf"));
    store.ImportFile(handicap);
    store.CloseLibrary();
    ASSERT_NE(nullptr, store.OpenLibrary(folder / "games.dbf"));
    store.SkipDuplicates = true;
    store.ImportCounts = {};
    store.ImportFile(handicap);
    store.ImportFile(even);
    EXPECT_EQ(1, store.ImportCounts.Imported);
    EXPECT_EQ(1, store.ImportCounts.Duplicates);
}

// The duplicate check reads no row for a game it can decide without one: games without moves are
// never duplicates, and games of the same moves between other players are told apart by the key.
TEST(LibraryStoreIndexes, GamesWithoutMovesAndOtherPlayersAreDecidedWithoutReadingRows)
{
    TempFolder folder;
    TTarvelDbf store;
    ASSERT_NE(nullptr, store.CreateLibrary(folder / "games.dbf"));
    store.SkipDuplicates = true;
    auto game = [](int i, bool moves) {
        TGoInOut record;
        record.PlayerBlack = "Black " + std::to_string(i);
        record.PlayerWhite = "White";
        if (moves)
            for (const auto& [c, r] : {std::pair{3, 3}, {15, 15}, {3, 15}, {15, 3}})
                record.AddMove(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r));
        return record;
    };
    for (int i = 0; i < 300; ++i) {
        for (const bool moves : {false, true}) {
            TGoInOut record = game(i, moves);
            store.AddNewGame(record);
        }
    }
    EXPECT_EQ(600, store.ImportCounts.Imported);
    EXPECT_EQ(0, store.RowsCompared);
    // The same games again: the ones with moves are found, one row read for each.
    for (int i = 0; i < 10; ++i) {
        for (const bool moves : {false, true}) {
            TGoInOut record = game(i, moves);
            store.AddNewGame(record);
        }
    }
    EXPECT_EQ(610, store.ImportCounts.Imported);
    EXPECT_EQ(10, store.ImportCounts.Duplicates);
    EXPECT_EQ(10, store.RowsCompared);
}

// Imported again, a file is a duplicate of what the first import stored, whatever of it the
// library could not keep: the points a root AE empties, and names longer than their fields.
TEST(LibraryStoreIndexes, AFileImportedAgainIsADuplicateOfWhatTheLibraryKeptOfIt)
{
    TempFolder folder;
    const struct {
        const char* Name;
        const char* Text;
    } cases[] = {
        {"a root AE", "(;PB[A]PW[B]AB[dd][pp]AE[jj];W[qd];B[dq])"},
        {"names cut to their fields", "(;PB[Sekiyama Riichi]PW[Hashimoto Utaro];B[pd];W[dd])"},
        {"a Chinese name cut at a character", "(;PB[A张三李四王五]PW[B];B[pd];W[dd])"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = folder / "game.sgf";
        std::ofstream(file, std::ios::binary) << Gb18030::FromUtf8(c.Text);
        const std::string library = folder / ("games" + std::to_string(++made) + ".dbf");
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(library));
        store.SkipDuplicates = true;
        for (int k = 0; k < 3; ++k)
            store.ImportFile(file);
        EXPECT_EQ(1, store.ImportCounts.Imported);
        EXPECT_EQ(2, store.ImportCounts.Duplicates);
        store.CloseLibrary();
        ASSERT_NE(nullptr, store.OpenLibrary(library));
        store.SkipDuplicates = true;
        store.ImportCounts = {};
        store.ImportFile(file);
        EXPECT_EQ(1, store.ImportCounts.Duplicates) << "after a reopen too";
        store.CloseLibrary();
    }
}
