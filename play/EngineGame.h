#pragma once

#include "play/Game.h"

#include <QCoreApplication>

#include <cstdint>
#include <functional>
#include <string>

class TGameEngine;

// How a game against the computer is set up.
struct TEngineGameSetup {
    // The engine's command line.
    std::string CommandLine;
    // The user's colour (1 black, 2 white); the engine plays the other.
    int UserColour = 1;
    // Handicap stones for black (0, 2..9).
    int Handicap = 0;
    // The record's KM, DT and the user's name (GBK).
    std::string Komi;
    std::string Date;
    std::string UserName;
    // The engine is the default one (GNU Go): a missing program is explained with its package.
    bool GnuGo = false;
};

// A game against a GTP engine: the user's moves go to the engine, the engine's moves come to the
// game, two passes in a row end it for counting, a take-back takes the user's and the engine's
// move together; and the engine's help with the dead stones when a game is counted. Nothing waits
// for the engine: its answers arrive as events, and while it thinks the user's moves are ignored.
// The window learns what it shows through the events.
class TEngineGame {
    // Its messages are source texts of the translation (context "TEngineGame").
    Q_DECLARE_TR_FUNCTIONS(TEngineGame)

public:
    // The game played; the engine of the game and the one that helps count other games. None is
    // owned; the engines' events are taken over here.
    TEngineGame(TGame& game, TGameEngine& engine, TGameEngine& judge);

    TEngineGame(const TEngineGame&) = delete;
    TEngineGame& operator=(const TEngineGame&) = delete;

    // A status line for the window (UTF-8): "电脑思考中…" and the like, each a source text of the
    // translation in the context "TEngineGame".
    std::function<void(const std::string& text)> OnStatus;
    // The turn is the user's at the start: the window shows the game's move count again.
    std::function<void()> OnFirstTurn;
    // The engine played a move or passed.
    std::function<void()> OnEngineMoved;
    // The game against the engine is over or stopped: the window goes back to its usual panels.
    std::function<void()> OnEnded;
    // The game stopped on a failure of the engine (UTF-8), after OnEnded; the game stays as it is.
    std::function<void(const std::string& message)> OnFailed;
    // The game was decided by a resignation and its result is in the record, after OnEnded;
    // engineResigned tells who gave up.
    std::function<void(bool engineResigned)> OnResigned;
    // Two passes ended the game: the window counts it (and calls MarkDeadStones), after OnEnded.
    std::function<void()> OnCountWanted;
    // An engine marked dead chains in the count under way.
    std::function<void()> OnDeadMarked;

    // The engine's colour; 0 when no game against the computer is on.
    int EngineColour = 0;
    // A genmove is out (or the engine is starting): the user's moves are ignored.
    bool Thinking = false;
    // The last move of the game was a pass (a second pass ends the game).
    bool LastWasPass = false;
    // The count under way ends a game against the engine, whose result it decides.
    bool CountsItsGame = false;

    // A game against the computer is on.
    bool Playing() const { return EngineColour != 0; }

    // Starts a game on the game's new, empty board: the record's texts, the user's name, and the
    // engine. The engine's name, the handicap stones and (when the engine has black) its first
    // move follow when it is ready.
    void Start(const TEngineGameSetup& setup);
    // The user's move at the point, unless the engine is thinking or the game is not in play.
    void UserClicked(int column, int row);
    // The user passes ("停一手").
    void UserPassed();
    // The user takes back ("悔棋") the last move pair; while the engine thinks, its move is taken
    // back when it comes.
    void UserTookBack();
    // The user resigns ("认输", already confirmed).
    void UserResigned();
    // The user leaves the game ("离开"); the game stays as it is.
    void Leave();

    // Counting has started: asks an engine for the dead stones and marks them. The game's own
    // engine answers at the end of a game against it; any other game is replayed into a judge
    // started from judgeCommandLine ("" when no engine is installed: the user marks alone).
    void MarkDeadStones(const std::string& judgeCommandLine);

private:
    void EngineReady();
    void FirstTurn();
    void EngineMoved(int colour, int column, int row);
    void EnginePassed();
    void Think();
    void PlayPass();
    void TakeBackPair();
    void CountByPasses();
    void End();
    void Fail(const std::string& message);
    void MarkDeadFrom(const std::string& vertices, std::uint32_t serial);
    void Status(const std::string& text);

    TGame& FGame;
    TGameEngine& FEngine;
    TGameEngine& FJudge;
    int FHandicap = 0;
    bool FGnuGo = false;
    std::string FCommandLine;
    // The user asked to take back while the engine thought: its move is taken back when it comes.
    bool FUndoWanted = false;
    // Counts counting phases, so that a late answer does not mark a later count.
    std::uint32_t FCountSerial = 0;
};
