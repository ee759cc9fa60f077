#pragma once

#include "play/Game.h"

#include <cstdint>
#include <string>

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

// A game between two machines: the ring master plays black and moves first, the challenger
// white; each side plays only on its turn, and every local move goes to the rival. The window
// runs the link and its panels, and passes on what the user and the rival do.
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
    // The local side's colour in the linked game: black for the ring master.
    int OwnColour() const;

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

private:
    TGame& FGame;
    TGameLink& FLink;
};
