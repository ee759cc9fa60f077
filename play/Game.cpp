#include "play/Game.h"

#include <algorithm>
#include <utility>
#include <vector>

void TGame::Changed(TGameChange change)
{
    if (OnChange)
        OnChange(change);
}

void TGame::SetStatus(std::uint8_t status)
{
    Status = status;
    Changed(TGameChange::Status);
}

void TGame::NewGame(int size)
{
    Rules.Reset(size);
    Record.Clear();
    Record.BoardSize = Rules.Size;
    Changed(TGameChange::NewGame);
}

void TGame::Load(const TGoInOut& record)
{
    // Taken before Assign, which may be handed Record itself.
    const TGoInOut source = record;
    const int count = std::clamp<int>(source.MoveCount, 0, static_cast<int>(source.Moves.size() / 2));
    Record.Assign(source);
    RebuildQuietly(source, count);
    Changed(TGameChange::Loaded);
    Record.Modified = false;
}

TMoveResult TGame::Play(int column, int row)
{
    const auto colour = static_cast<std::uint8_t>(Rules.SideToMove);
    const TMoveResult result = Rules.Play(column, row);
    if (result != MoveLegal) {
        Changed(TGameChange::Refused);
        return result;
    }
    Record.AddMove(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row), colour);
    Changed(TGameChange::Stone);
    return result;
}

void TGame::Pass()
{
    Record.AddPass(static_cast<std::uint8_t>(Rules.SideToMove));
    Rules.Pass();
    Changed(TGameChange::Pass);
}

void TGame::SetMarkup(TBoardMarkup markup)
{
    if (markup == Markup)
        return;
    Markup = std::move(markup);
    Changed(TGameChange::Markup);
}

void TGame::SetPlayer(int colour, const std::string& name)
{
    (colour == TGoManager::White ? Record.PlayerWhite : Record.PlayerBlack) = name;
    Changed(TGameChange::Names);
}

void TGame::RebuildQuietly(const TGoInOut& source, int to)
{
    Rules.Rebuild(source, to);
    Record.MoveCount = 0;
    RecordPlayed();
}

void TGame::Rebuild(const TGoInOut& source, int to)
{
    RebuildQuietly(source, to);
    Changed(TGameChange::Rebuilt);
}

bool TGame::TakeBack(int count)
{
    if (Status != psPlaying || count < 0 || count > Record.MoveCount)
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
    Changed(TGameChange::Rebuilt);
}

bool TGame::MovePoint(int index, int& column, int& row) const
{
    if (index < 0 || index >= Record.MoveCount)
        return false;
    std::int32_t c = 0, r = 0;
    Record.GetMove(index, c, r);
    column = c;
    row = r;
    return Rules.OnBoard(c, r);
}

bool TGame::LastMovePoint(int& column, int& row) const
{
    return MovePoint(Record.MoveCount - 1, column, row);
}

bool TGame::Modified() const
{
    return Status == psReviewing ? FSavedModified : Record.Modified;
}

void TGame::MarkModified()
{
    Record.Modified = true;
    if (Status == psReviewing)
        FSavedModified = true;
}

bool TGame::StartReview()
{
    if (Status == psReviewing)
        return false;
    FSavedModified = Record.Modified;
    FReviewRecord = Record;
    ReviewTotal = Record.MoveCount;
    RebuildQuietly(FReviewRecord, 0);
    // The status changes before the board is shown, so that a counting board left from counting
    // is not shown in place of the empty board.
    Status = psReviewing;
    Changed(TGameChange::ReviewStarted);
    Changed(TGameChange::Status);
    return true;
}

void TGame::ReviewStep(int n)
{
    if (Status != psReviewing)
        return;
    if (n != 1) {
        const long long wanted = static_cast<long long>(Record.MoveCount) + n;
        JumpTo(FReviewRecord, static_cast<int>(std::min<long long>(wanted, ReviewTotal)));
        return;
    }
    if (Record.MoveCount >= ReviewTotal)
        return;
    // The move is played by the colour the record gives it; a pass only hands on the turn.
    const std::int32_t index = Record.MoveCount;
    Rules.SideToMove = FReviewRecord.MoveColour(index);
    if (FReviewRecord.IsPass(index)) {
        Pass();
        return;
    }
    std::int32_t c = 0, r = 0;
    FReviewRecord.GetMove(index, c, r);
    Play(c, r);
}

void TGame::FinishReview()
{
    if (Status != psReviewing)
        return;
    ReviewTotal = 0;
    Record.Modified = FSavedModified;
    SetStatus(psPlaying);
}

void TGame::StartCount()
{
    if (Status != psPlaying)
        return;
    SetStatus(psCounting);
    Rules.BeginCount();
    Changed(TGameChange::CountStarted);
}

void TGame::MarkDead(int column, int row)
{
    if (Status != psCounting || !Rules.OnBoard(column, row))
        return;
    if (MarkedDead(column, row))
        BringBackChain(column, row);
    else
        Rules.MarkDead(column, row);
    Changed(TGameChange::DeadMarks);
}

bool TGame::MarkedDead(int column, int row) const
{
    if (Status != psCounting || !Rules.OnBoard(column, row))
        return false;
    const std::size_t i = std::size_t(TGoManager::Index(column, row));
    return Rules.Board[i] != TGoManager::Empty && Rules.WorkBoard[i] == TGoManager::Empty;
}

void TGame::BringBackChain(int column, int row)
{
    // The undo of the counting panel takes back this change as it takes back a marking.
    Rules.UndoBoard = Rules.WorkBoard;
    const std::uint8_t colour = Rules.Board[std::size_t(TGoManager::Index(column, row))];
    std::vector<std::pair<int, int>> next{{column, row}};
    while (!next.empty()) {
        const auto [c, r] = next.back();
        next.pop_back();
        if (!MarkedDead(c, r) || Rules.Board[std::size_t(TGoManager::Index(c, r))] != colour)
            continue;
        Rules.WorkBoard[std::size_t(TGoManager::Index(c, r))] = colour;
        next.insert(next.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
    }
}

void TGame::RestoreDead()
{
    if (Status != psCounting)
        return;
    Rules.UndoMarkDead();
    Changed(TGameChange::DeadMarks);
}

bool TGame::Count(TCountTally& tally)
{
    if (Status != psCounting)
        return false;
    Rules.CountArea();
    Changed(TGameChange::Counted);
    SetStatus(psCounted);
    tally = Rules.Tally();
    return true;
}

void TGame::EndCount()
{
    SetStatus(psPlaying);
    Changed(TGameChange::CountEnded);
}

void TGame::RecordPlayed()
{
    for (const TPlayedMove& move : Rules.Played)
        Record.AddMove(move.Col, move.Row, move.Colour);
}
