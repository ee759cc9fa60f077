#include "engine/GoManager.h"

#include "record/GoInOut.h"

#include <algorithm>
#include <cstddef>

namespace {

// Neighbour offsets in the fixed order the rules visit them: left, up, right, down.
constexpr int NeighbourCol[4] = {-1, 0, 1, 0};
constexpr int NeighbourRow[4] = {0, -1, 0, 1};

// The visit mark of the liberty search and the visit mark of the area fill.
constexpr std::uint8_t LibertyMark = 20;
constexpr std::uint8_t FillMark = 6;

// The colour a counting value stands for: stones and counted area; 0 for the rest.
int CountedColour(std::uint8_t v)
{
    switch (v) {
    case TGoManager::Black:
    case TGoManager::BlackArea:
        return TGoManager::Black;
    case TGoManager::White:
    case TGoManager::WhiteArea:
        return TGoManager::White;
    default:
        return 0;
    }
}

// Adds a colour that a region touches to the region's owner: 0 none yet, 1 or 2, -1 both.
void JoinOwner(int& owner, int colour)
{
    if (owner == 0)
        owner = colour;
    else if (owner != colour)
        owner = -1;
}

}  // namespace

void TGoManager::Reset()
{
    for (int c = 0; c < BoardSize; ++c) {
        for (int r = 0; r < BoardSize; ++r) {
            const int i = Index(c, r);
            Board[i] = Empty;
            MoveNumbers[i] = 0;
            std::uint8_t kind = 0;
            if (r == 0)
                kind = 5;
            else if (c == 0)
                kind = 4;
            else if (r == BoardSize - 1)
                kind = 3;
            else if (c == BoardSize - 1)
                kind = 2;
            else if ((c - 3) % 6 == 0 && (r - 3) % 6 == 0)
                kind = 1;
            PointKind[i] = kind;
        }
    }
    PointKind[Index(0, 0)] = 9;
    PointKind[Index(0, BoardSize - 1)] = 8;
    PointKind[Index(BoardSize - 1, 0)] = 7;
    PointKind[Index(BoardSize - 1, BoardSize - 1)] = 6;
    SideToMove = Black;
    LastMoveCaptured = false;
}

TMoveResult TGoManager::Play(int column, int row)
{
    if (!OnBoard(column, row))
        return MoveOffBoard;
    const TMoveResult result = CheckMove(column, row);
    if (result == MoveLegal)
        Commit(column, row);
    return result;
}

void TGoManager::Commit(int column, int row)
{
    GameRecord->AddMove(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
    MoveNumbers[Index(column, row)] = GameRecord->MoveCount;
    SideToMove = SideToMove == Black ? White : Black;
    CaptureAround(column, row);
}

TMoveResult TGoManager::CheckMove(int column, int row)
{
    if (!OnBoard(column, row))
        return MoveOffBoard;
    const int at = Index(column, row);
    if (Board[at] != Empty)
        return MoveOccupied;

    Board[at] = static_cast<std::uint8_t>(SideToMove);
    WorkBoard = Board;
    if (HasLiberty(column, row))
        return MoveLegal;

    // The stone has no liberty of its own: legal only if it takes the last liberty of an
    // opposing chain. Only the first such chain in neighbour order is looked at.
    int koCol = -1;
    int koRow = -1;
    bool captures = false;
    for (int n = 0; n < 4 && !captures; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (!OnBoard(nc, nr))
            continue;
        const std::uint8_t v = Board[Index(nc, nr)];
        if (v == Empty || v == SideToMove)
            continue;
        VisitCount = 0;
        WorkBoard = Board;
        koCol = nc;
        koRow = nr;
        captures = !HasLiberty(nc, nr);
    }
    if (!captures) {
        Board[at] = Empty;
        return MoveIllegal;
    }

    // A ko: the previous move captured, the chain taken now is one stone, and that stone is the
    // previous move. How many stones the previous move took does not matter.
    if (LastMoveCaptured && VisitCount == 1 && GameRecord != nullptr && GameRecord->MoveCount > 0) {
        std::int32_t lastCol = 0;
        std::int32_t lastRow = 0;
        GameRecord->GetMove(GameRecord->MoveCount - 1, lastCol, lastRow);
        if (lastCol == koCol && lastRow == koRow) {
            Board[at] = Empty;
            return MoveIllegal;
        }
    }
    return MoveLegal;
}

bool TGoManager::HasLiberty(int column, int row)
{
    if (!OnBoard(column, row))
        return false;
    const std::uint8_t colour = WorkBoard[Index(column, row)];
    WorkBoard[Index(column, row)] = LibertyMark;
    ++VisitCount;
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (OnBoard(nc, nr) && WorkBoard[Index(nc, nr)] == Empty)
            return true;
    }
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (OnBoard(nc, nr) && WorkBoard[Index(nc, nr)] == colour && HasLiberty(nc, nr))
            return true;
    }
    return false;
}

bool TGoManager::CaptureAround(int column, int row)
{
    CapturedCount = 0;
    LastMoveCaptured = false;
    if (!OnBoard(column, row))
        return false;
    const std::uint8_t colour = Board[Index(column, row)];
    if (colour != Black && colour != White)
        return false;
    const std::uint8_t other = colour == Black ? White : Black;
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (!OnBoard(nc, nr) || Board[Index(nc, nr)] != other)
            continue;
        WorkBoard = Board;
        if (HasLiberty(nc, nr))
            continue;
        for (int c = 0; c < BoardSize; ++c) {
            for (int r = 0; r < BoardSize; ++r) {
                const int i = Index(c, r);
                if (WorkBoard[i] != LibertyMark)
                    continue;
                Board[i] = Empty;
                // Each point is emptied at most once per pass, so the count never passes 361.
                CapturedPoints[static_cast<std::size_t>(CapturedCount)] =
                    TBoardPoint{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
                ++CapturedCount;
                LastMoveCaptured = true;
            }
        }
    }
    return LastMoveCaptured;
}

int TGoManager::PointImage(int column, int row) const
{
    if (!OnBoard(column, row))
        return 0;
    const int i = Index(column, row);
    return Board[i] != Empty ? Board[i] + 9 : PointKind[i];
}

void TGoManager::Replay(std::vector<std::uint8_t> moves, int from, int to)
{
    // moves is already this call's own copy, so appending to GameRecord cannot change it.
    RejectedCols.clear();
    RejectedRows.clear();
    // A move exists only when both of its bytes are in the image; an odd or short image ends the
    // replay at its last whole move.
    const std::size_t wholeMoves = moves.size() / 2;
    const std::size_t first = static_cast<std::size_t>(std::max(from, 0));
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(to, 0)), wholeMoves);
    for (std::size_t i = first; i < last; ++i) {
        const int c = moves[2 * i];
        const int r = moves[2 * i + 1];
        if (OnBoard(c, r) && CheckMove(c, r) == MoveLegal) {
            Commit(c, r);
            continue;
        }
        RejectedCols.push_back(c);
        RejectedRows.push_back(r);
    }
}

void TGoManager::Rebuild(const std::vector<std::uint8_t>& moves, int to)
{
    Reset();
    GameRecord->MoveCount = 0;
    Replay(moves, 0, to);
}

bool TGoManager::TakeBack(int count)
{
    if (count < 0 || count > GameRecord->MoveCount)
        return false;
    Rebuild(GameRecord->Moves, GameRecord->MoveCount - count);
    return true;
}

void TGoManager::JumpTo(const std::vector<std::uint8_t>& moves, int to)
{
    if (to < GameRecord->MoveCount)
        Rebuild(moves, to);
    else
        Replay(moves, GameRecord->MoveCount, to);
}

void TGoManager::BeginCount()
{
    WorkBoard = Board;
    UndoBoard = WorkBoard;
}

void TGoManager::MarkDead(int column, int row)
{
    if (!OnBoard(column, row))
        return;
    UndoBoard = WorkBoard;
    const std::uint8_t colour = WorkBoard[Index(column, row)];
    if (colour != Empty)
        RemoveChain(column, row, colour);
}

void TGoManager::RemoveChain(int column, int row, std::uint8_t colour)
{
    WorkBoard[Index(column, row)] = Empty;
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (OnBoard(nc, nr) && WorkBoard[Index(nc, nr)] == colour)
            RemoveChain(nc, nr, colour);
    }
}

void TGoManager::UndoMarkDead()
{
    WorkBoard = UndoBoard;
}

void TGoManager::CountArea()
{
    for (int c = 0; c < BoardSize; ++c) {
        for (int r = 0; r < BoardSize; ++r) {
            std::uint8_t& v = WorkBoard[Index(c, r)];
            if (v == Black) {
                v = BlackArea;
            } else if (v == White) {
                v = WhiteArea;
            } else if (v == Empty) {
                int owner = 0;
                FillRegion(c, r, owner);
            }
        }
    }
}

void TGoManager::FillRegion(int column, int row, int& owner)
{
    if (!OnBoard(column, row))
        return;
    const std::uint8_t v = WorkBoard[Index(column, row)];
    if (v == FillMark)
        return;
    if (const int colour = CountedColour(v); colour != 0) {
        JoinOwner(owner, colour);
        return;
    }
    if (v != Empty && v != Undecided)
        return;

    // The whole region is collected before any point gets its value, so every point receives the
    // owner of the whole region, not of the part reached when its own branch finished.
    std::array<std::int16_t, PointCount> stack{};
    std::array<std::int16_t, PointCount> members{};
    int top = 0;
    int memberCount = 0;
    WorkBoard[Index(column, row)] = FillMark;
    stack[static_cast<std::size_t>(top++)] = static_cast<std::int16_t>(Index(column, row));
    while (top > 0) {
        const int i = stack[static_cast<std::size_t>(--top)];
        members[static_cast<std::size_t>(memberCount++)] = static_cast<std::int16_t>(i);
        const int c = i / BoardSize;
        const int r = i % BoardSize;
        for (int n = 0; n < 4; ++n) {
            const int nc = c + NeighbourCol[n];
            const int nr = r + NeighbourRow[n];
            if (!OnBoard(nc, nr))
                continue;
            std::uint8_t& nv = WorkBoard[Index(nc, nr)];
            if (nv == Empty || nv == Undecided) {
                nv = FillMark;
                stack[static_cast<std::size_t>(top++)] = static_cast<std::int16_t>(Index(nc, nr));
            } else if (const int colour = CountedColour(nv); colour != 0) {
                JoinOwner(owner, colour);
            }
        }
    }
    // A region that touches no stone (a counting board without stones) belongs to nobody.
    const std::uint8_t value = owner == Black ? BlackArea : owner == White ? WhiteArea : Undecided;
    for (int k = 0; k < memberCount; ++k)
        WorkBoard[static_cast<std::size_t>(members[static_cast<std::size_t>(k)])] = value;
}

TCountTally TGoManager::Tally() const
{
    TCountTally tally;
    for (const std::uint8_t v : WorkBoard)
        (v == BlackArea ? tally.Black : v == WhiteArea ? tally.White : tally.Undecided) += 1;
    return tally;
}
