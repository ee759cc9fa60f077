#pragma once

#include "app/EngineDialog.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class QPushButton;
class QWidget;
class TForm1;
class TGtpEngine;

// The main window's side of a game against the computer: "人机对战" in the button column, its
// set-up dialog, the engine panel that takes the column's place during the game ("停一手",
// "悔棋", "认输", "保存", "离开"), the engine's moves, the end by two passes, and the engine's
// help with the dead stones when any game is counted.
class TEngineMatch : public QObject {
public:
    // Adds "人机对战" to form's button column and the hidden engine panel beside it.
    explicit TEngineMatch(TForm1& form);
    // Closes the engines.
    ~TEngineMatch() override;

    TEngineMatch(const TEngineMatch&) = delete;
    TEngineMatch& operator=(const TEngineMatch&) = delete;

    TForm1& Form;
    QPushButton* Button21 = nullptr;  // "人机对战"
    QWidget* Panel9 = nullptr;        // the engine panel
    QPushButton* Button25 = nullptr;  // "停一手"
    QPushButton* Button26 = nullptr;  // "悔棋": takes back the user's move and the engine's
    QPushButton* Button27 = nullptr;  // "认输"
    QPushButton* Button28 = nullptr;  // "保存"
    QPushButton* Button29 = nullptr;  // "离开"
    // The engine of the game against the computer, and the one that helps count other games.
    TGtpEngine* Engine1 = nullptr;
    TGtpEngine* Judge1 = nullptr;
    // The set-up of the game being played.
    TEngineSettings Settings;
    // The engine's colour; 0 when no game against the computer is on.
    int EngineColour = 0;
    // A genmove is out: clicks on the board are ignored until the engine has moved.
    bool Thinking = false;
    // The last move of the game was a pass (a second pass ends the game).
    bool LastWasPass = false;
    // The count under way ends a game against the engine, whose result it decides.
    bool CountsItsGame = false;

    // A game against the computer is on (the engine panel shows).
    bool Playing() const { return EngineColour != 0; }

    // "人机对战": asks about the game on the board, shows the set-up dialog, starts a new game
    // and the engine.
    void Button21Click();
    // A click on the board during the game: the user's move, unless the engine is thinking.
    void Go1Click();
    // "停一手", "悔棋", "认输", "离开".
    void Button25Click();
    void Button26Click();
    void Button27Click();
    void Button29Click();

    // Counting has started: asks an engine for the dead stones and marks them. The game's own
    // engine answers at the end of a game against it; any other game is replayed into the engine
    // of the settings, when that program is installed. Without an engine, or one that cannot
    // tell, the user marks the stones alone and nothing is said.
    void MarkDeadStones();
    // The engine that MarkDeadStones would start is installed.
    static bool EngineAvailable(const TEngineSettings& settings);

private:
    void EngineReady();
    void FirstTurn();
    void EngineMoved(int colour, int column, int row);
    void EnginePassed(int colour);
    void EngineResigned(int colour);
    void EngineFailed(const std::string& message);
    void Think();
    void UserMoved(int column, int row);
    void PlayPass();
    void GameOver(const std::string& result, const QString& message);
    void CountByPasses();
    void LeavePanel();
    void MarkDeadFrom(const std::string& vertices, std::uint32_t serial);
    void TakeBackPair();

    // The user asked to take back while the engine thought: its move is taken back when it comes.
    bool FUndoWanted = false;
    // Counts counting phases, so that a late answer does not mark a later count.
    std::uint32_t FCountSerial = 0;
};
