#pragma once

#include "play/GameEngine.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

// An engine that answers nothing by itself: it records what it was sent, and the test gives each
// answer, move or failure when it likes.
class TFakeGameEngine : public TGameEngine {
public:
    // What the engine lists; all that the games use by default.
    std::set<std::string, std::less<>> Commands = {"komi", "undo", "fixed_handicap", "set_free_handicap"};
    // Every command sent, genmove included ("genmove w"), and the command lines started.
    std::vector<std::string> Sent;
    std::vector<std::string> Started;
    bool IsReady = false;
    // The board size of the latest Start.
    int StartedSize = 0;
    bool Closed = false;

    void Start(const std::string& commandLine, int boardSize) override
    {
        Started.push_back(commandLine);
        StartedSize = boardSize;
        Closed = false;
    }
    void Close() override
    {
        Closed = true;
        IsReady = false;
        FWaiting.clear();
    }
    bool Ready() const override { return IsReady; }
    bool Has(std::string_view command) const override { return Commands.find(command) != Commands.end(); }
    std::string Name() const override { return "Fake"; }
    std::string Version() const override { return "1"; }
    void Send(const std::string& command, TAnswerHandler onAnswer = {}) override
    {
        Sent.push_back(command);
        if (onAnswer)
            FWaiting.push_back(std::move(onAnswer));
    }
    void GenMove(int colour) override { Sent.push_back(colour == 1 ? "genmove b" : "genmove w"); }

    // The engine became ready.
    void BecomeReady()
    {
        IsReady = true;
        OnReady();
    }
    // The oldest command waiting for its answer is answered.
    void Answer(bool ok, const std::string& text)
    {
        TAnswerHandler handler = std::move(FWaiting.front());
        FWaiting.pop_front();
        handler(TGtpAnswer{ok, text});
    }
    bool Waiting() const { return !FWaiting.empty(); }

    // The commands sent since the last call, and no longer.
    std::vector<std::string> TakeSent()
    {
        std::vector<std::string> sent;
        sent.swap(Sent);
        return sent;
    }

private:
    std::deque<TAnswerHandler> FWaiting;
};
