#pragma once

#include "app/EngineDialog.h"
#include "play/EngineGame.h"
#include "play/GtpGameEngine.h"

#include <QCoreApplication>
#include <QObject>

class QPushButton;
class QWidget;
class TForm1;

// The main window's side of a game against the computer: the set-up dialog of "人机对战", and
// the engine panel that takes the button column's place during the game ("停一手", "悔棋",
// "认输", "保存", "离开"). The game itself is played by Game (TEngineGame).
class TEngineMatch : public QObject {
    Q_DECLARE_TR_FUNCTIONS(TEngineMatch)

public:
    // The engine panel, hidden, in form; the engines and the game of form's board.
    explicit TEngineMatch(TForm1& form);
    // Closes the engines.
    ~TEngineMatch() override;

    TEngineMatch(const TEngineMatch&) = delete;
    TEngineMatch& operator=(const TEngineMatch&) = delete;

    TForm1& Form;
    QWidget* Panel9 = nullptr;        // the engine panel
    QPushButton* Button25 = nullptr;  // "停一手"
    QPushButton* Button26 = nullptr;  // "悔棋": takes back the user's move and the engine's
    QPushButton* Button27 = nullptr;  // "认输"
    QPushButton* Button28 = nullptr;  // "保存"
    QPushButton* Button29 = nullptr;  // "离开"
    // The engine of the game against the computer, and the one that helps count other games.
    TGtpGameEngine Engine1;
    TGtpGameEngine Judge1;
    // The game against the computer.
    TEngineGame Game;
    // The set-up of the game being played.
    TEngineSettings Settings;

    // A game against the computer is on (the engine panel shows).
    bool Playing() const { return Game.Playing(); }

    // "人机对战": asks about the game on the board, shows the set-up dialog, starts a new game
    // and the engine.
    void Button21Click();
    // "停一手", "悔棋", "认输", "离开".
    void Button25Click();
    void Button26Click();
    void Button27Click();
    void Button29Click();

    // Counting has started: an engine marks the dead stones when one is there to ask (see
    // TEngineGame::MarkDeadStones); the judge is the engine of the saved settings, when that
    // program is installed.
    void MarkDeadStones();
    // The engine that MarkDeadStones would start is installed.
    static bool EngineAvailable(const TEngineSettings& settings);

private:
    void LeavePanel();
};
