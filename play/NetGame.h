#pragma once

#include "net/GameControl.h"
#include "play/Game.h"
#include "play/GameClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TGameLink;

// Where a network game stands, as TNetGame::State keeps it.
enum TNetState : std::uint8_t {
    nsOff = 0,          // not in network mode
    nsWaiting = 1,      // the ring master waits for a challenge
    nsChallenging = 2,  // the challenger tries to reach the ring master
    nsLinked = 3,       // a game was linked (a link loss keeps this until the user acts)
};

// What became of the rival's move.
enum class TRivalMove : std::uint8_t {
    Ignored,  // it was not the rival's turn
    Played,   // it is on the board; the turn is the user's
    Refused,  // the board could not play it; the turn is the user's all the same
};

// A question one side asked the other and that waits for its answer.
enum class TNetAsk : std::uint8_t { None, Undo, Count, Setup };

// A game between two machines: the ring master plays black and moves first, the challenger
// white; each side plays only on its turn, and every local move goes to the rival. The window
// runs the link and its panels, and passes on what the user and the rival do.
//
// Once both sides said hello (TGameLink::Extended) the game can be finished: a pass, a
// resignation, a take-back and a count are asked and answered over the link, the challenger may
// propose colours, handicap, komi and time before the first move, and a timed game is lost by
// the side whose clock runs out. Whatever the rival sends out of turn is refused with a line and
// changes nothing. With a rival of today none of that is offered and the game runs as it did.
class TNetGame {
public:
    // The game played and the link to the rival; neither is owned.
    TNetGame(TGame& game, TGameLink& link);

    TNetGame(const TNetGame&) = delete;
    TNetGame& operator=(const TNetGame&) = delete;

    // One of TNetState.
    std::uint8_t State = nsOff;
    // 1 the local side is to move, 2 the rival; set when a link is made, switched by each move.
    std::int32_t NetTurn = 0;

    // A game is linked: set when a link is made, cleared by Wait, Challenge and Leave; a link
    // loss keeps it.
    bool Linked() const { return State == nsLinked; }
    // The local side's colour in the linked game: black for the ring master unless the setup
    // gave the colours the other way round.
    int OwnColour() const;
    // The game has ended (resigned, counted, lost on time, or the link was lost); the board
    // stays for review and saving, and nothing more is played.
    bool Over() const { return FOver; }
    // The link of the game was lost.
    bool LinkLost() const { return FLinkLost; }
    // Dead chains are being marked together.
    bool Counting() const { return FCounting; }
    // The game controls are on: both sides said hello.
    bool Extended() const;
    // What this side asked and waits for, and what the rival asked and waits for.
    TNetAsk Asked() const { return FAsked; }
    TNetAsk RivalAsked() const { return FRivalAsked; }
    // The setup the game is played with (the default one until a setup was agreed), and the one
    // the rival proposed while it waits for an answer.
    const TGameSetup& Setup() const { return FSetup; }
    const TGameSetup& RivalSetup() const { return FRivalSetup; }
    // The clocks of the two sides (1 black, 2 white); untimed unless the setup gave time.
    const TGameClock& Clock(int colour) const { return colour == TGoManager::White ? FWhiteClock : FBlackClock; }

    // Lines for the message window (GBK): what the rival did, or why its command was refused; the
    // game's own lines are source texts of the translation in the context "TNetGame".
    std::function<void(const std::string& line)> OnSystemLine;
    // The rival asks something that the user answers (AnswerUndo, AnswerCount, AnswerSetup).
    std::function<void(TNetAsk ask)> OnRivalAsks;
    // Something that the window shows changed: the turn, a mark, the clocks' state, the end.
    std::function<void()> OnChanged;

    // Network mode: the game's mode becomes gmNetwork (the window starts waiting after it).
    void Enter();
    // The ring master waits for a challenge; a challenger tries to reach one.
    void Wait();
    void Challenge();
    // Leaves network mode; the game stays on the board.
    void Leave();

    // The link was made: a new game starts with the turn at black; ownName (GBK, may be empty)
    // becomes the local side's name and is told to the rival.
    void LinkMade(const std::string& ownName);
    // The user's click at the point: played and sent when the game is linked and the turn is
    // the user's; true then.
    bool UserClicked(int column, int row);
    // The rival's move at the point.
    TRivalMove RivalPlayed(int column, int row);
    // The rival told its name (GBK): it becomes the rival side's name in a linked game.
    void RivalNamed(const std::string& name);
    // The game information was edited in copy while the link went on: the rival's name is taken
    // back from the game (the rival may have sent one meanwhile) and the user's own is sent.
    // False, with copy untouched, when no game is linked.
    bool InfoEdited(TGoInOut& copy);

    // The user's pass, resignation, request to take back and request to count; each is sent and
    // true when the game is linked with the controls on and it may be done now.
    bool UserPass();
    bool UserResign();
    bool AskUndo();
    bool AskCount();
    // The challenger proposes the game's setup before the first move.
    bool ProposeSetup(const TGameSetup& setup);
    // The user's answers to what the rival asked; false when it asked nothing of the kind.
    bool AnswerUndo(bool yes);
    bool AnswerCount(bool yes);
    bool AnswerSetup(bool yes);
    // While counting: the user's click marks the chain at the point dead, or alive again when it
    // is marked; true when the mark changed and was sent.
    bool UserMarked(int column, int row);
    // While counting: the chain at the point is marked dead.
    bool MarkedDead(int column, int row) const;
    // While counting: the user agrees the marks; when the rival agreed the same marks too, the
    // game is counted and its result recorded on both sides.
    bool UserAgree();

    // A game control from the rival.
    void RivalControl(const TGameControl& control);
    // The link was lost: the game ends where it stands.
    void Lost();
    // ms of thinking time passed for the side to move; a side whose time runs out loses.
    void Tick(std::int64_t ms);

private:
    bool Playing() const;
    bool OwnTurn() const { return NetTurn == 1; }
    void Send(TControlKind kind);
    void Refuse(const std::string& text);
    void Line(const char* utf8);
    void Changed();
    void TurnFromBoard();
    void OwnMoved();
    void RivalMoved();
    void StartClocks();
    void ApplySetup(const TGameSetup& setup);
    void Undo(bool askerIsUser);
    void StartCounting();
    bool SetMark(int column, int row, bool dead);
    void FinishCount();
    void EndCountShown();
    void End(const std::string& result);
    TGameClock& ClockOf(int colour) { return colour == TGoManager::White ? FWhiteClock : FBlackClock; }

    TGame& FGame;
    TGameLink& FLink;
    bool FSwapped = false;
    bool FOver = false;
    bool FLinkLost = false;
    bool FCounting = false;
    bool FAgreed = false;
    bool FRivalAgreed = false;
    TNetAsk FAsked = TNetAsk::None;
    TNetAsk FRivalAsked = TNetAsk::None;
    TGameSetup FSetup;
    TGameSetup FRivalSetup;
    TGameSetup FProposed;
    // One point of each chain marked dead while counting.
    std::vector<std::pair<int, int>> FDead;
    TGameClock FBlackClock;
    TGameClock FWhiteClock;
};
