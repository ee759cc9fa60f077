#include "rules/GoManager.h"

#include "record/GoInOut.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::array<std::uint8_t, TGoManager::PointCount>;
using Move = std::pair<int, int>;

// Turns a diagram into 19 lines of 19 characters, row 0 first: each diagram line is a row, each
// character a column ('.' empty, 'X' black, 'O' white); leading blanks are ignored and whatever
// the diagram leaves out is empty.
std::string Normalize(const std::string& diagram)
{
    std::vector<std::string> rows;
    std::istringstream in(diagram);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        rows.push_back(line.substr(first));
    }
    std::string out;
    for (int r = 0; r < TGoManager::BoardSize; ++r) {
        std::string row(TGoManager::BoardSize, '.');
        if (r < static_cast<int>(rows.size()))
            for (int c = 0; c < TGoManager::BoardSize && c < static_cast<int>(rows[r].size()); ++c)
                row[c] = rows[r][c];
        out += row + "\n";
    }
    return out;
}

// The board as text in the form Normalize gives; counting values show as B (3), W (4), ? (5).
std::string Text(const Points& points)
{
    std::string out;
    for (int r = 0; r < TGoManager::BoardSize; ++r) {
        for (int c = 0; c < TGoManager::BoardSize; ++c)
            out += ".XOBW?"[std::min<int>(points[TGoManager::Index(c, r)], 5)];
        out += "\n";
    }
    return out;
}

// A manager with the diagram's stones set up on Board.
struct Game {
    TGoManager Manager;

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    explicit Game(const std::string& diagram = "", int toMove = TGoManager::Black)
    {
        Manager.Reset();
        const std::string text = Normalize(diagram);
        for (int r = 0; r < TGoManager::BoardSize; ++r)
            for (int c = 0; c < TGoManager::BoardSize; ++c) {
                const char ch = text[static_cast<std::size_t>(r * 20 + c)];
                Manager.Board[TGoManager::Index(c, r)] = ch == 'X'   ? TGoManager::Black
                                                         : ch == 'O' ? TGoManager::White
                                                                     : TGoManager::Empty;
            }
        Manager.SideToMove = toMove;
    }

    // Plays the moves, each of which must be legal.
    void PlayAll(const std::vector<Move>& moves)
    {
        for (const auto& [c, r] : moves)
            ASSERT_EQ(MoveLegal, Manager.Play(c, r)) << "move " << c << "," << r;
    }

    std::string BoardText() const { return Text(Manager.Board); }
};

std::vector<std::uint8_t> MoveBytes(const std::vector<Move>& moves)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& [c, r] : moves) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(static_cast<std::uint8_t>(r));
    }
    return bytes;
}

// A record of move bytes alone, as the design's files and libraries give them: black first, then
// alternating. An odd last byte is kept beyond the whole moves.
TGoInOut RecordOf(const std::vector<std::uint8_t>& bytes)
{
    TGoInOut record;
    record.Moves = bytes;
    record.MoveCount = static_cast<std::int32_t>(bytes.size() / 2);
    return record;
}

}  // namespace

TEST(GoManager, ResetGivesAnEmptyBoardAndBlackToMove)
{
    Game g("XO", 2);
    g.PlayAll({{3, 3}});
    g.Manager.LastMoveCaptured = true;
    g.Manager.MoveNumbers[5] = 7;
    g.Manager.Reset();
    EXPECT_EQ(1, g.Manager.SideToMove);
    EXPECT_FALSE(g.Manager.LastMoveCaptured);
    EXPECT_EQ(0, g.Manager.MoveNumbers[5]);
    EXPECT_EQ(0, g.Manager.MoveCount);
    EXPECT_EQ(-1, g.Manager.LastCol);
    EXPECT_EQ(Normalize(""), g.BoardText());
}

TEST(GoManager, RefusedMovesChangeNothing)
{
    // White to move. (0,0) is a point without liberty that captures nothing; (5,1) is the last
    // liberty of the white pair and taking it captures nothing either.
    const std::string diagram = R"(
        .X.XXX.
        X.XOO.X
        ...XXX.
    )";
    const struct {
        const char* Name;
        int Col, Row;
        TMoveResult Result;
    } cases[] = {
        {"column -1", -1, 7, MoveOffBoard},          {"row -1", 7, -1, MoveOffBoard},
        {"column 19", 19, 0, MoveOffBoard},          {"row 19", 0, 19, MoveOffBoard},
        {"black stone", 1, 0, MoveOccupied},         {"white stone", 3, 1, MoveOccupied},
        {"single stone suicide", 0, 0, MoveIllegal}, {"chain fills its own last liberty", 5, 1, MoveIllegal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Game g(diagram, 2);
        EXPECT_EQ(c.Result, g.Manager.Play(c.Col, c.Row));
        EXPECT_EQ(Normalize(diagram), g.BoardText());
        EXPECT_EQ(2, g.Manager.SideToMove);
        EXPECT_EQ(0, g.Manager.MoveCount);
        EXPECT_EQ(-1, g.Manager.LastCol);
        EXPECT_EQ(0, g.Manager.MoveNumbers[TGoManager::Index(0, 0)]);
    }
}

TEST(GoManager, CheckMoveLeavesTheStoneUnnumbered)
{
    Game g;
    EXPECT_EQ(MoveLegal, g.Manager.CheckMove(4, 4));
    EXPECT_EQ(1, g.Manager.Board[TGoManager::Index(4, 4)]);
    EXPECT_EQ(0, g.Manager.MoveNumbers[TGoManager::Index(4, 4)]);
    EXPECT_EQ(1, g.Manager.SideToMove);
    EXPECT_EQ(0, g.Manager.MoveCount);
    EXPECT_EQ(MoveOffBoard, g.Manager.CheckMove(-1, 4));
    EXPECT_EQ(MoveOffBoard, g.Manager.CheckMove(4, 19));
}

TEST(GoManager, FirstMoveIsNumberedAndSwitchesSides)
{
    Game g;
    EXPECT_EQ(MoveLegal, g.Manager.Play(3, 15));
    EXPECT_EQ(1, g.Manager.MoveNumbers[TGoManager::Index(3, 15)]);
    EXPECT_EQ(2, g.Manager.SideToMove);
    EXPECT_EQ(1, g.Manager.MoveCount);
    EXPECT_EQ(3, g.Manager.LastCol);
    EXPECT_EQ(15, g.Manager.LastRow);
    EXPECT_FALSE(g.Manager.LastMoveCaptured);
}

TEST(GoManager, StoneWithoutLibertyCapturesChainsInNeighbourOrder)
{
    // Black at (0,0) has no liberty of its own but takes the last liberty of the white stones on
    // its right and below it; they are removed in that order.
    Game g(R"(
        .OX
        OX.
        X..
    )");
    EXPECT_EQ(MoveLegal, g.Manager.Play(0, 0));
    EXPECT_EQ(Normalize(R"(
        X.X
        .X.
        X..
    )"),
              g.BoardText());
    EXPECT_TRUE(g.Manager.LastMoveCaptured);
    ASSERT_EQ(2, g.Manager.CapturedCount);
    EXPECT_EQ(1, g.Manager.CapturedPoints[0].Col);
    EXPECT_EQ(0, g.Manager.CapturedPoints[0].Row);
    EXPECT_EQ(0, g.Manager.CapturedPoints[1].Col);
    EXPECT_EQ(1, g.Manager.CapturedPoints[1].Row);
}

TEST(GoManager, CapturedChainIsListedColumnByColumn)
{
    // The search enters the pair at (2,0), but the list runs in board order.
    Game g(R"(
        XOO.
        .XX.
    )");
    EXPECT_EQ(MoveLegal, g.Manager.Play(3, 0));
    EXPECT_EQ(Normalize(R"(
        X..X
        .XX.
    )"),
              g.BoardText());
    ASSERT_EQ(2, g.Manager.CapturedCount);
    EXPECT_EQ(1, g.Manager.CapturedPoints[0].Col);
    EXPECT_EQ(2, g.Manager.CapturedPoints[1].Col);
    // The next move captures nothing and clears the capture fields.
    EXPECT_EQ(MoveLegal, g.Manager.Play(10, 10));
    EXPECT_EQ(0, g.Manager.CapturedCount);
    EXPECT_FALSE(g.Manager.LastMoveCaptured);
}

TEST(GoManager, CapturedPointsKeepTheirMoveNumbersUntilPlayedAgain)
{
    Game g;
    g.PlayAll({{1, 0}, {0, 0}, {0, 1}});
    EXPECT_EQ(0, g.Manager.Board[TGoManager::Index(0, 0)]);
    EXPECT_EQ(2, g.Manager.MoveNumbers[TGoManager::Index(0, 0)]);
    g.PlayAll({{5, 5}, {0, 0}});
    EXPECT_EQ(5, g.Manager.MoveNumbers[TGoManager::Index(0, 0)]);
    EXPECT_EQ(1, g.Manager.Board[TGoManager::Index(0, 0)]);
}

TEST(GoManager, KoRecaptureIsRefusedUntilBothSidesPlayElsewhere)
{
    Game g(R"(
        .XO.
        XO.O
        .XO.
    )");
    EXPECT_EQ(MoveLegal, g.Manager.Play(2, 1));
    EXPECT_EQ(1, g.Manager.CapturedCount);
    const std::string afterCapture = g.BoardText();
    EXPECT_EQ(MoveIllegal, g.Manager.Play(1, 1));
    EXPECT_EQ(afterCapture, g.BoardText());
    EXPECT_EQ(2, g.Manager.SideToMove);
    EXPECT_TRUE(g.Manager.LastMoveCaptured);

    g.PlayAll({{10, 10}, {12, 12}});
    EXPECT_EQ(MoveLegal, g.Manager.Play(1, 1));
    EXPECT_EQ(0, g.Manager.Board[TGoManager::Index(2, 1)]);
}

TEST(GoManager, SnapbackAndRetakesOfMoreThanOneStoneAreNoKo)
{
    // White throws in at (0,0), black takes it at (1,0), and white takes back at (0,0) the four
    // black stones that now have no liberty: a single stone was taken, but the retake takes four.
    Game g(R"(
        ..XO
        XXO.
        OO..
    )",
           TGoManager::White);
    g.PlayAll({{0, 0}, {1, 0}});
    EXPECT_EQ(1, g.Manager.CapturedCount);
    EXPECT_EQ(MoveLegal, g.Manager.Play(0, 0));
    EXPECT_EQ(4, g.Manager.CapturedCount);
}

TEST(GoManager, SimpleKo)
{
    // White to move at (1,1), which has no liberty of its own; the last move, and what it took,
    // are set directly.
    const struct {
        const char* Name;
        const char* Diagram;
        Move Last;
        int LastTook;  // stones the last move took; the first of them at (1,1)
        TMoveResult Result;
    } cases[] = {
        {"the ko: one stone just played that took one stone here",
         R"(
            .XO.
            X.XO
            .XO.)",
         {2, 1},
         1,
         MoveIllegal},
        {"the previous move took two stones",
         R"(
            .XO.
            X.XO
            .XO.)",
         {2, 1},
         2,
         MoveLegal},
        {"the previous move captured nothing",
         R"(
            .XO.
            X.XO
            .XO.)",
         {2, 1},
         0,
         MoveLegal},
        {"the single stone is not the last move",
         R"(
            .XO.
            X.XO
            .XO.)",
         {10, 10},
         1,
         MoveLegal},
        {"the captured chain has two stones",
         R"(
            .XOO.
            X.XXO
            .XOO.)",
         {2, 1},
         1,
         MoveLegal},
        {"the move takes the last stone and another chain",
         R"(
            OXOO.
            X.XXO
            .XOO.)",
         {1, 0},
         1,
         MoveLegal},
        {"the move takes a larger chain and the last stone",
         R"(
            XOXO
            X.XO
            OXO.
            .O..)",
         {1, 2},
         1,
         MoveLegal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Game g(c.Diagram, TGoManager::White);
        g.Manager.LastCol = c.Last.first;
        g.Manager.LastRow = c.Last.second;
        g.Manager.LastMoveCaptured = c.LastTook > 0;
        g.Manager.CapturedCount = c.LastTook;
        g.Manager.CapturedPoints[0] = TBoardPoint{1, 1};
        g.Manager.CapturedPoints[1] = TBoardPoint{9, 9};
        EXPECT_EQ(c.Result, g.Manager.Play(1, 1));
        EXPECT_EQ(c.Result == MoveLegal ? 1 : 0, g.Manager.MoveCount);
    }
}

TEST(GoManager, APassGivesTheTurnAwayAndEndsTheKo)
{
    Game g(R"(
        .XO.
        XO.O
        .XO.
    )");
    ASSERT_EQ(MoveLegal, g.Manager.Play(2, 1));
    g.Manager.Pass();
    EXPECT_EQ(TGoManager::Black, g.Manager.SideToMove);
    EXPECT_EQ(2, g.Manager.MoveCount);
    EXPECT_EQ(-1, g.Manager.LastCol);
    g.Manager.Pass();
    EXPECT_EQ(MoveLegal, g.Manager.Play(1, 1));
    EXPECT_EQ(4, g.Manager.MoveNumbers[TGoManager::Index(1, 1)]);
}

TEST(GoManager, ReplayPlaysTheRecordsColoursFromItsSetup)
{
    // A handicap game as a file gives it: two black stones, white first, a pass, and two white
    // moves in a row where the recorder left out black's pass.
    TGoInOut source;
    source.SetupBlack = {{3, 3}, {15, 15}};
    source.SetupWhite = {{9, 9}};
    source.PlayerToMove = TGoInOut::White;
    source.AddMove(2, 2, TGoInOut::White);
    source.AddPass(TGoInOut::Black);
    source.AddMove(16, 16, TGoInOut::White);
    source.AddMove(16, 15, TGoInOut::White);
    source.AddMove(3, 3, TGoInOut::Black);  // occupied: refused
    Game g;
    g.Manager.Rebuild(source, source.MoveCount);
    EXPECT_EQ(4, g.Manager.MoveCount);
    ASSERT_EQ(4u, g.Manager.Played.size());
    EXPECT_EQ(TGoManager::White, g.Manager.Played[0].Colour);
    EXPECT_EQ(TGoInOut::PassCoord, g.Manager.Played[1].Col);
    EXPECT_EQ(TGoManager::Black, g.Manager.Played[1].Colour);
    EXPECT_EQ(TGoManager::White, g.Manager.Played[3].Colour);
    EXPECT_EQ(std::vector<std::int32_t>{3}, g.Manager.RejectedCols);
    EXPECT_EQ(Normalize(R"(
        ...................
        ...................
        ..O................
        ...X...............
        ...................
        ...................
        ...................
        ...................
        ...................
        .........O.........
        ...................
        ...................
        ...................
        ...................
        ...................
        ...............XO..
        ................O..
    )"),
              g.BoardText());
    EXPECT_EQ(4, g.Manager.MoveNumbers[TGoManager::Index(16, 15)]);
    EXPECT_EQ(TGoManager::Black, g.Manager.SideToMove);

    // A rebuild to the start stops at the setup stones, white to move.
    g.Manager.Rebuild(source, 0);
    EXPECT_TRUE(g.Manager.Played.empty());
    EXPECT_EQ(TGoManager::Black, g.Manager.Board[TGoManager::Index(15, 15)]);
    EXPECT_EQ(TGoManager::Empty, g.Manager.Board[TGoManager::Index(2, 2)]);
    EXPECT_EQ(TGoManager::White, g.Manager.SideToMove);
}

namespace {

// The opening of a game that reaches the ko of the test above from an empty board: the tenth
// move, white's immediate recapture at (1,1), is refused.
const std::vector<Move> KoGame = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}, {3, 1}, {10, 10}, {2, 2}, {2, 1}, {1, 1}};

}  // namespace

TEST(GoManager, ReplayRejectsUnplayableMovesAndKeepsTheRecordsColours)
{
    std::vector<Move> koThenMove = KoGame;
    koThenMove.push_back({5, 5});
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        int From, To;
        int MoveCount;
        std::vector<Move> Rejected;
        int SideToMove;
        std::vector<std::pair<Move, int>> Stones;  // point, Board value
    } cases[] = {
        {"third move on the first stone",
         MoveBytes({{3, 3}, {15, 15}, {3, 3}, {4, 4}, {5, 5}}),
         0,
         5,
         4,
         {{3, 3}},
         2,
         {{{3, 3}, 1}, {{15, 15}, 2}, {{4, 4}, 2}, {{5, 5}, 1}}},
        {"pass written as tt", MoveBytes({{3, 3}, {15, 15}, {19, 19}}), 0, 3, 3, {}, 2, {{{3, 3}, 1}, {{15, 15}, 2}}},
        {"bytes outside the board",
         MoveBytes({{0, 25}, {255, 0}, {3, 3}}),
         0,
         3,
         1,
         {{0, 25}, {255, 0}},
         2,
         {{{3, 3}, 1}}},
        {"ko recapture", MoveBytes(koThenMove), 0, 11, 10, {{1, 1}}, 2, {{{2, 1}, 1}, {{1, 1}, 0}, {{5, 5}, 1}}},
        {"nothing when to is not after from", MoveBytes({{3, 3}}), 1, 1, 0, {}, 1, {{{3, 3}, 0}}},
        {"range past the image", MoveBytes({{3, 3}, {4, 4}}), 0, 1000, 2, {}, 1, {{{4, 4}, 2}}},
        {"odd image ends at its last whole move", {3, 3, 4, 4, 5}, 0, 3, 2, {}, 1, {{{3, 3}, 1}, {{4, 4}, 2}}},
        {"negative start", MoveBytes({{3, 3}, {4, 4}}), -5, 1, 1, {}, 2, {{{3, 3}, 1}, {{4, 4}, 0}}},
        {"empty image", {}, 0, 10, 0, {}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Game g;
        g.Manager.RejectedCols = {7};
        g.Manager.RejectedRows = {7};
        g.Manager.Replay(RecordOf(c.Bytes), c.From, c.To);
        EXPECT_EQ(c.MoveCount, g.Manager.MoveCount);
        EXPECT_EQ(static_cast<std::size_t>(c.MoveCount), g.Manager.Played.size());
        std::vector<Move> rejected;
        ASSERT_EQ(g.Manager.RejectedCols.size(), g.Manager.RejectedRows.size());
        for (std::size_t i = 0; i < g.Manager.RejectedCols.size(); ++i)
            rejected.push_back({g.Manager.RejectedCols[i], g.Manager.RejectedRows[i]});
        EXPECT_EQ(c.Rejected, rejected);
        EXPECT_EQ(c.SideToMove, g.Manager.SideToMove);
        for (const auto& [point, value] : c.Stones)
            EXPECT_EQ(value, g.Manager.Board[TGoManager::Index(point.first, point.second)])
                << point.first << "," << point.second;
    }
}

TEST(GoManager, ReplayRenumbersTheMovesAfterARejectedOne)
{
    Game g;
    g.Manager.Replay(RecordOf(MoveBytes({{3, 3}, {15, 15}, {3, 3}, {4, 4}})), 0, 4);
    EXPECT_EQ(3, g.Manager.MoveNumbers[TGoManager::Index(4, 4)]);
    ASSERT_EQ(3u, g.Manager.Played.size());
    EXPECT_EQ(4, g.Manager.Played[2].Col);
    EXPECT_EQ(4, g.Manager.Played[2].Row);
}

TEST(GoManager, MarkDeadRemovesOneChainAndUndoBringsBackOnlyTheLatest)
{
    // The two black chains touch only diagonally.
    const std::string diagram = R"(
        XX.O
        ..XO
        ..XO
    )";
    Game g(diagram);
    g.Manager.BeginCount();
    g.Manager.MarkDead(0, 0);
    EXPECT_EQ(Normalize(R"(
        ...O
        ..XO
        ..XO
    )"),
              Text(g.Manager.WorkBoard));
    g.Manager.MarkDead(3, 1);
    EXPECT_EQ(Normalize(R"(
        ....
        ..X.
        ..X.
    )"),
              Text(g.Manager.WorkBoard));
    g.Manager.MarkDead(3, 1);  // already empty: nothing removed, but it is the latest mark now
    g.Manager.UndoMarkDead();
    EXPECT_EQ(Normalize(R"(
        ....
        ..X.
        ..X.
    )"),
              Text(g.Manager.WorkBoard));

    Game h(diagram);
    h.Manager.BeginCount();
    h.Manager.MarkDead(0, 0);
    h.Manager.MarkDead(2, 2);
    h.Manager.UndoMarkDead();
    EXPECT_EQ(Normalize(R"(
        ...O
        ..XO
        ..XO
    )"),
              Text(h.Manager.WorkBoard));
    // Off the board nothing is marked and the undo level is kept.
    h.Manager.MarkDead(-1, 0);
    h.Manager.MarkDead(0, 19);
    h.Manager.UndoMarkDead();
    EXPECT_EQ(Normalize(R"(
        ...O
        ..XO
        ..XO
    )"),
              Text(h.Manager.WorkBoard));
    // Counting never touches the position.
    EXPECT_EQ(Normalize(diagram), h.BoardText());

    Game fresh(diagram);
    fresh.Manager.BeginCount();
    fresh.Manager.UndoMarkDead();
    EXPECT_EQ(Normalize(diagram), Text(fresh.Manager.WorkBoard));
}

namespace {

// A full board diagram: 19 lines of 19 characters.
std::string FullRows(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& row : rows)
        out += row + "\n";
    return out;
}

// Black wall on column 2, white wall on column 16; the empty middle touches both.
std::string Walls(const std::string& extraRow0 = "", const std::string& extraRow1 = "")
{
    std::vector<std::string> rows(19, "..X.............O..");
    if (!extraRow0.empty())
        rows[0] = extraRow0;
    if (!extraRow1.empty())
        rows[1] = extraRow1;
    return FullRows(rows);
}

}  // namespace

TEST(GoManager, CountAreaGivesEachRegionOneValue)
{
    const struct {
        const char* Name;
        std::string Diagram;
        std::vector<Move> Dead;
        int Black, White, Undecided;
    } cases[] = {
        {"empty board", "", {}, 0, 0, 361},
        {"every stone marked dead", "X\n.O", {{0, 0}, {1, 1}}, 0, 0, 361},
        {"one black stone owns the board", "X", {}, 361, 0, 0},
        {"neutral middle between walls", Walls(), {}, 57, 57, 247},
        // The point (4,0) is a dead end next to the first point of the middle that the scan
        // reaches; its branch of the fill ends before the fill meets white.
        {"dead-end branch of a shared region", Walls("..X..X..........O..", "..X.X...........O.."), {}, 59, 57, 245},
        {"pocket beside the second colour", Walls("..X..........O..O..", "..X...........O.O.."), {}, 57, 59, 245},
        {"dead stone counts for the surrounding colour",
         R"(
            .O.
            OXO
            .O.)",
         {{1, 1}},
         0,
         361,
         0},
        {"enclosed points and stones",
         R"(
            ..X.O
            XXX.O
            ...OO
            OOOO.)",
         {},
         6,
         350,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Game g(c.Diagram);
        g.Manager.BeginCount();
        for (const auto& [col, row] : c.Dead)
            g.Manager.MarkDead(col, row);
        g.Manager.CountArea();
        const TCountTally t = g.Manager.Tally();
        EXPECT_EQ(c.Black, t.Black);
        EXPECT_EQ(c.White, t.White);
        EXPECT_EQ(c.Undecided, t.Undecided);
        for (std::uint8_t v : g.Manager.WorkBoard)
            EXPECT_TRUE(v >= TGoManager::BlackArea && v <= TGoManager::Undecided) << int(v);
    }
}

TEST(GoManager, SharedRegionIsUndecidedWhereverTheFillStarts)
{
    Game g(Walls("..X..X..........O..", "..X.X...........O.."));
    g.Manager.BeginCount();
    for (const Move& start : {Move{4, 0}, Move{3, 0}, Move{15, 18}, Move{9, 9}}) {
        SCOPED_TRACE(std::to_string(start.first) + "," + std::to_string(start.second));
        std::array<std::uint8_t, TGoManager::PointCount> saved = g.Manager.WorkBoard;
        int owner = 0;
        g.Manager.FillRegion(start.first, start.second, owner);
        EXPECT_EQ(-1, owner);
        EXPECT_EQ(TGoManager::Undecided, g.Manager.WorkBoard[TGoManager::Index(4, 0)]);
        EXPECT_EQ(TGoManager::Undecided, g.Manager.WorkBoard[TGoManager::Index(3, 0)]);
        EXPECT_EQ(TGoManager::Undecided, g.Manager.WorkBoard[TGoManager::Index(15, 18)]);
        EXPECT_EQ(0, g.Manager.WorkBoard[TGoManager::Index(0, 0)]);
        g.Manager.WorkBoard = saved;
    }
    int owner = 0;
    g.Manager.FillRegion(0, 0, owner);
    EXPECT_EQ(1, owner);
    EXPECT_EQ(TGoManager::BlackArea, g.Manager.WorkBoard[TGoManager::Index(1, 18)]);
}

// A smaller board is the corner of the 19x19 arrays: its last line is an edge, the points beyond
// it are off the board, and counting covers its points alone.
TEST(GoManager, SmallerBoardsHaveTheirOwnEdges)
{
    for (const int size : {5, 9, 13}) {
        SCOPED_TRACE(size);
        TGoManager m;
        m.Reset(size);
        const int last = size - 1;
        EXPECT_EQ(MoveOffBoard, m.Play(size, 0));
        EXPECT_EQ(MoveOffBoard, m.Play(0, size));
        // Black takes the white stone in the far corner with two stones: the corner has two
        // liberties only because the board ends there.
        m.SideToMove = TGoManager::White;
        ASSERT_EQ(MoveLegal, m.Play(last, last));
        ASSERT_EQ(MoveLegal, m.Play(last - 1, last));
        m.Pass();
        ASSERT_EQ(MoveLegal, m.Play(last, last - 1));
        EXPECT_EQ(TGoManager::Empty, m.Board[TGoManager::Index(last, last)]);
        EXPECT_EQ(1, m.CapturedCount);
        // White may not play into the taken corner: it would have no liberty and take nothing.
        EXPECT_EQ(MoveIllegal, m.Play(last, last));
        m.BeginCount();
        m.CountArea();
        const TCountTally t = m.Tally();
        EXPECT_EQ(size * size, t.Black + t.White + t.Undecided);
        EXPECT_EQ(size * size, t.Black);
        m.Reset();
        EXPECT_EQ(size, m.Size);
    }
    TGoManager m;
    for (const int wrong : {4, 20, 0, -1}) {
        m.Reset(wrong);
        EXPECT_EQ(TGoManager::BoardSize, m.Size) << wrong;
    }
}

TEST(GoManager, RebuildTakesTheRecordsBoardSize)
{
    TGoInOut record = RecordOf({4, 4, 8, 8, 9, 0, 2, 2});
    record.BoardSize = 9;
    TGoManager m;
    m.Rebuild(record, record.MoveCount);
    EXPECT_EQ(9, m.Size);
    EXPECT_EQ(3u, m.Played.size());
    ASSERT_EQ(1u, m.RejectedCols.size());
    EXPECT_EQ(9, m.RejectedCols[0]);
    record.BoardSize = 19;
    m.Rebuild(record, record.MoveCount);
    EXPECT_EQ(19, m.Size);
    EXPECT_EQ(4u, m.Played.size());
}
