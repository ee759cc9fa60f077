/*
 * Runs network games without a network: a recording link keeps what TNetGame sends, and the tests
 * either read it or hand it to a second game. A match enters network mode, waits or challenges,
 * and is played once LinkMade has run. From then on NetTurn is 1 while the own side is to move and
 * 2 while the rival is. Undo, count and setup are a question from one side and an answer from the
 * other, so with two sides joined the sent lines must be delivered before the other side can
 * react. The last test covers the game clock alone.
 */
#include "play/NetGame.h"

#include "play/GameLink.h"
#include "record/Gb18030.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A link that writes down what it was asked to send. A rival of today has not said hello
// (Hello false), and no control leaves then; one that said hello without board sizes has Sizes
// false.
class TRecordingLink : public TGameLink {
public:
    bool Server = true;
    bool Hello = false;
    bool Sizes = true;
    Lines Sent;

    bool IsServer() const override { return Server; }
    bool Extended() const override { return Hello; }
    // Board sizes count only after a hello, so Sizes, true by default, has no effect while Hello
    // is false.
    bool RivalTakesBoardSize() const override { return Hello && Sizes; }
    void SendPlay(int column, int row) override
    {
        // Moves and names are written down in a form of this test's own, "play 3,15" and "name
        // Li", which TwoSides::Pass takes apart again. Controls keep the text that GameControlText
        // gives them.
        Sent.push_back("play " + std::to_string(column) + "," + std::to_string(row));
    }
    void SendCommand(const std::string& command) override { Sent.push_back("name " + command); }
    void SendControl(const TGameControl& control) override
    {
        // Without a hello the control is dropped silently and leaves no trace in Sent, which lets
        // a test prove that nothing went out.
        if (Hello)
            Sent.push_back(GameControlText(control));
    }
};

// Net works on the Game and Link beside it, so they are declared first: members are built in this
// order and destroyed in reverse.
struct NetMatch {
    TGame Game;
    TRecordingLink Link;
    TNetGame Net{Game, Link};

    explicit NetMatch(bool server)
    {
        // The role is set before the game is entered, because the link is asked for it when sides
        // are given out. The ring master waits and the challenger challenges.
        Link.Server = server;
        Net.Enter();
        if (server)
            Net.Wait();
        else
            Net.Challenge();
    }
};

}  // namespace

TEST(NetGame, StatesFromEnteringToLeaving)
{
    NetMatch m(true);
    EXPECT_EQ(gmNetwork, m.Game.Mode);
    EXPECT_EQ(nsWaiting, m.Net.State);
    // A waiting game may turn to challenging directly, without leaving network mode first.
    m.Net.Challenge();
    EXPECT_EQ(nsChallenging, m.Net.State);
    m.Net.LinkMade("");
    EXPECT_TRUE(m.Net.Linked());
    m.Net.Wait();
    EXPECT_FALSE(m.Net.Linked()) << "waiting anew drops the game's link";
    m.Net.LinkMade("");
    m.Net.Leave();
    EXPECT_EQ(nsOff, m.Net.State);
    EXPECT_EQ(gmLocal, m.Game.Mode);
}

TEST(NetGame, ALinkStartsANewGameWithTheRingMasterAsBlack)
{
    const struct {
        const char* Name;
        bool Server;
        std::string OwnName;
        int Turn;
        Lines Sent;
        const char* Black;
        const char* White;
    } cases[] = {
        {"ring master with a name", true, "Me", 1, {"name Me"}, "Me", ""},
        {"challenger with a name", false, "Me", 2, {"name Me"}, "", "Me"},
        {"no name yet: nothing is sent", true, "", 1, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NetMatch m(c.Server);
        // The stone and the name are leftovers from before the link. Both must be gone after
        // LinkMade, or the two sides would start from different boards.
        m.Game.Play(3, 3);
        m.Game.Record.PlayerBlack = "Earlier";
        m.Net.LinkMade(c.OwnName);
        EXPECT_EQ(0, m.Game.Record.MoveCount) << "a new game";
        EXPECT_EQ(TGoManager::Empty, m.Game.Rules.Board[TGoManager::Index(3, 3)]);
        EXPECT_EQ(c.Turn, m.Net.NetTurn);
        EXPECT_EQ(c.Sent, m.Link.Sent);
        EXPECT_EQ(c.Black, m.Game.Record.PlayerBlack);
        EXPECT_EQ(c.White, m.Game.Record.PlayerWhite);
    }
}

TEST(NetGame, EachSidePlaysOnItsTurnOnly)
{
    enum Who { User, Rival };
    struct Move {
        Who By;
        int Col, Row;
    };
    const struct {
        const char* Name;
        bool Server;
        std::vector<Move> Moves;
        // A user's move is "sent" or "kept"; the other three words are for the rival's moves.
        std::vector<std::string> Results;  // per move: "sent", "kept", "played", "refused", "ignored"
        Lines Sent;
        int MoveCount;
        int Turn;
    } cases[] = {
        {"ring master moves, then the rival",
         true,
         {{User, 3, 3}, {Rival, 15, 15}},
         {"sent", "played"},
         {"play 3,3"},
         2,
         1},
        {"the ring master cannot move twice", true, {{User, 3, 3}, {User, 4, 4}}, {"sent", "kept"}, {"play 3,3"}, 1, 2},
        {"the challenger waits for black", false, {{User, 3, 3}}, {"kept"}, {}, 0, 2},
        {"the rival's move out of turn is dropped", true, {{Rival, 3, 3}}, {"ignored"}, {}, 0, 1},
        {"a refused user move keeps the turn",
         true,
         {{User, 3, 3}, {Rival, 4, 4}, {User, 3, 3}},
         {"sent", "played", "kept"},
         {"play 3,3"},
         2,
         1},
        {"a rival move the board refuses hands the turn back all the same",
         false,
         {{Rival, 3, 3}, {User, 4, 4}, {Rival, 3, 3}, {User, 5, 5}},
         {"played", "sent", "refused", "sent"},
         {"play 4,4", "play 5,5"},
         3,
         2},
    };
    // In the last case the rival's second (3, 3) hits an occupied point. It adds no move but
    // passes the turn, so the user's (5, 5) is sent: three moves in the record and the rival to
    // play.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NetMatch m(c.Server);
        m.Net.LinkMade("");
        std::vector<std::string> results;
        for (const Move& move : c.Moves) {
            if (move.By == User) {
                // The result of UserClicked tells whether the move was played and sent. A kept
                // click leaves the board, the turn and the link untouched.
                results.push_back(m.Net.UserClicked(move.Col, move.Row) ? "sent" : "kept");
                continue;
            }
            const TRivalMove rival = m.Net.RivalPlayed(move.Col, move.Row);
            results.push_back(rival == TRivalMove::Played    ? "played"
                              : rival == TRivalMove::Refused ? "refused"
                                                             : "ignored");
        }
        EXPECT_EQ(c.Results, results);
        EXPECT_EQ(c.Sent, m.Link.Sent);
        EXPECT_EQ(c.MoveCount, m.Game.Record.MoveCount);
        EXPECT_EQ(c.Turn, m.Net.NetTurn);
    }
}

TEST(NetGame, NoMoveBeforeALink)
{
    // The match is only waiting, so no side has a turn yet.
    NetMatch m(true);
    EXPECT_FALSE(m.Net.UserClicked(3, 3));
    EXPECT_EQ(0, m.Game.Record.MoveCount);
    EXPECT_TRUE(m.Link.Sent.empty());
}

TEST(NetGame, NamesGoToTheirSides)
{
    const struct {
        bool Server;
        const char* Black;
        const char* White;
    } cases[] = {{true, "Me", "Rival"}, {false, "Rival", "Me"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Server);
        NetMatch m(c.Server);
        // A name that comes before the link belongs to no game and is dropped; it must not turn up
        // on either side.
        m.Net.RivalNamed("Early");
        EXPECT_EQ("", c.Server ? m.Game.Record.PlayerWhite : m.Game.Record.PlayerBlack) << "no game linked yet";
        m.Net.LinkMade("Me");
        m.Net.RivalNamed("Rival");
        EXPECT_EQ(c.Black, m.Game.Record.PlayerBlack);
        EXPECT_EQ(c.White, m.Game.Record.PlayerWhite);

        // The information dialog's copy: the user renamed both sides, and the rival's name
        // comes from the game.
        TGoInOut copy;
        copy.PlayerBlack = "Edited B";
        copy.PlayerWhite = "Edited W";
        // Linking already sent "name Me". Clearing it leaves only what the edit sends.
        m.Link.Sent.clear();
        // Only the own side's name can be edited. The rival's side of the copy is set back to the
        // name from the game, and the own new name goes out to the rival.
        ASSERT_TRUE(m.Net.InfoEdited(copy));
        EXPECT_EQ(c.Server ? "Edited B" : "Rival", copy.PlayerBlack);
        EXPECT_EQ(c.Server ? "Rival" : "Edited W", copy.PlayerWhite);
        EXPECT_EQ((Lines{c.Server ? "name Edited B" : "name Edited W"}), m.Link.Sent);

        // Waiting anew drops the link, so the next edit is not the network game's business:
        // InfoEdited returns false and leaves the copy as it is.
        m.Net.Wait();
        TGoInOut untouched;
        untouched.PlayerBlack = "X";
        EXPECT_FALSE(m.Net.InfoEdited(untouched));
        EXPECT_EQ("X", untouched.PlayerBlack);
    }
}

namespace {

// Two network games joined by their recording links: what one sends reaches the other when
// Deliver runs, in order, as the link carries it. Each side's system lines are written down.
struct TwoSides {
    NetMatch Master{true};
    NetMatch Rival{false};
    Lines MasterLines;
    Lines RivalLines;
    std::vector<TNetAsk> MasterAsked;
    std::vector<TNetAsk> RivalAsked;

    explicit TwoSides(bool hello = true)
    {
        // Both links must know about the hello before LinkMade and any control, since it decides
        // what may leave.
        Master.Link.Hello = Rival.Link.Hello = hello;
        // The handlers hold a pointer to this object, so a TwoSides must stay where it was made
        // and not be copied or moved.
        Master.Net.OnSystemLine = [this](const std::string& l) { MasterLines.push_back(l); };
        Rival.Net.OnSystemLine = [this](const std::string& l) { RivalLines.push_back(l); };
        Master.Net.OnRivalAsks = [this](TNetAsk a) { MasterAsked.push_back(a); };
        Rival.Net.OnRivalAsks = [this](TNetAsk a) { RivalAsked.push_back(a); };
        Master.Net.LinkMade("Zhang");
        Rival.Net.LinkMade("Li");
        // Linking sends each side's name; delivering them here means a test starts with both names
        // known and nothing waiting.
        Deliver();
    }

    // Hands each side's sent lines to the other until nothing more is sent.
    void Deliver()
    {
        // One round is not enough, because a delivered line can make the receiver send an answer,
        // which has to travel back too.
        while (!Master.Link.Sent.empty() || !Rival.Link.Sent.empty()) {
            Pass(Master, Rival);
            Pass(Rival, Master);
        }
    }

    static void Pass(NetMatch& from, NetMatch& to)
    {
        // The lines are taken out before any is handled, and the clear leaves the list empty for
        // certain, so no line is delivered twice.
        const Lines sent = std::move(from.Link.Sent);
        from.Link.Sent.clear();
        for (const std::string& line : sent) {
            // Finding the word at position 0 is a test for how the line starts. In "play 3,15" the
            // comma is at 6, so the column is the one character from 5 and the row is the rest.
            if (line.rfind("play ", 0) == 0) {
                const std::size_t comma = line.find(',');
                to.Net.RivalPlayed(std::stoi(line.substr(5, comma - 5)), std::stoi(line.substr(comma + 1)));
            } else if (line.rfind("name ", 0) == 0) {
                to.Net.RivalNamed(line.substr(5));
            } else {
                TGameControl c;
                std::string error;
                // The control goes through its text form, so what one side writes must be readable
                // to the other. A failure here ends only this call of Pass.
                ASSERT_TRUE(ParseGameControl(line, c, error)) << line;
                to.Net.RivalControl(c);
            }
        }
    }

    // Both records as SGF, which must be alike.
    void ExpectSameRecords() const { EXPECT_EQ(Master.Game.Record.SgfText(), Rival.Game.Record.SgfText()); }
};

// System lines are in GB18030, so the text to compare with is converted from the UTF-8 of this
// source.
const std::string Refused = Gb18030::FromUtf8("对方的指令此时不能执行，已忽略：");

}  // namespace

TEST(NetGame, AWholeGameWithHandicapPassesUndoAndACountEndsAlikeOnBothSides)
{
    TwoSides g;
    // The challenger proposes: it plays white, black takes two stones, komi 0.5, ten minutes.
    const TGameSetup setup{TGoManager::White, 2, 1, {600, 30, 3}};
    // Komi is given in half points: 1 becomes "0.5" in the record. The times are seconds, 600 of
    // main time and then three periods of 30.
    ASSERT_TRUE(g.Rival.Net.ProposeSetup(setup));
    g.Deliver();
    // A proposal changes nothing by itself; the ring master is asked, and the setup takes effect
    // on both sides with the yes.
    ASSERT_EQ(std::vector<TNetAsk>{TNetAsk::Setup}, g.MasterAsked);
    EXPECT_EQ(setup, g.Master.Net.RivalSetup());
    ASSERT_TRUE(g.Master.Net.AnswerSetup(true));
    g.Deliver();
    for (NetMatch* side : {&g.Master, &g.Rival}) {
        EXPECT_EQ("2", side->Game.Record.Handicap);
        EXPECT_EQ("0.5", side->Game.Record.Komi);
        EXPECT_EQ("600", side->Game.Record.Time);
        EXPECT_EQ(2u, side->Game.Record.SetupBlack.size());
        EXPECT_EQ("Zhang", side->Game.Record.PlayerBlack);
        EXPECT_EQ("Li", side->Game.Record.PlayerWhite);
        EXPECT_TRUE(side->Net.Clock(TGoManager::White).Timed());
    }
    // Both sides are told the same setting, each its own colour.
    const auto told = [](const Lines& lines, const char* utf8) {
        return std::find(lines.begin(), lines.end(), Gb18030::FromUtf8(utf8)) != lines.end();
    };
    EXPECT_TRUE(told(g.MasterLines, "对局设定：你执黑，黑先放2子，贴0.5目，用时10分钟，读秒30秒×3次。"));
    EXPECT_TRUE(told(g.RivalLines, "对局设定：你执白，黑先放2子，贴0.5目，用时10分钟，读秒30秒×3次。"));
    // White moves first after the handicap.
    EXPECT_EQ(1, g.Rival.Net.NetTurn);
    EXPECT_FALSE(g.Master.Net.UserClicked(3, 3));

    // Black's lone stone in the corner is what counting will call dead.
    struct Step {
        bool Master;
        int Col, Row;
    } const moves[] = {{false, 5, 5}, {true, 0, 0}, {false, 16, 16}, {true, 9, 9}, {false, 10, 10}};
    // Delivering after each move is what hands the turn to the other side; without it the next
    // click would be kept.
    for (const Step& s : moves) {
        ASSERT_TRUE((s.Master ? g.Master : g.Rival).Net.UserClicked(s.Col, s.Row)) << s.Col << "," << s.Row;
        g.Deliver();
    }
    // Black asks to take back its last move after white replied: the pair goes (black's 9,9 and
    // white's 10,10), and black is to move again.
    ASSERT_TRUE(g.Master.Net.AskUndo());
    EXPECT_FALSE(g.Master.Net.UserClicked(5, 5)) << "the game waits for the answer";
    g.Deliver();
    ASSERT_EQ(std::vector<TNetAsk>{TNetAsk::Undo}, g.RivalAsked);
    ASSERT_TRUE(g.Rival.Net.AnswerUndo(true));
    g.Deliver();
    EXPECT_EQ(3, g.Master.Game.Record.MoveCount);
    EXPECT_EQ(3, g.Rival.Game.Record.MoveCount);
    EXPECT_EQ(1, g.Master.Net.NetTurn);

    // A pass each, then the count: black's corner stone is marked dead, brought back, marked
    // again; both agree.
    ASSERT_TRUE(g.Master.Net.UserPass());
    g.Deliver();
    // The pass just made used up black's turn, so a second one in a row is refused.
    EXPECT_FALSE(g.Master.Net.UserPass()) << "not black's turn";
    ASSERT_TRUE(g.Rival.Net.UserPass());
    g.Deliver();
    EXPECT_EQ(5, g.Rival.Game.Record.MoveCount);
    // Three moves and two passes make five. The count then needs a question and a yes before
    // either side is counting.
    ASSERT_TRUE(g.Rival.Net.AskCount());
    g.Deliver();
    ASSERT_TRUE(g.Master.Net.AnswerCount(true));
    g.Deliver();
    ASSERT_TRUE(g.Master.Net.Counting());
    ASSERT_TRUE(g.Rival.Net.Counting());
    // While counting, a click marks dead stones and places none, whoever's turn it was. The marked
    // stone leaves WorkBoard on both sides.
    ASSERT_TRUE(g.Rival.Net.UserClicked(0, 0));
    g.Deliver();
    EXPECT_EQ(g.Master.Game.Rules.WorkBoard, g.Rival.Game.Rules.WorkBoard) << "the mark is on both boards";
    EXPECT_EQ(TGoManager::Empty, g.Master.Game.Rules.WorkBoard[TGoManager::Index(0, 0)]);
    // Marking the same point again brings the chain back, so the mark works as a switch.
    ASSERT_TRUE(g.Master.Net.UserMarked(0, 0));  // alive again
    g.Deliver();
    EXPECT_EQ(TGoManager::Black, g.Rival.Game.Rules.WorkBoard[TGoManager::Index(0, 0)]);
    ASSERT_TRUE(g.Master.Net.UserAgree());
    g.Deliver();
    // Agreement holds for one set of marks. Black agreed before this change, so white's agreement
    // alone must not end the game, and black has to agree again.
    ASSERT_TRUE(g.Rival.Net.UserMarked(0, 0));  // a new mark: black's agreement no longer holds
    g.Deliver();
    ASSERT_TRUE(g.Rival.Net.UserAgree());
    g.Deliver();
    EXPECT_FALSE(g.Master.Net.Over());
    ASSERT_TRUE(g.Master.Net.UserAgree());
    g.Deliver();
    ASSERT_TRUE(g.Master.Net.Over());
    ASSERT_TRUE(g.Rival.Net.Over());
    EXPECT_FALSE(g.Master.Game.Record.Result.empty());
    EXPECT_EQ(g.Master.Game.Record.Result, g.Rival.Game.Record.Result);
    g.ExpectSameRecords();
    EXPECT_FALSE(g.Master.Net.UserClicked(5, 5)) << "an ended game takes no move";
    // The whole game went in order, so neither side may have been shown a line about a control it
    // ignored.
    for (const Lines* lines : {&g.MasterLines, &g.RivalLines})
        for (const std::string& line : *lines)
            EXPECT_EQ(std::string::npos, line.find(Refused)) << line;

    // The count stays shown until the next game, which is played, or until network mode is left.
    EXPECT_EQ(psCounted, g.Master.Game.Status);
    // Only the ring master's side is linked anew, so the two sides part here: it plays a fresh
    // game while the other still shows its count until it leaves.
    g.Master.Net.LinkMade(std::string());
    EXPECT_EQ(psPlaying, g.Master.Game.Status);
    EXPECT_TRUE(g.Master.Net.UserClicked(3, 3));
    EXPECT_EQ(psCounted, g.Rival.Game.Status);
    g.Rival.Net.Leave();
    EXPECT_EQ(psPlaying, g.Rival.Game.Status);
}

TEST(NetGame, ResignationAndTimeEndTheGameWithTheSameResultOnBothSides)
{
    const struct {
        const char* Name;
        bool MasterActs;
        bool ByTime;
        const char* Result;
    } cases[] = {
        {"black resigns", true, false, "W+R"},
        {"white resigns", false, false, "B+R"},
        {"black's time runs out", true, true, "W+T"},
        {"white's time runs out", false, true, "B+T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TwoSides g;
        // The clock is short on purpose: one second of main time and one period of ten, 11000 ms
        // together.
        ASSERT_TRUE(g.Rival.Net.ProposeSetup({TGoManager::White, 0, 13, {1, 10, 1}}));
        g.Deliver();
        ASSERT_TRUE(g.Master.Net.AnswerSetup(true));
        g.Deliver();
        ASSERT_TRUE(g.Master.Net.UserClicked(3, 3));
        g.Deliver();
        NetMatch& actor = c.MasterActs ? g.Master : g.Rival;
        if (c.ByTime) {
            // Only the side to move uses up time. After black's first stone that is white, so for
            // black to run out white has to reply first.
            if (c.MasterActs) {
                // Black's move made it white's turn; white plays at once, then black thinks.
                ASSERT_TRUE(g.Rival.Net.UserClicked(15, 15));
                g.Deliver();
            }
            // Ticks are in milliseconds. The first uses up the main time exactly, and the second
            // the only period; reaching zero already counts as time run out.
            actor.Net.Tick(1000);
            EXPECT_FALSE(actor.Net.Over()) << "byo-yomi is left";
            actor.Net.Tick(10000);
        } else {
            ASSERT_TRUE(actor.Net.UserResign());
        }
        // The result is settled on the acting side and reaches the other as a control.
        g.Deliver();
        EXPECT_EQ(c.Result, g.Master.Game.Record.Result);
        EXPECT_EQ(c.Result, g.Rival.Game.Record.Result);
        EXPECT_TRUE(g.Master.Net.Over() && g.Rival.Net.Over());
        g.ExpectSameRecords();
    }
}

TEST(NetGame, OutOfOrderControlsAreRefusedWithALineAndChangeNothing)
{
    const struct {
        const char* Text;
        int Moves;  // played first, black and white in turn
    } cases[] = {
        {"pass", 2},                                            // black is to move: the challenger may not pass
        {"undo?", 1},                                           // the challenger has no move to take back
        {"undo yes", 3},                                        // nobody asked
        {"count no", 3},                                        // nobody asked
        {"dead 3,3", 3},                                        // no count
        {"agree", 3},                                           // no count
        {"setup yes", 3},                                       // nobody proposed
        {"setup colour=black handicap=0 komi=0 time=none", 0},  // only the challenger proposes
        {"clock 5000", 3},                                      // the game has no clock
    };
    const int points[][2] = {{3, 3}, {15, 15}, {4, 4}};
    for (const auto& k : cases) {
        const std::string text = k.Text;
        SCOPED_TRACE(text);
        TwoSides g;
        // Delivering after each stone leaves nothing in either Sent, which the last check below
        // relies on.
        for (int i = 0; i < k.Moves; ++i) {
            ASSERT_TRUE((i % 2 == 0 ? g.Master : g.Rival).Net.UserClicked(points[i][0], points[i][1]));
            g.Deliver();
        }
        const bool toRivalSide = text.rfind("setup colour", 0) == 0;
        const std::string before = (toRivalSide ? g.Rival : g.Master).Game.Record.SgfText();
        const int turn = (toRivalSide ? g.Rival : g.Master).Net.NetTurn;
        // Linking may have written lines of its own; after clearing, only the refusal can be left.
        g.MasterLines.clear();
        g.RivalLines.clear();
        TGameControl c;
        std::string error;
        ASSERT_TRUE(ParseGameControl(text, c, error));
        // Only the challenger proposes a setup: the one sent to it is refused.
        const bool toRival = text.rfind("setup colour", 0) == 0;
        NetMatch& side = toRival ? g.Rival : g.Master;
        Lines& lines = toRival ? g.RivalLines : g.MasterLines;
        // The control is handed over directly, since the rival's own TNetGame would not send it in
        // this state.
        side.Net.RivalControl(c);
        // The refusal names the control in its text form, after the common opening words.
        EXPECT_EQ(Lines{Refused + text}, lines);
        EXPECT_EQ(before, side.Game.Record.SgfText());
        EXPECT_EQ(turn, side.Net.NetTurn);
        EXPECT_FALSE(side.Net.Over());
        // A refused control must leave no question open and send no answer, or the next proper one
        // would be misread.
        EXPECT_EQ(TNetAsk::None, side.Net.RivalAsked());
        EXPECT_TRUE(side.Link.Sent.empty());
    }
}

TEST(NetGame, ASetupOnNineMakesBothBoardsNineWithTheLocalHandicapPlaces)
{
    TwoSides g;
    // The empty last part means no clock, so the line told to the players has no words about time.
    TGameSetup setup{TGoManager::White, 4, 1, {}};
    setup.BoardSize = 9;
    ASSERT_TRUE(g.Rival.Net.ProposeSetup(setup));
    g.Deliver();
    ASSERT_TRUE(g.Master.Net.AnswerSetup(true));
    g.Deliver();
    const std::vector<TRecordPoint> corners{{2, 2}, {2, 6}, {6, 2}, {6, 6}};
    for (NetMatch* side : {&g.Master, &g.Rival}) {
        EXPECT_EQ(9, side->Game.Rules.Size);
        EXPECT_EQ(9, side->Game.Record.BoardSize);
        EXPECT_NE(std::string::npos, side->Game.Record.SgfText().find("SZ[9]"));
        auto placed = side->Game.Record.SetupBlack;
        // The order in which handicap stones are placed is not what is checked, so a copy is
        // sorted by column and row before comparing.
        std::sort(placed.begin(), placed.end(),
                  [](TRecordPoint a, TRecordPoint b) { return std::pair(a.Col, a.Row) < std::pair(b.Col, b.Row); });
        EXPECT_EQ(corners, placed);
        EXPECT_EQ("Zhang", side->Game.Record.PlayerBlack);
    }
    EXPECT_NE(std::find(g.RivalLines.begin(), g.RivalLines.end(),
                        Gb18030::FromUtf8("对局设定：你执白，9路棋盘，黑先放4子，贴0.5目。")),
              g.RivalLines.end());
    // White moves first; a point off the small board is no move.
    EXPECT_FALSE(g.Rival.Net.UserClicked(12, 12));
    ASSERT_TRUE(g.Rival.Net.UserClicked(4, 4));
    g.Deliver();
    g.ExpectSameRecords();
}

TEST(NetGame, ARivalWithoutBoardSizesIsNeverProposedAnotherBoard)
{
    TwoSides g;
    g.Rival.Link.Sizes = false;
    TGameSetup setup{TGoManager::White, 0, 13, {}};
    setup.BoardSize = 13;
    // The proposal is stopped before it leaves: nothing is sent and no question stays open, so the
    // same side can propose again at once.
    EXPECT_FALSE(g.Rival.Net.ProposeSetup(setup));
    EXPECT_TRUE(g.Rival.Link.Sent.empty());
    EXPECT_EQ(TNetAsk::None, g.Rival.Net.Asked());
    // On 19 the setup goes as it always did, with no size in it.
    setup.BoardSize = 19;
    ASSERT_TRUE(g.Rival.Net.ProposeSetup(setup));
    // Nothing is delivered in this test, so the proposal is still in Sent. The 13 half points read
    // as 6.5.
    ASSERT_EQ(1u, g.Rival.Link.Sent.size());
    EXPECT_EQ("setup colour=white handicap=0 komi=6.5 time=none", g.Rival.Link.Sent[0]);
}

TEST(NetGame, ALateSetupIsAnsweredNoAndTheGameGoesOn)
{
    TwoSides g;
    ASSERT_TRUE(g.Master.Net.UserClicked(3, 3));  // before the proposal arrives
    // The move is sent but not delivered, so the challenger still sees an empty board and may
    // propose. Deliver hands over the move first, and the proposal then reaches a game that has
    // begun.
    ASSERT_TRUE(g.Rival.Net.ProposeSetup({TGoManager::Black, 0, 13, {}}));
    g.Deliver();
    EXPECT_EQ(TNetAsk::None, g.Rival.Net.Asked());
    // The proposal asked for black, but after the no the challenger is still white, its question
    // is closed and it can answer the move.
    EXPECT_EQ(TGoManager::White, g.Rival.Net.OwnColour());
    ASSERT_TRUE(g.Rival.Net.UserClicked(15, 15));
    g.Deliver();
    g.ExpectSameRecords();
}

TEST(NetGame, WithARivalOfTodayTheGameRunsAsItDid)
{
    TwoSides g(false);
    // These calls need controls, which do not leave without a hello. They return false, so the
    // game does not wait for an answer that cannot come.
    EXPECT_FALSE(g.Master.Net.UserPass());
    EXPECT_FALSE(g.Master.Net.UserResign());
    EXPECT_FALSE(g.Master.Net.AskCount());
    EXPECT_FALSE(g.Rival.Net.ProposeSetup({}));
    ASSERT_TRUE(g.Master.Net.UserClicked(3, 3));
    // There is a move to take back here, so only the lack of a hello stands in the way. The names
    // were delivered when the sides were joined, which leaves the move alone in Sent.
    EXPECT_FALSE(g.Master.Net.AskUndo());
    EXPECT_EQ(Lines{"play 3,3"}, g.Master.Link.Sent);
    g.Deliver();
    EXPECT_EQ(1, g.Rival.Game.Record.MoveCount);
}

TEST(NetGame, ALostLinkEndsTheGameAndKeepsTheBoard)
{
    TwoSides g;
    ASSERT_TRUE(g.Master.Net.UserClicked(3, 3));
    g.Deliver();
    // Only the challenger's side is told of the loss, and it ends its game without any word from
    // the rival.
    g.Rival.Net.Lost();
    EXPECT_TRUE(g.Rival.Net.Over());
    EXPECT_TRUE(g.Rival.Net.LinkLost());
    EXPECT_TRUE(g.Rival.Net.Linked()) << "the game stays for review and saving";
    EXPECT_FALSE(g.Rival.Net.UserClicked(15, 15));
    EXPECT_EQ(1, g.Rival.Game.Record.MoveCount);
    EXPECT_TRUE(g.Rival.Game.Record.Result.empty()) << "no result is made up";
}

TEST(GameClock, MainTimeThenByoYomiPeriods)
{
    TGameClock clock;
    clock.Start({60, 30, 2});
    // 60 s of main time and two periods of 30 s make 120 s, counted in milliseconds.
    EXPECT_EQ(120000, clock.Total());
    EXPECT_EQ("1:00 +2×30", clock.Text());
    // The main time goes first; the other 20 s come off the first period, which leaves 10 s of it
    // with both periods still unspent.
    EXPECT_TRUE(clock.Spend(60000 + 20000));
    EXPECT_EQ("读秒 2×0:10", clock.Text());
    clock.Moved();  // the period starts again
    // A move inside a period gives that period back in full, so two times 30 s are left.
    EXPECT_EQ(60000, clock.Total());
    EXPECT_TRUE(clock.Spend(45000));  // one period used up, 15 s of the next
    EXPECT_EQ("读秒 1×0:15", clock.Text());
    // Spending exactly what is left brings the clock to zero, and that already returns false.
    EXPECT_FALSE(clock.Spend(15000));
    EXPECT_TRUE(clock.RunOut());
    EXPECT_EQ("超时", clock.Text());

    // The rival's clock as its "clock" says, in main time and in byo-yomi.
    TGameClock rival;
    rival.Start({60, 30, 2});
    // The total is split from the end: of 90 s the two periods take 60, so 30 s are main time. A
    // total of 30 s is one whole period with the main time gone.
    rival.SetTotal(90000);
    EXPECT_EQ("0:30 +2×30", rival.Text());
    rival.SetTotal(30000);
    EXPECT_EQ("读秒 1×0:30", rival.Text());
    rival.SetTotal(999999999);
    EXPECT_EQ(120000, rival.Total()) << "never more than the setting";

    TGameClock none;
    none.Start({});
    // A clock without a setting does not run out, even after about twelve days at once.
    EXPECT_TRUE(none.Spend(1 << 30));
}
