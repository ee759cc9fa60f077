#include "play/NetGame.h"

#include "play/GameLink.h"

TNetGame::TNetGame(TGame& game, TGameLink& link) : FGame(game), FLink(link) {}

int TNetGame::OwnColour() const
{
    return FLink.IsServer() ? TGoManager::Black : TGoManager::White;
}

void TNetGame::Enter()
{
    FGame.Mode = gmNetwork;
}

void TNetGame::Wait()
{
    State = nsWaiting;
}

void TNetGame::Challenge()
{
    State = nsChallenging;
}

void TNetGame::Leave()
{
    State = nsOff;
    FGame.Mode = gmLocal;
}

void TNetGame::LinkMade(const std::string& ownName)
{
    FGame.NewGame();
    NetTurn = FLink.IsServer() ? 1 : 2;
    State = nsLinked;
    if (ownName.empty())
        return;
    FGame.SetPlayer(OwnColour(), ownName);
    FLink.SendCommand(ownName);
}

bool TNetGame::UserClicked(int column, int row)
{
    if (!Linked() || NetTurn != 1)
        return false;
    if (FGame.Play(column, row) != MoveLegal)
        return false;
    FLink.SendPlay(column, row);
    NetTurn = 2;
    return true;
}

TRivalMove TNetGame::RivalPlayed(int column, int row)
{
    if (NetTurn != 2)
        return TRivalMove::Ignored;
    // The turn passes back all the same, so the game can go on.
    NetTurn = 1;
    return FGame.Play(column, row) == MoveLegal ? TRivalMove::Played : TRivalMove::Refused;
}

void TNetGame::RivalNamed(const std::string& name)
{
    if (Linked())
        FGame.SetPlayer(3 - OwnColour(), name);
}

bool TNetGame::InfoEdited(TGoInOut& copy)
{
    if (!Linked())
        return false;
    const bool black = OwnColour() == TGoManager::Black;
    (black ? copy.PlayerWhite : copy.PlayerBlack) = black ? FGame.Record.PlayerWhite : FGame.Record.PlayerBlack;
    FLink.SendCommand(black ? copy.PlayerBlack : copy.PlayerWhite);
    return true;
}
