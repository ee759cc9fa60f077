/*
 * Passes a game's calls on to a GTP child process and the process's events back to the game,
 * without the engine pointer that comes with each event. The inherited handlers are looked up when
 * an event arrives, so they may be set after construction or left empty.
 */
#include "play/GtpGameEngine.h"

TGtpGameEngine::TGtpGameEngine()
{
    // These lambdas capture this, so the object must stay at its address while Engine can still
    // call back.
    Engine.OnReady = [this](TGtpEngine*) {
        if (OnReady)
            OnReady();
    };
    Engine.OnMove = [this](TGtpEngine*, int colour, int column, int row) {
        if (OnMove)
            OnMove(colour, column, row);
    };
    Engine.OnPass = [this](TGtpEngine*, int colour) {
        if (OnPass)
            OnPass(colour);
    };
    Engine.OnResign = [this](TGtpEngine*, int colour) {
        if (OnResign)
            OnResign(colour);
    };
    Engine.OnError = [this](TGtpEngine*, const std::string& message) {
        if (OnError)
            OnError(message);
    };
}

void TGtpGameEngine::Start(const std::string& commandLine, int boardSize)
{
    Engine.Start(commandLine, boardSize);
}

void TGtpGameEngine::Close()
{
    Engine.Close();
}

bool TGtpGameEngine::Ready() const
{
    return Engine.Ready();
}

bool TGtpGameEngine::Has(std::string_view command) const
{
    return Engine.Has(command);
}

std::string TGtpGameEngine::Name() const
{
    return Engine.Name;
}

std::string TGtpGameEngine::Version() const
{
    return Engine.Version;
}

void TGtpGameEngine::Send(const std::string& command, TAnswerHandler onAnswer)
{
    Engine.Send(command, std::move(onAnswer));
}

void TGtpGameEngine::GenMove(int colour)
{
    Engine.GenMove(colour);
}
