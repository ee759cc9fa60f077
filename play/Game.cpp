#include "play/Game.h"

void TGame::NewGame()
{
    Rules.Reset();
    Record.Clear();
}

TMoveResult TGame::Play(int column, int row)
{
    const auto colour = static_cast<std::uint8_t>(Rules.SideToMove);
    const TMoveResult result = Rules.Play(column, row);
    if (result == MoveLegal)
        Record.AddMove(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row), colour);
    return result;
}

void TGame::Pass()
{
    Record.AddPass(static_cast<std::uint8_t>(Rules.SideToMove));
    Rules.Pass();
}

void TGame::Rebuild(const TGoInOut& source, int to)
{
    Rules.Rebuild(source, to);
    Record.MoveCount = 0;
    RecordPlayed();
}

bool TGame::TakeBack(int count)
{
    if (count < 0 || count > Record.MoveCount)
        return false;
    Rebuild(Record, Record.MoveCount - count);
    return true;
}

void TGame::JumpTo(const TGoInOut& source, int to)
{
    if (to < Record.MoveCount) {
        Rebuild(source, to);
        return;
    }
    Rules.Replay(source, Record.MoveCount, to);
    RecordPlayed();
}

bool TGame::LastMovePoint(int& column, int& row) const
{
    if (Record.MoveCount < 1)
        return false;
    std::int32_t c = 0, r = 0;
    Record.GetMove(Record.MoveCount - 1, c, r);
    column = c;
    row = r;
    return TGoManager::OnBoard(c, r);
}

void TGame::RecordPlayed()
{
    for (const TPlayedMove& move : Rules.Played)
        Record.AddMove(move.Col, move.Row, move.Colour);
}
