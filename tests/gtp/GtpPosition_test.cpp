/*
 * Checks that a game record becomes the GTP commands that bring an engine's board to a given move,
 * and that fixed handicap points come out in table order. A test fills a TGoInOut, asks
 * GtpPositionCommands for a move number and compares the text; one test instead replays the setup
 * through TGoManager and compares boards. Points count column and row from 0 with row 0 at the
 * top, so {3, 15} on 19 lines is D4.
 */
#include "gtp/GtpPosition.h"

#include "gtp/GtpEngine.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The setup plays of commands (those before the first move of a record without moves).
Lines SetupPlays(const TGoInOut& record)
{
    // Move number 0 keeps all moves out. The erase needs both leading commands to be present,
    // since it cuts two entries without looking at them.
    Lines commands = GtpPositionCommands(record, 0);
    commands.erase(commands.begin(), commands.begin() + 2);  // clear_board, komi
    return commands;
}

}  // namespace

TEST(GtpPosition, SetupStonesColoursAndPassesGoInAsPlays)
{
    TGoInOut record;
    record.Komi = "0.5";
    record.SetupBlack = {{3, 15}, {15, 3}};
    record.SetupWhite = {{2, 16}};
    record.AddMove(8, 9, TGoInOut::White);
    record.AddPass(TGoInOut::Black);
    record.AddMove(0, 0, TGoInOut::White);
    EXPECT_EQ((Lines{"clear_board", "komi 0.5", "play b D4", "play b Q16", "play w C3", "play w J10", "play b pass",
                     "play w A19"}),
              GtpPositionCommands(record, record.MoveCount));
    // Setup stones do not count as moves: move number 1 keeps all three of them and ends with J10.
    EXPECT_EQ((Lines{"clear_board", "komi 0.5", "play b D4", "play b Q16", "play w C3", "play w J10"}),
              GtpPositionCommands(record, 1));
}

TEST(GtpPosition, FixedHandicapPointsFollowTheProtocolsTable)
{
    // Counts outside 2 to 9 give an empty list.
    EXPECT_TRUE(FixedHandicapVertices(1, 19).empty());
    EXPECT_TRUE(FixedHandicapVertices(10, 19).empty());
    EXPECT_EQ((Lines{"Q16", "D4"}), FixedHandicapVertices(2, 19));
    EXPECT_EQ((Lines{"D16", "Q16", "K10", "D4", "Q4"}), FixedHandicapVertices(5, 19));
    EXPECT_EQ((Lines{"D16", "K16", "Q16", "D10", "K10", "Q10", "D4", "K4", "Q4"}), FixedHandicapVertices(9, 19));
    // The corner points lie on the third line on a 9 board (C7) and on the fourth line on a 13
    // board (D10).
    EXPECT_EQ((Lines{"C7", "G7", "E5", "C3", "G3"}), FixedHandicapVertices(5, 9));
    EXPECT_EQ((Lines{"D10", "K10", "D4"}), FixedHandicapVertices(3, 13));
}

TEST(GtpPosition, SetupIsToldAsOnePlayPerOccupiedPoint)
{
    struct Case {
        const char* Name;
        std::vector<TRecordPoint> Black;
        std::vector<TRecordPoint> White;
        std::vector<TRecordPoint> Empty;
        Lines Plays;
    };
    // White wins a point given to both colours, so D16 is told once, as white, and black keeps
    // just E15. Columns and rows run from 0 to 18, which is why {19, 0} and {0, 25} give no play.
    const Case cases[] = {
        {"a point given twice", {{3, 3}, {3, 3}}, {}, {}, {"play b D16"}},
        {"overlapping rectangles",
         {{3, 3}, {4, 3}, {4, 3}, {5, 3}},
         {},
         {},
         {"play b D16", "play b E16", "play b F16"}},
        {"black and white on one point: white, as the replay places it",
         {{3, 3}, {4, 4}},
         {{3, 3}},
         {},
         {"play b E15", "play w D16"}},
        {"an emptied point holds nothing on a fresh board", {}, {}, {{9, 9}}, {}},
        {"a point off the board is left out", {{19, 0}, {0, 0}}, {{0, 25}}, {}, {"play b A19"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGoInOut record;
        record.SetupBlack = c.Black;
        record.SetupWhite = c.White;
        record.SetupEmpty = c.Empty;
        EXPECT_EQ(c.Plays, SetupPlays(record));
    }
}

TEST(GtpPosition, SetupPlaysGiveTheBoardTheReplayPlaces)
{
    std::mt19937 random(26);
    std::uniform_int_distribution<int> point(0, 18);
    for (int round = 0; round < 50; ++round) {
        TGoInOut record;
        // With 60 draws per list from 361 points, points repeat within a list and across lists,
        // which is the overlap this test is after.
        for (auto* points : {&record.SetupBlack, &record.SetupWhite, &record.SetupEmpty})
            for (int i = 0; i < 60; ++i)
                points->push_back({static_cast<std::uint8_t>(point(random)), static_cast<std::uint8_t>(point(random))});
        TGoManager manager;
        manager.Rebuild(record, 0);

        std::vector<std::uint8_t> told(TGoManager::BoardSize * TGoManager::BoardSize, TGoManager::Empty);
        for (const std::string& play : SetupPlays(record)) {
            int column = 0;
            int row = 0;
            // In "play b D4" the colour letter is at index 5 and the vertex starts at index 7.
            ASSERT_TRUE(ParseGtpVertex(play.substr(7), column, row)) << play;
            auto& at = told[static_cast<std::size_t>(row * TGoManager::BoardSize + column)];
            ASSERT_EQ(TGoManager::Empty, at) << "told twice: " << play;
            at = play[5] == 'b' ? TGoManager::Black : TGoManager::White;
        }
        for (int column = 0; column < TGoManager::BoardSize; ++column)
            for (int row = 0; row < TGoManager::BoardSize; ++row)
                EXPECT_EQ(manager.Board[TGoManager::Index(column, row)],
                          told[static_cast<std::size_t>(row * TGoManager::BoardSize + column)])
                    << column << "," << row;
    }
}

TEST(GtpPosition, MovesWithoutColoursAlternateFromTheFirstAndFromEachGivenColour)
{
    TGoInOut record;
    record.PlayerToMove = TGoInOut::White;
    // No colour is given, so the first move takes PlayerToMove, white, and the second is black.
    // The explicit white at C19 restarts the alternation, which makes D19 black and the pass
    // white.
    record.AddMove(0, 0);
    record.AddMove(1, 0);
    record.AddMove(2, 0, TGoInOut::White);
    record.AddMove(3, 0);
    record.AddPass(0);
    EXPECT_EQ((Lines{"clear_board", "komi 0", "play w A19", "play b B19", "play w C19", "play b D19", "play w pass"}),
              GtpPositionCommands(record, record.MoveCount));
}
