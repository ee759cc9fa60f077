/*
 * Plays games between a user and a scripted engine, with no real engine process, and checks what
 * the engine was sent, what the window was told and what the game records. A Match joins the game,
 * two fake engines and the controller under test. Tests push user actions in through Play and
 * engine replies in through the fakes, then compare the sent commands and the collected events in
 * order. Taking either list empties it, so start-up traffic has to be taken out before the part a
 * test looks at. Most tests run tables of cases, with a fresh Match for each row.
 */
#include "play/EngineGame.h"

#include "FakeGameEngine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A game against the fake engine; every event the window would see is written into Events.
struct Match {
    TGame Game;
    TFakeGameEngine Engine;
    TFakeGameEngine Judge;
    // Members are built in the order they are declared, so Game, Engine and Judge have to stay
    // above Play, which is given all three.
    TEngineGame Play{Game, Engine, Judge};
    Lines Events;

    // The callbacks capture this, so a Match must stay where it was built: in a copy they would
    // still write to the first object's Events.
    Match()
    {
        Play.OnStatus = [this](const std::string& text) { Events.push_back("status " + text); };
        Play.OnFirstTurn = [this] { Events.push_back("first turn"); };
        Play.OnEngineMoved = [this] { Events.push_back("engine moved"); };
        Play.OnEnded = [this] { Events.push_back("ended"); };
        Play.OnFailed = [this](const std::string& text) { Events.push_back("failed " + text); };
        Play.OnResigned = [this](bool engine) { Events.push_back(engine ? "engine resigned" : "user resigned"); };
        Play.OnCountWanted = [this] { Events.push_back("count"); };
        Play.OnDeadMarked = [this] { Events.push_back("dead marked"); };
    }

    // A new game with the user at colour; the engine is ready and the start-up is taken out of
    // the lists.
    void Start(int userColour = 1, int handicap = 0, int boardSize = 19)
    {
        // The board size is set before Play.Start, and the engine is later expected to have been
        // started for that same size.
        Game.NewGame(boardSize);
        TEngineGameSetup setup;
        setup.CommandLine = "fake --gtp";
        setup.UserColour = userColour;
        setup.Handicap = handicap;
        // Komi travels as text and reaches the engine unchanged, so an even game sends "komi 7.5"
        // and a handicap game "komi 0.5".
        setup.Komi = handicap > 0 ? "0.5" : "7.5";
        setup.UserName = "User";
        Play.Start(setup);
        // Stands for the engine finishing its start-up. What is sent then depends on
        // Engine.Commands, so a test that needs certain commands fills the set before calling
        // Start.
        Engine.BecomeReady();
    }

    // What the engine and the window were told since the last call.
    Lines TakeEvents()
    {
        Lines events;
        // Swapping with an empty list returns the events and clears Events in one step, so the
        // next call reports just what happened after this one.
        events.swap(Events);
        return events;
    }

    // Columns and rows count from 0, with row 0 at the top. On 19x19 the vertex D4 is therefore
    // column 3, row 19 - 4 = 15.
    int At(int column, int row) const { return Game.Rules.Board[TGoManager::Index(column, row)]; }
};

}  // namespace

TEST(EngineGame, StartTellsTheEngineTheGameAndWhoMovesFirst)
{
    const struct {
        const char* Name;
        int UserColour;
        int Handicap;
        // The commands the engine claims to know. They decide the start-up: without "komi" no komi
        // is sent, "fixed_handicap" lets the engine place the stones, and "set_free_handicap"
        // sends it points chosen on this side.
        std::set<std::string, std::less<>> Commands;
        // A leading '=' is success and '?' a refusal; the text after the following space is the
        // answer itself. "= D4 Q16 D16" succeeds with three vertices.
        std::string HandicapAnswer;  // "" when nothing is asked
        Lines Sent;
        Lines Events;
        // Stones expected in the record's black setup; it stays 0 when the handicap is refused or
        // cannot be given.
        std::size_t SetupStones;
    } cases[] = {
        {"black, even", 1, 0, {"komi"}, "", {"clear_board", "komi 7.5"}, {"first turn"}, 0},
        {"white: the engine plays first",
         2,
         0,
         {"komi"},
         "",
         {"clear_board", "komi 7.5", "genmove b"},
         {"first turn", "status 电脑思考中…"},
         0},
        {"no komi command", 1, 0, {}, "", {"clear_board"}, {"first turn"}, 0},
        {"handicap where the engine places the stones",
         1,
         3,
         {"komi", "fixed_handicap"},
         "= D4 Q16 D16",
         {"clear_board", "komi 0.5", "fixed_handicap 3", "genmove w"},
         {"first turn", "status 电脑思考中…"},
         3},
        {"handicap at the points chosen here",
         1,
         2,
         {"set_free_handicap"},
         "=",
         {"clear_board", "set_free_handicap Q16 D4", "genmove w"},
         {"first turn", "status 电脑思考中…"},
         2},
        {"a refused handicap stops the game",
         1,
         2,
         {"fixed_handicap"},
         "? no",
         {"clear_board", "fixed_handicap 2"},
         {"ended", "failed 电脑引擎出错，对局停止：\n电脑引擎拒绝了命令“fixed_handicap 2”：no"},
         0},
        {"an engine that cannot give handicap",
         1,
         2,
         {"komi"},
         "",
         {"clear_board", "komi 0.5"},
         {"ended",
          "failed 电脑引擎出错，对局停止：\n电脑引擎不会让子（没有 fixed_handicap 和 set_free_handicap 命令）"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Match m;
        // Set before Start, because the commands are consulted as soon as the engine is ready.
        m.Engine.Commands = c.Commands;
        m.Start(c.UserColour, c.Handicap);
        EXPECT_EQ(19, m.Engine.StartedSize);
        // The bare "=" is one character long, and substr(2) on it would throw; the min turns it
        // into a success with empty text.
        if (!c.HandicapAnswer.empty())
            m.Engine.Answer(c.HandicapAnswer[0] == '=',
                            c.HandicapAnswer.substr(std::min<std::size_t>(2, c.HandicapAnswer.size())));
        EXPECT_EQ((Lines{"fake --gtp"}), m.Engine.Started);
        EXPECT_EQ(c.Sent, m.Engine.TakeSent());
        // The starting status comes first in all cases, failed ones too, so the table leaves it
        // out.
        Lines expected = {"status 正在启动电脑引擎…"};
        expected.insert(expected.end(), c.Events.begin(), c.Events.end());
        EXPECT_EQ(expected, m.TakeEvents());
        EXPECT_EQ(c.SetupStones, m.Game.Record.SetupBlack.size());
        // Rows that fail list "ended" as their first event, while the others begin with "first
        // turn". Events must therefore not be empty in this table.
        const bool failed = c.Events.front() == "ended";
        EXPECT_EQ(!failed, m.Play.Playing());
        EXPECT_EQ(failed ? gmLocal : gmEngine, m.Game.Mode);
        EXPECT_EQ(failed, m.Engine.Closed);
        // The names and the handicap are expected in the record even when the start failed, so
        // these checks do not depend on failed.
        EXPECT_EQ("User", c.UserColour == 1 ? m.Game.Record.PlayerBlack : m.Game.Record.PlayerWhite);
        EXPECT_EQ("Fake 1", c.UserColour == 1 ? m.Game.Record.PlayerWhite : m.Game.Record.PlayerBlack);
        EXPECT_EQ(c.Handicap > 0 ? std::to_string(c.Handicap) : "", m.Game.Record.Handicap);
    }
}

TEST(EngineGame, HandicapStonesAreTheGamesSetupAndWhiteMovesFirst)
{
    Match m;
    m.Engine.Commands = {"fixed_handicap"};
    m.Start(1, 3);
    m.Engine.Answer(true, "D4 Q16 D16");
    // The answer's vertices as column and row: D4 is (3, 15), Q16 is (15, 3) and D16 is (3, 3).
    for (const auto& [c, r] : {std::pair{3, 15}, std::pair{15, 3}, std::pair{3, 3}})
        EXPECT_EQ(TGoManager::Black, m.At(c, r));
    m.Engine.OnMove(TGoManager::White, 15, 15);
    EXPECT_EQ(TGoManager::White, m.At(15, 15));
    // Move 0 is White's, so the three handicap stones were not recorded as moves.
    EXPECT_EQ(TGoInOut::White, m.Game.Record.MoveColour(0));
}

namespace {

// One step of a game: what the user or the engine does.
using Step = std::function<void(Match&)>;

Step Click(int column, int row)
{
    // Column and row are captured by value, since the step runs after this function has returned.
    return [=](Match& m) { m.Play.UserClicked(column, row); };
}
Step EngineMove(int colour, int column, int row)
{
    return [=](Match& m) { m.Engine.OnMove(colour, column, row); };
}
// The pass is always White's, so this step fits games where the user has Black, as with Start's
// defaults.
Step EnginePass()
{
    return [](Match& m) { m.Engine.OnPass(TGoManager::White); };
}
Step UserPass()
{
    return [](Match& m) { m.Play.UserPassed(); };
}

}  // namespace

TEST(EngineGame, MovesPassesAndTheEndOfTheGame)
{
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        Lines Sent;
        Lines Events;
        // Passes count as moves: a click, the engine's pass and the user's pass make 3.
        int MoveCount;
        bool Playing;
        // True when the row ends with a genmove still unanswered.
        bool Thinking;
    } cases[] = {
        {"the user's move goes to the engine, which is asked for its own",
         {Click(3, 15)},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…"},
         1,
         true,
         true},
        {"clicks wait while the engine thinks",
         {Click(3, 15), Click(5, 5)},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…"},
         1,
         true,
         true},
        {"a refused click tells the engine nothing",
         {Click(3, 15), EngineMove(2, 15, 3), Click(15, 3)},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "engine moved"},
         2,
         true,
         false},
        {"the engine's move is played",
         {Click(3, 15), EngineMove(2, 15, 3)},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "engine moved"},
         2,
         true,
         false},
        {"an engine move the board refuses stops the game",
         {Click(3, 15), EngineMove(2, 3, 15)},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "ended",
          "failed 电脑引擎出错，对局停止：\n电脑引擎的落子 D4 棋盘不接受（该点已有棋子、禁着或不是它下）"},
         1,
         false,
         false},
        {"an engine move for the wrong colour stops the game",
         {Click(3, 15), EngineMove(1, 4, 4)},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "ended",
          "failed 电脑引擎出错，对局停止：\n电脑引擎的落子 E15 棋盘不接受（该点已有棋子、禁着或不是它下）"},
         1,
         false,
         false},
        {"one pass of the engine",
         {Click(3, 15), EnginePass()},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "engine moved", "status 电脑停一手"},
         2,
         true,
         false},
        {"the engine's pass, then the user's, end the game for counting",
         {Click(3, 15), EnginePass(), UserPass()},
         {"play b D4", "genmove w", "play b pass"},
         {"status 电脑思考中…", "engine moved", "status 电脑停一手", "ended", "count"},
         3,
         false,
         false},
        {"the user's pass, then the engine's",
         {UserPass(), EnginePass()},
         {"play b pass", "genmove w"},
         {"status 电脑思考中…", "engine moved", "ended", "count"},
         2,
         false,
         false},
        {"a move between two passes does not end the game",
         {UserPass(), EngineMove(2, 15, 3), UserPass()},
         {"play b pass", "genmove w", "play b pass", "genmove w"},
         {"status 电脑思考中…", "engine moved", "status 电脑思考中…"},
         3,
         true,
         true},
        {"the engine resigns",
         {Click(3, 15), [](Match& m) { m.Engine.OnResign(TGoManager::White); }},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "ended", "engine resigned"},
         1,
         false,
         false},
        {"the user resigns",
         {[](Match& m) { m.Play.UserResigned(); }},
         {},
         {"ended", "user resigned"},
         0,
         false,
         false},
        {"the user leaves", {[](Match& m) { m.Play.Leave(); }}, {}, {"ended"}, 0, false, false},
        {"a failing engine stops the game",
         {Click(3, 15), [](Match& m) { m.Engine.OnError("the engine exited"); }},
         {"play b D4", "genmove w"},
         {"status 电脑思考中…", "ended", "failed 电脑引擎出错，对局停止：\nthe engine exited"},
         1,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Match m;
        m.Start();
        // Drops the start-up commands and events, so the rows list just what their own steps
        // cause.
        m.Engine.TakeSent();
        m.TakeEvents();
        // Two passes in a row end the game. After the engine's pass, the user's is sent as "play b
        // pass" with no genmove behind it; with an engine move in between, the second user pass
        // asks for another move.
        for (const Step& step : c.Steps)
            step(m);
        EXPECT_EQ(c.Sent, m.Engine.TakeSent());
        EXPECT_EQ(c.Events, m.TakeEvents());
        EXPECT_EQ(c.MoveCount, m.Game.Record.MoveCount);
        EXPECT_EQ(c.Playing, m.Play.Playing());
        EXPECT_EQ(c.Thinking, m.Play.Thinking);
        // However a game stops, by count, resignation, leaving or error, the mode must go back to
        // gmLocal.
        EXPECT_EQ(c.Playing ? gmEngine : gmLocal, m.Game.Mode);
    }
}

TEST(EngineGame, PassesAreRecordedAndTheCountDecidesTheGame)
{
    Match m;
    m.Start();
    // Gives move 0 as Black's D4, move 1 as White's pass and move 2 as Black's pass, which ends
    // the game.
    Click(3, 15)(m);
    EnginePass()(m);
    UserPass()(m);
    const TGoInOut& record = m.Game.Record;
    ASSERT_EQ(3, record.MoveCount);
    EXPECT_TRUE(record.IsPass(1));
    EXPECT_EQ(TGoInOut::White, record.MoveColour(1));
    EXPECT_TRUE(record.IsPass(2));
    EXPECT_TRUE(m.Play.CountsItsGame);
    // A game that ends by two passes keeps its engine open, unlike one that ends by resignation,
    // because that engine is asked for the dead stones next.
    EXPECT_FALSE(m.Engine.Closed) << "the engine stays for the dead stones";
}

TEST(EngineGame, ResignationsGiveTheResult)
{
    const struct {
        int UserColour;
        bool EngineResigns;
        // The winner's colour comes first: when the user has Black (1) and the engine resigns, the
        // result is "B+R".
        const char* Result;
    } cases[] = {{1, true, "B+R"}, {1, false, "W+R"}, {2, true, "W+R"}, {2, false, "B+R"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.UserColour) + (c.EngineResigns ? " engine" : " user"));
        Match m;
        m.Start(c.UserColour);
        // 3 - UserColour gives the engine's colour, 1 becoming 2 and 2 becoming 1. When the user
        // has White, the engine is still thinking about its first move, so both resignations are
        // also tried during a search.
        if (c.EngineResigns)
            m.Engine.OnResign(3 - c.UserColour);
        else
            m.Play.UserResigned();
        EXPECT_EQ(c.Result, m.Game.Record.Result);
        EXPECT_TRUE(m.Game.Modified());
        EXPECT_TRUE(m.Engine.Closed);
    }
}

TEST(EngineGame, TakeBackTakesTheUsersMoveAndTheEnginesTogether)
{
    // Four moves, D4, Q16, D16 and Q4. Taking back one pair leaves the first two, which is what
    // the engine must be told when it has no undo.
    const std::vector<Step> twoPairs = {Click(3, 15), EngineMove(2, 15, 3), Click(3, 3), EngineMove(2, 16, 15)};
    const Step takeBack = [](Match& m) { m.Play.UserTookBack(); };
    const struct {
        const char* Name;
        bool WithUndo;
        std::vector<Step> Before;
        // A take-back while the engine thinks sends nothing until the reply arrives. With three
        // moves played, the reply makes four, and two undos then leave two; "engine moved" is not
        // reported for that reply.
        std::vector<Step> Steps;
        Lines Sent;
        Lines Events;
        int MoveCount;
    } cases[] = {
        {"the last pair, by undo", true, twoPairs, {takeBack}, {"undo", "undo"}, {}, 2},
        {"the last pair, by the position told again",
         false,
         twoPairs,
         {takeBack},
         {"clear_board", "komi 7.5", "play b D4", "play w Q16"},
         {},
         2},
        {"while the engine thinks: its move is taken back when it comes",
         true,
         {Click(3, 15), EngineMove(2, 15, 3), Click(3, 3)},
         {takeBack, EngineMove(2, 16, 15)},
         {"undo", "undo"},
         {"status 电脑思考中…（落子后悔棋）"},
         2},
        {"a pass that comes then goes the same way",
         true,
         {Click(3, 15)},
         {takeBack, EnginePass()},
         {"undo", "undo"},
         {"status 电脑思考中…（落子后悔棋）"},
         0},
        {"nothing before a pair was played", true, {}, {takeBack}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Match m;
        // Replaces the whole set, so "undo" is known just in the rows that ask for it. Without it
        // the position is told again from clear_board.
        m.Engine.Commands = {"komi"};
        if (c.WithUndo)
            m.Engine.Commands.insert("undo");
        m.Start();
        for (const Step& step : c.Before)
            step(m);
        m.Engine.TakeSent();
        m.TakeEvents();
        for (const Step& step : c.Steps)
            step(m);
        EXPECT_EQ(c.Sent, m.Engine.TakeSent());
        EXPECT_EQ(c.Events, m.TakeEvents());
        EXPECT_EQ(c.MoveCount, m.Game.Record.MoveCount);
        // The record and the rules each keep a move count, and a take-back has to bring both down
        // together.
        EXPECT_EQ(c.MoveCount, m.Game.Rules.MoveCount);
        EXPECT_EQ(TGoManager::Black, m.Game.Rules.SideToMove) << "the user's turn again";
        EXPECT_FALSE(m.Play.Thinking);
        // Matters for the row where the engine's pass is taken back: a pass left remembered would
        // let the user's next single pass end the game.
        EXPECT_FALSE(m.Play.LastWasPass);
    }
}

TEST(EngineGame, AnEngineMarksTheDeadStonesOfACount)
{
    const struct {
        const char* Name;
        // Chooses who is asked: the engine still open from the game, or Judge, started from the
        // given command line.
        bool OwnGame;          // the count ends a game against the engine
        std::string Judge;     // the judge's command line
        std::string Answer;    // "" for no answer asked
        // A late answer must change neither the board nor the status, yet the judge is still
        // expected to be closed.
        bool CountEndedFirst;  // the count was left before the answer came
        Lines Events;
        // Whether D4, Black's stone at (3, 15), is gone from the counting board.
        bool Dead;
    } cases[] = {
        {"the game's own engine",
         true,
         "",
         "= D4",
         false,
         {"dead marked", "status 电脑已标出死棋，点击棋盘可以再清除。"},
         true},
        {"a judge for any other game",
         false,
         "judge --gtp",
         "= D4 Q16",
         false,
         {"dead marked", "status 电脑已标出死棋，点击棋盘可以再清除。"},
         true},
        {"an engine that cannot tell",
         false,
         "judge --gtp",
         "? unknown command",
         false,
         {"status 点击棋盘上的死棋，可以清除。"},
         false},
        {"points that hold no stone are passed over",
         false,
         "judge --gtp",
         "= K10 pass",
         false,
         {"status 点击棋盘上的死棋，可以清除。"},
         false},
        {"no engine installed", false, "", "", false, {}, false},
        {"an answer after the count ended", false, "judge --gtp", "= D4", true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Match m;
        m.Start();
        Click(3, 15)(m);
        EngineMove(2, 15, 3)(m);
        if (c.OwnGame) {
            // Two passes end the game with its engine kept for the count; Leave in the other
            // branch ends it without one.
            UserPass()(m);
            EnginePass()(m);
        } else {
            m.Play.Leave();
        }
        m.Engine.TakeSent();
        m.TakeEvents();
        m.Game.StartCount();
        m.Play.MarkDeadStones(c.Judge);
        TFakeGameEngine& asked = c.OwnGame ? m.Engine : m.Judge;
        if (!c.OwnGame && !c.Judge.empty()) {
            EXPECT_EQ((Lines{c.Judge}), m.Judge.Started);
            const Lines sent = m.Judge.TakeSent();
            // The judge did not follow the game, so it gets the whole position before the
            // question. The game's own engine already knows it and gets the question alone.
            EXPECT_EQ((Lines{"clear_board", "komi 7.5", "play b D4", "play w Q16", "final_status_list dead"}), sent);
        } else if (c.OwnGame) {
            EXPECT_EQ((Lines{"final_status_list dead"}), m.Engine.TakeSent());
        }
        if (c.CountEndedFirst)
            m.Game.EndCount();
        if (!c.Answer.empty()) {
            // Answers in this table must have at least two characters, as substr(2) is not guarded
            // here.
            asked.Answer(c.Answer[0] == '=', c.Answer.substr(2));
        } else {
            EXPECT_FALSE(asked.Waiting());
        }
        EXPECT_EQ(c.Events, m.TakeEvents());
        // Dead stones are removed from WorkBoard. K10 is an empty point and "pass" is no point, so
        // that answer removes nothing and the user is told to click instead.
        EXPECT_EQ(c.Dead, m.Game.Rules.WorkBoard[TGoManager::Index(3, 15)] == TGoManager::Empty);
        if (!c.Answer.empty()) {
            EXPECT_TRUE(asked.Closed);
        }
    }
}

// On 9x9 the engine is started for that board, its vertices are read there ("E5" is the centre)
// and the handicap stones chosen here are the 9x9 ones.
TEST(EngineGame, SmallerBoardsAreToldAndReadOnTheirOwnSize)
{
    Match m;
    m.Engine.Commands = {"set_free_handicap"};
    m.Start(1, 5, 9);
    EXPECT_EQ(9, m.Engine.StartedSize);
    // Empty text is enough here: the stones come from the points that were sent, not from the
    // answer.
    m.Engine.Answer(true, "");
    EXPECT_EQ((Lines{"clear_board", "set_free_handicap C7 G7 E5 C3 G3", "genmove w"}), m.Engine.TakeSent());
    EXPECT_EQ(TGoManager::Black, m.At(4, 4));
    // C3 on 9x9 is column 2, row 9 - 3 = 6; read as a 19x19 vertex it would be row 16.
    EXPECT_EQ(TGoManager::Black, m.At(2, 6));
    m.Engine.OnMove(TGoManager::White, 7, 1);
    EXPECT_EQ(TGoManager::White, m.At(7, 1));
    m.Play.UserClicked(8, 8);
    EXPECT_EQ((Lines{"play b J1", "genmove w"}), m.Engine.TakeSent());
}
