#pragma once

#include "gtp/GtpEngine.h"

#include <functional>
#include <string>
#include <string_view>

// The engine of a game against the computer, as that game uses it: a GTP engine run as a child
// process in the program (TGtpGameEngine), a scripted one in the tests. Nothing waits: answers,
// moves and failures arrive as events.
class TGameEngine {
public:
    using TAnswerHandler = TGtpEngine::TAnswerHandler;

    virtual ~TGameEngine() = default;

    // The start-up commands have been answered.
    std::function<void()> OnReady;
    // The engine's answer to GenMove: a move at a point, a pass, a resignation of colour.
    std::function<void(int colour, int column, int row)> OnMove;
    std::function<void(int colour)> OnPass;
    std::function<void(int colour)> OnResign;
    // The conversation failed; the engine is closed. Message says what failed (UTF-8).
    std::function<void(const std::string& message)> OnError;

    // Starts the engine from commandLine for a board of boardSize points a side; a failure arrives
    // as OnError.
    virtual void Start(const std::string& commandLine, int boardSize) = 0;
    // Stops the engine; no event follows.
    virtual void Close() = 0;
    // The start-up commands have been answered.
    virtual bool Ready() const = 0;
    // The engine listed command.
    virtual bool Has(std::string_view command) const = 0;
    // The engine's name and version as it gave them ("" for one it did not give).
    virtual std::string Name() const = 0;
    virtual std::string Version() const = 0;
    // Queues command; onAnswer receives the answer, and without one a "?" answer is a failure.
    virtual void Send(const std::string& command, TAnswerHandler onAnswer = {}) = 0;
    // Asks for a move of colour (1 black, 2 white): OnMove, OnPass or OnResign follows.
    virtual void GenMove(int colour) = 0;
};
