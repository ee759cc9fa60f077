#pragma once

#include "net/GameControl.h"

#include <string>

// The link to the rival's machine, as a network game uses it: the game link (TNetGoLink) in the
// program, a recording one in the tests. What the rival sends reaches the game through its owner.
class TGameLink {
public:
    virtual ~TGameLink() = default;

    // This side is the ring master (black unless a setup says otherwise).
    virtual bool IsServer() const = 0;
    // Both sides said hello: the game controls may be sent.
    virtual bool Extended() const = 0;
    // The rival's hello listed the board size: a setup may propose another board than 19.
    virtual bool RivalTakesBoardSize() const = 0;
    // Sends the local move at column, row.
    virtual void SendPlay(int column, int row) = 0;
    // Sends the local player's name.
    virtual void SendCommand(const std::string& command) = 0;
    // Sends a game control.
    virtual void SendControl(const TGameControl& control) = 0;
};
