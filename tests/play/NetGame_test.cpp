#include "play/NetGame.h"

#include "play/GameLink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A link that writes down what it was asked to send.
class TRecordingLink : public TGameLink {
public:
    bool Server = true;
    Lines Sent;

    bool IsServer() const override { return Server; }
    void SendPlay(int column, int row) override
    {
        Sent.push_back("play " + std::to_string(column) + "," + std::to_string(row));
    }
    void SendCommand(const std::string& command) override { Sent.push_back("name " + command); }
};

struct NetMatch {
    TGame Game;
    TRecordingLink Link;
    TNetGame Net{Game, Link};

    explicit NetMatch(bool server)
    {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NetMatch m(c.Server);
        m.Net.LinkMade("");
        std::vector<std::string> results;
        for (const Move& move : c.Moves) {
            if (move.By == User) {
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
        m.Link.Sent.clear();
        ASSERT_TRUE(m.Net.InfoEdited(copy));
        EXPECT_EQ(c.Server ? "Edited B" : "Rival", copy.PlayerBlack);
        EXPECT_EQ(c.Server ? "Rival" : "Edited W", copy.PlayerWhite);
        EXPECT_EQ((Lines{c.Server ? "name Edited B" : "name Edited W"}), m.Link.Sent);

        m.Net.Wait();
        TGoInOut untouched;
        untouched.PlayerBlack = "X";
        EXPECT_FALSE(m.Net.InfoEdited(untouched));
        EXPECT_EQ("X", untouched.PlayerBlack);
    }
}
