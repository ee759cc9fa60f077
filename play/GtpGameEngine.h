#pragma once

#include "gtp/GtpEngine.h"
#include "play/GameEngine.h"

// A game's engine that is a GTP engine run as a child process (TGtpEngine).
class TGtpGameEngine : public TGameEngine {
public:
    // No engine runs until Start.
    TGtpGameEngine();

    void Start(const std::string& commandLine, int boardSize) override;
    void Close() override;
    bool Ready() const override;
    bool Has(std::string_view command) const override;
    std::string Name() const override;
    std::string Version() const override;
    void Send(const std::string& command, TAnswerHandler onAnswer = {}) override;
    void GenMove(int colour) override;

    // The engine itself: the process and the conversation.
    TGtpEngine Engine;
};
