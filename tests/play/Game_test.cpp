/*
 * Plays games through TGame and checks that the record, the position held by the rules and the
 * tree of nodes stay in step. Moves enter by Play, by Pass or from a loaded record, and earlier
 * positions are reached again by Rebuild, TakeBack and JumpTo, so several tests compare such a
 * position with the same moves played afresh. Reviewing and counting are states that a game enters
 * from play and leaves again, while OnChange reports what an operation changed. Points are column
 * and row, counted from zero.
 */
#include "play/Game.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace {

using Move = std::pair<int, int>;

// Plays the moves, each of which must be legal.
void PlayAll(TGame& game, const std::vector<Move>& moves)
{
    // A failed ASSERT returns from this helper only, so the calling test goes on with the moves
    // played so far; the message names the move that was refused.
    for (const auto& [c, r] : moves)
        ASSERT_EQ(MoveLegal, game.Play(c, r)) << "move " << c << "," << r;
}

// The opening of a game that reaches a ko; the tenth move, white's immediate recapture at (1,1),
// is refused.
const std::vector<Move> KoGame = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}, {3, 1}, {10, 10}, {2, 2}, {2, 1}, {1, 1}};

}  // namespace

TEST(Game, PlayAndPassAreRecordedWithTheirColours)
{
    TGame g;
    g.NewGame();
    ASSERT_EQ(MoveLegal, g.Play(3, 15));
    // The two refused tries must use up no turn: the pass after them is still white's, and the
    // record ends with three moves, not five.
    EXPECT_EQ(MoveOccupied, g.Play(3, 15));
    EXPECT_EQ(MoveOffBoard, g.Play(-1, 0));
    g.Pass();
    ASSERT_EQ(MoveLegal, g.Play(4, 4));
    ASSERT_EQ(3, g.Record.MoveCount);
    EXPECT_TRUE(g.Record.Modified);
    std::int32_t c = -1, r = -1;
    g.Record.GetMove(0, c, r);
    EXPECT_EQ((Move{3, 15}), (Move{c, r}));
    EXPECT_EQ(TGoInOut::Black, g.Record.MoveColour(0));
    EXPECT_TRUE(g.Record.IsPass(1));
    EXPECT_EQ(TGoInOut::White, g.Record.MoveColour(1));
    EXPECT_EQ(TGoInOut::Black, g.Record.MoveColour(2));
    // Passes take a number too: this is the second stone on the board but move 3.
    EXPECT_EQ(3, g.Rules.MoveNumbers[TGoManager::Index(4, 4)]);
    int lastCol = -1, lastRow = -1;
    ASSERT_TRUE(g.LastMovePoint(lastCol, lastRow));
    EXPECT_EQ((Move{4, 4}), (Move{lastCol, lastRow}));
    // The last move is now a pass, which has no point to give, although stones lie on the board.
    g.Pass();
    EXPECT_FALSE(g.LastMovePoint(lastCol, lastRow));
}

TEST(Game, LoadingRebuildsTheRecordOntoItself)
{
    // The load sequence: the record takes over the source and is rebuilt from its own bytes; the
    // ko recapture is left out and the moves after it close up.
    TGoInOut source;
    // AddMove writes into the record without asking the rules, which is how the illegal recapture
    // gets in. With (5, 5) the source holds eleven moves.
    for (const auto& [c, r] : KoGame)
        source.AddMove(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r));
    source.AddMove(5, 5);
    TGame g;
    g.Record.Assign(source);
    // Source and target are the same record here, so the rebuild must read each move before it
    // writes over it. Eleven moves go in, one is refused and ten remain.
    g.Rebuild(g.Record, source.MoveCount);
    EXPECT_EQ(10, g.Record.MoveCount);
    std::int32_t c = 0, r = 0;
    // In the source (5, 5) had index 10, a black turn when colours alternate. At index 9
    // alternation would make it white's, so the colour has to travel with the move.
    g.Record.GetMove(9, c, r);
    EXPECT_EQ((Move{5, 5}), (Move{c, r}));
    // Each move keeps the colour that played it: (5, 5) was black's.
    EXPECT_EQ(TGoInOut::Black, g.Record.MoveColour(9));
    EXPECT_EQ(std::vector<std::int32_t>{1}, g.Rules.RejectedCols);
    EXPECT_EQ(10, g.Rules.MoveNumbers[TGoManager::Index(5, 5)]);
}

TEST(Game, TakeBackRebuildsEarlierPositions)
{
    // None of these stones captures another, so the number of stones always equals the number of
    // moves taken over.
    const std::vector<Move> moves = {{3, 3}, {15, 15}, {3, 15}, {15, 3}, {2, 5},
                                     {5, 2}, {16, 5},  {13, 2}, {9, 9},  {10, 10}};
    const struct {
        int N;
        int MoveCount;
        // N is the number of moves to take back. From ten moves, N = 3 leaves seven and white to
        // move. Zero is accepted and changes nothing, while 11 and -1 are refused and leave all
        // ten.
        int SideToMove;
    } cases[] = {{1, 9, 2}, {0, 10, 1}, {10, 0, 1}, {3, 7, 2}, {11, 10, 1}, {-1, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.N);
        TGame g;
        g.NewGame();
        PlayAll(g, moves);
        const std::vector<std::uint8_t> bytesBefore = g.Record.Moves;
        EXPECT_EQ(c.N >= 0 && c.N <= 10, g.TakeBack(c.N));
        TGame expected;
        expected.NewGame();
        // The expected position comes from playing the shorter game from the start, so it does not
        // depend on the code that takes moves back.
        PlayAll(expected, std::vector<Move>(moves.begin(), moves.begin() + c.MoveCount));
        EXPECT_EQ(c.MoveCount, g.Record.MoveCount);
        EXPECT_EQ(c.MoveCount, g.Rules.MoveCount);
        EXPECT_EQ(c.SideToMove, g.Rules.SideToMove);
        EXPECT_EQ(expected.Rules.Board, g.Rules.Board);
        EXPECT_EQ(expected.Rules.MoveNumbers, g.Rules.MoveNumbers);
        // The taken-back moves stay in the bytes beyond MoveCount.
        EXPECT_EQ(bytesBefore, g.Record.Moves);
    }
}

TEST(Game, TakeBackStopsAtTheSetupAndKeepsARefusedKoRefused)
{
    TGame g;
    g.NewGame();
    g.Record.SetupBlack = {{3, 3}};
    g.Record.PlayerToMove = TGoInOut::White;
    // Filling in the record's setup fields does not touch the board. Rebuilding with zero moves
    // puts the black stone on it and gives white the first turn.
    g.Rebuild(g.Record, 0);
    PlayAll(g, {{15, 15}, {15, 3}});
    // Both moves go, which empties the move list, but the setup stone and white's turn belong to
    // the starting position and must survive.
    ASSERT_TRUE(g.TakeBack(2));
    EXPECT_EQ(TGoManager::Black, g.Rules.Board[TGoManager::Index(3, 3)]);
    EXPECT_EQ(TGoManager::Empty, g.Rules.Board[TGoManager::Index(15, 15)]);
    EXPECT_EQ(TGoManager::White, g.Rules.SideToMove);

    TGame ko;
    ko.NewGame();
    // The last entry of KoGame is left out because PlayAll demands legal moves. White then plays
    // elsewhere at (10, 11), and taking that back brings up the moment right after the ko capture.
    // If the rebuild lost the ko state, the recapture at (1, 1) would be accepted.
    PlayAll(ko, std::vector<Move>(KoGame.begin(), KoGame.end() - 1));
    PlayAll(ko, {{10, 11}});
    ASSERT_TRUE(ko.TakeBack(1));
    EXPECT_EQ(MoveIllegal, ko.Play(1, 1));
    EXPECT_EQ(9, ko.Record.MoveCount);
}

TEST(Game, JumpsGoForwardOnThePositionAndBackByRebuild)
{
    std::vector<Move> moves;
    // Colours alternate and the stones zigzag between two rows: (0, 0), (1, 1), (2, 0) and so on,
    // with move 19 starting the next pair of rows at (0, 5). No two stones touch along a line, so
    // nothing is captured.
    for (int i = 0; i < 40; ++i)
        moves.push_back({i % 19, i / 19 * 4 + (i % 2)});
    TGame g;
    g.NewGame();
    PlayAll(g, {moves[0], moves[1]});
    const auto afterTwo = g.Rules.Board;
    PlayAll(g, std::vector<Move>(moves.begin() + 2, moves.end()));
    const auto afterAll = g.Rules.Board;
    // A copy is needed because JumpTo changes the game's own record: after a jump to 0 that record
    // counts no moves, and the later jumps still need all forty.
    const TGoInOut reviewMoves = g.Record;
    const struct {
        int To;
        int MoveCount;
    } steps[] = {{0, 0}, {5, 5}, {40, 40}, {2, 2}, {-1, 0}};
    // The steps run one after another on the same game: back to the start, forward to 5 and 40,
    // back to 2, and then -1, which is taken as 0.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.To);
        g.JumpTo(reviewMoves, step.To);
        EXPECT_EQ(step.MoveCount, g.Record.MoveCount);
        EXPECT_EQ(step.MoveCount, g.Rules.MoveCount);
        if (step.MoveCount == 2) {
            EXPECT_EQ(afterTwo, g.Rules.Board);
        } else if (step.MoveCount == 40) {
            EXPECT_EQ(afterAll, g.Rules.Board);
        }
        EXPECT_EQ(step.MoveCount % 2 == 0 ? TGoManager::Black : TGoManager::White, g.Rules.SideToMove);
    }
}

TEST(Game, RandomGamesReplayToTheSamePositionAndCountTo361)
{
    // A fixed seed gives the same random numbers in each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> point(0, TGoManager::BoardSize - 1);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        TGame g;
        g.NewGame();
        // The tries grow from 50 in the first round to 646 in the last, so the later games crowd
        // the board and bring captures, kos and refused moves.
        const int attempts = 50 + round * 4;
        for (int i = 0; i < attempts; ++i) {
            const auto before = g.Rules.Board;
            const int side = g.Rules.SideToMove;
            const int moves = g.Record.MoveCount;
            // About one try in nineteen is a pass.
            if (point(random) == 0) {
                g.Pass();
                continue;
            }
            if (g.Play(point(random), point(random)) != MoveLegal) {
                // A refused move must leave the board, the turn and the record as they were.
                ASSERT_EQ(before, g.Rules.Board);
                ASSERT_EQ(side, g.Rules.SideToMove);
                ASSERT_EQ(moves, g.Record.MoveCount);
            }
        }

        TGame rebuilt;
        rebuilt.Rebuild(g.Record, g.Record.MoveCount);
        // The moves were legal when they were played, so a replay in the same order may refuse
        // none of them.
        ASSERT_TRUE(rebuilt.Rules.RejectedCols.empty());
        ASSERT_EQ(g.Record.MoveCount, rebuilt.Record.MoveCount);
        ASSERT_EQ(g.Rules.Board, rebuilt.Rules.Board);
        ASSERT_EQ(g.Rules.SideToMove, rebuilt.Rules.SideToMove);
        ASSERT_EQ(g.Rules.MoveNumbers, rebuilt.Rules.MoveNumbers);
        ASSERT_EQ(g.Rules.LastMoveCaptured, rebuilt.Rules.LastMoveCaptured);

        g.Rules.BeginCount();
        // Between zero and five random points are marked, and a point may well be empty. Every
        // third round then undoes marking before the area is counted.
        for (int k = 0; k < round % 6; ++k)
            g.Rules.MarkDead(point(random), point(random));
        if (round % 3 == 0)
            g.Rules.UndoMarkDead();
        g.Rules.CountArea();
        const TCountTally t = g.Rules.Tally();
        // Each of the 19 × 19 points must fall into exactly one of the three totals.
        ASSERT_EQ(361, t.Black + t.White + t.Undecided);
        for (std::uint8_t v : g.Rules.WorkBoard)
            ASSERT_TRUE(v >= TGoManager::BlackArea && v <= TGoManager::Undecided);
        // Counting writes to WorkBoard. The rebuilt game was made before the count, so its board
        // shows whether the real one was left alone.
        ASSERT_EQ(rebuilt.Rules.Board, g.Rules.Board);
    }
}

TEST(Game, EachOperationReportsWhatChanged)
{
    using Changes = std::vector<TGameChange>;
    using C = TGameChange;
    // Each operation starts from black at (3, 3), white at (15, 15) and black to move. Reported
    // lists the changes in the order they must arrive, and Status is the state afterwards.
    const struct {
        const char* Name;
        std::function<void(TGame&)> Operation;
        Changes Reported;
        std::uint8_t Status;
    } cases[] = {
        {"a stone, a new node", [](TGame& g) { g.Play(9, 9); }, {C::Stone, C::Tree, C::Node}, psPlaying},
        {"an occupied point", [](TGame& g) { g.Play(3, 3); }, {C::Refused}, psPlaying},
        {"a pass", [](TGame& g) { g.Pass(); }, {C::Pass, C::Tree, C::Node}, psPlaying},
        {"a take-back, its node gone", [](TGame& g) { g.TakeBack(1); }, {C::Rebuilt, C::Tree, C::Node}, psPlaying},
        {"a take-back of too many", [](TGame& g) { g.TakeBack(5); }, {}, psPlaying},
        {"a name", [](TGame& g) { g.SetPlayer(TGoManager::White, "W"); }, {C::Names}, psPlaying},
        {"a load", [](TGame& g) { g.Load(g.Record); }, {C::Loaded, C::Tree, C::Node}, psPlaying},
        {"a new game", [](TGame& g) { g.NewGame(); }, {C::NewGame, C::Tree, C::Node}, psPlaying},
        {"the review's start and first step",
         [](TGame& g) {
             g.StartReview();
             // A single step forward is reported as a stone. No Tree follows, since the node is
             // already there and is only visited.
             g.ReviewStep(1);
         },
         {C::ReviewStarted, C::Status, C::Node, C::Stone, C::Node},
         psReviewing},
        {"a jump to the review's end, and its end",
         [](TGame& g) {
             g.StartReview();
             // Two moves at once are a jump and arrive as one Rebuilt, not as two stones.
             g.ReviewStep(2);
             g.FinishReview();
         },
         {C::ReviewStarted, C::Status, C::Node, C::Rebuilt, C::Node, C::Status},
         psPlaying},
        {"no take-back during a review",
         [](TGame& g) {
             g.StartReview();
             g.TakeBack(1);
         },
         {C::ReviewStarted, C::Status, C::Node},
         psReviewing},
        {"counting: a dead chain, undone, counted, ended",
         [](TGame& g) {
             g.StartCount();
             g.MarkDead(3, 3);
             // A point off the board marks nothing: the marking and restoring calls make two
             // DeadMarks reports, not three.
             g.MarkDead(-1, 0);
             g.RestoreDead();
             TCountTally tally;
             EXPECT_TRUE(g.Count(tally));
             EXPECT_EQ(361, tally.Black + tally.White + tally.Undecided);
             EXPECT_FALSE(g.Count(tally)) << "counted already";
             g.EndCount();
         },
         {C::Status, C::CountStarted, C::DeadMarks, C::DeadMarks, C::Counted, C::Status, C::Status, C::CountEnded},
         psPlaying},
        {"no dead marks outside counting", [](TGame& g) { g.MarkDead(3, 3); }, {}, psPlaying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGame g;
        g.NewGame();
        PlayAll(g, {{3, 3}, {15, 15}});
        Changes reported;
        // The handler is attached after the two opening moves, so their reports stay out of the
        // list.
        g.OnChange = [&](TGameChange change) { reported.push_back(change); };
        c.Operation(g);
        EXPECT_EQ(c.Reported, reported);
        EXPECT_EQ(c.Status, g.Status);
    }
}

TEST(Game, AReviewKeepsTheGameAndItsModifiedFlag)
{
    TGame g;
    g.NewGame();
    g.Record.PlayerToMove = TGoInOut::White;
    // White moves first and the colours are given outright, so a replay that assumed black to
    // begin would put the wrong colour at (3, 3).
    g.Record.AddMove(3, 3, TGoInOut::White);
    g.Record.AddPass(TGoInOut::Black);
    g.Record.AddMove(15, 15, TGoInOut::White);
    g.Load(g.Record);
    ASSERT_FALSE(g.Modified());
    ASSERT_TRUE(g.StartReview());
    EXPECT_FALSE(g.StartReview()) << "already reviewing";
    EXPECT_EQ(3, g.ReviewTotal);
    // Starting a review goes back to the empty board, while ReviewTotal keeps the length of the
    // line.
    EXPECT_EQ(0, g.Record.MoveCount);
    g.ReviewStep(1);
    // The second step is black's pass, so two of three moves are shown and the end is not yet
    // reached.
    g.ReviewStep(1);
    EXPECT_EQ(TGoManager::White, g.Rules.Board[TGoManager::Index(3, 3)]) << "played by the record's colour";
    EXPECT_FALSE(g.ReviewAtEnd());
    EXPECT_FALSE(g.Modified()) << "the replay does not count as a change";
    // Steps beyond either end stop there: -5 from move 2 gives 0, and 100 from 0 gives 3.
    g.ReviewStep(-5);
    EXPECT_EQ(0, g.Record.MoveCount);
    g.ReviewStep(100);
    EXPECT_TRUE(g.ReviewAtEnd());
    EXPECT_EQ(TGoManager::White, g.Rules.Board[TGoManager::Index(15, 15)]);
    g.FinishReview();
    EXPECT_EQ(psPlaying, g.Status);
    EXPECT_EQ(0, g.ReviewTotal);
    EXPECT_FALSE(g.Modified());

    g.StartReview();
    g.MarkModified();
    g.ReviewStep(100);
    g.FinishReview();
    EXPECT_TRUE(g.Modified()) << "a change made during the review stays";
}

TEST(GameTree, TakeBackTakesTheMoveOutOfTheTreeUnlessItCarriesSomething)
{
    TGame game;
    ASSERT_EQ(MoveLegal, game.Play(3, 3));
    ASSERT_EQ(MoveLegal, game.Play(15, 15));
    // The line holds the root as well, so two moves make three nodes.
    ASSERT_EQ(3u, game.Line.size());
    EXPECT_TRUE(game.TakeBack(1));
    EXPECT_EQ(2u, game.Line.size()) << "an ordinary move leaves the tree";
    EXPECT_EQ(game.Line.back(), game.Node);
    ASSERT_EQ(MoveLegal, game.Play(16, 16));
    game.SetNodeTexts("", "worth keeping");
    EXPECT_TRUE(game.TakeBack(1));
    // The position went back one move but the line did not shrink, so the current node now lies
    // before the line's end.
    EXPECT_EQ(3u, game.Line.size()) << "a move with a comment stays";
    ASSERT_EQ(MoveLegal, game.Play(2, 2));
    // The first child is the commented move at (16, 16), the second the new one at (2, 2).
    EXPECT_EQ(2u, game.Sgf.Tree.ChildCount(game.Line[1])) << "the next move is a variation beside it";
}

TEST(GameTree, AGameOfOneLineIsSavedWithItsTextsAndTheSetupItGotLater)
{
    TGame game;
    game.Play(3, 3);
    game.Pass();
    // As the game against the computer places its handicap: into the record, then a rebuild.
    game.Record.SetupBlack = {{15, 3}, {3, 15}};
    game.Record.PlayerWhite = "GNU Go";
    game.Rebuild(game.Record, game.Record.MoveCount);
    const std::vector<TSgfGame> games = ReadSgfGames(game.SgfText());
    ASSERT_EQ(1u, games.size());
    EXPECT_EQ(game.Record.SetupBlack, games[0].Record.SetupBlack);
    EXPECT_EQ("GNU Go", games[0].Record.PlayerWhite);
    EXPECT_EQ(2, games[0].Record.MoveCount);
    EXPECT_TRUE(games[0].Record.IsPass(1));
    // The root and two moves make three nodes: the late setup went into the root and got no node
    // of its own.
    EXPECT_EQ(3u, games[0].Tree.NodeCount());
}

TEST(GameTree, UpAndDownFindTheNearestForkAndTheEndOfALineEndsTheReview)
{
    // After aa come three variations: bb with cc, dd with a further fork into ee and ff, and gg.
    // SGF letters count from a = 0, so dd is (3, 3).
    TSgfGame read = ReadSgfGames("(;B[aa](;W[bb];B[cc])(;W[dd](;B[ee])(;B[ff]))(;W[gg]))").front();
    TGame game;
    game.LoadGame(read);
    ASSERT_TRUE(game.StartReview());
    // A review follows first children, so two steps lead through aa to bb. Its next neighbour is
    // dd, and it has none before it.
    game.ReviewStep(2);
    ASSERT_EQ(2, game.Record.MoveCount);
    const std::uint32_t second = game.NeighbourVariation(1);
    EXPECT_EQ(TSgfTree::None, game.NeighbourVariation(-1));
    ASSERT_TRUE(game.GoToNode(second));
    EXPECT_EQ(TGoManager::White, game.Rules.Board[TGoManager::Index(3, 3)]);
    EXPECT_EQ(TGoManager::Empty, game.Rules.Board[TGoManager::Index(1, 1)]);
    EXPECT_EQ(3, game.ReviewTotal) << "the line through the node is reviewed";
    ASSERT_EQ(2u, game.Markup.Marks.size()) << "the two next moves lettered";
    EXPECT_EQ((TPointMark{4, 4, TMarkShape::Variation, "A"}), game.Markup.Marks[0]);
    EXPECT_EQ((TPointMark{5, 5, TMarkShape::Variation, "B"}), game.Markup.Marks[1]);
    game.ReviewStep(1);
    // From ee the search goes up to the closest fork and finds ff. It must not pass on to gg,
    // which belongs to the fork above.
    const std::uint32_t deeper = game.NeighbourVariation(1);
    ASSERT_NE(TSgfTree::None, deeper) << "the fork right above is the nearest";
    ASSERT_TRUE(game.GoToNode(deeper));
    EXPECT_TRUE(game.ReviewAtEnd());
    EXPECT_EQ(TGoManager::Black, game.Rules.Board[TGoManager::Index(5, 5)]);
}
