#include "rules/GoManager.h"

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

// True for a point of a board of size points a side.
constexpr bool Inside(int column, int row, int size)
{
    return column >= 0 && column < size && row >= 0 && row < size;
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

void TGoManager::Reset(int size)
{
    Size = ValidSize(size) ? size : BoardSize;
    Reset();
}

void TGoManager::Reset()
{
    Board.fill(Empty);
    MoveNumbers.fill(0);
    SideToMove = Black;
    LastMoveCaptured = false;
    CapturedCount = 0;
    MoveCount = 0;
    LastCol = -1;
    LastRow = -1;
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
    ++MoveCount;
    MoveNumbers[Index(column, row)] = MoveCount;
    LastCol = column;
    LastRow = row;
    SideToMove = SideToMove == Black ? White : Black;
    CaptureAround(column, row);
}

TMoveResult TGoManager::CheckMove(int column, int row)
{
    const int size = Size;
    if (!Inside(column, row, size))
        return MoveOffBoard;
    const int at = Index(column, row);
    if (Board[at] != Empty)
        return MoveOccupied;

    Board[at] = static_cast<std::uint8_t>(SideToMove);
    WorkBoard = Board;
    if (HasLiberty(column, row))
        return MoveLegal;

    // The stone has no liberty of its own: legal only if it takes the last liberty of an
    // opposing chain. The first such chain in neighbour order is found first.
    int takenCol = -1;
    int takenRow = -1;
    int next = 0;
    bool captures = false;
    for (; next < 4 && !captures; ++next) {
        const int nc = column + NeighbourCol[next];
        const int nr = row + NeighbourRow[next];
        if (!Inside(nc, nr, size))
            continue;
        const std::uint8_t v = Board[Index(nc, nr)];
        if (v == Empty || v == SideToMove)
            continue;
        VisitCount = 0;
        WorkBoard = Board;
        takenCol = nc;
        takenRow = nr;
        captures = !HasLiberty(nc, nr);
    }
    if (!captures) {
        Board[at] = Empty;
        return MoveIllegal;
    }
    if (IsKoRetake(column, row, takenCol, takenRow, next)) {
        Board[at] = Empty;
        return MoveIllegal;
    }
    return MoveLegal;
}

bool TGoManager::IsKoRetake(int column, int row, int takenCol, int takenRow, int nextNeighbour)
{
    const int size = Size;
    // Simple ko: the move takes exactly one stone, the previous move, which itself took exactly one
    // stone, on this point. A move that takes two or more stones, or the single stone of a move
    // that took two, is no ko.
    if (!LastMoveCaptured || CapturedCount != 1 || VisitCount != 1)
        return false;
    if (CapturedPoints[0].Col != column || CapturedPoints[0].Row != row)
        return false;
    if (LastCol != takenCol || LastRow != takenRow)
        return false;
    // The neighbours after the taken stone: any other chain taken too makes it more than one stone.
    for (int n = nextNeighbour; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (!Inside(nc, nr, size))
            continue;
        const std::uint8_t v = Board[Index(nc, nr)];
        if (v == Empty || v == SideToMove)
            continue;
        WorkBoard = Board;
        const std::int32_t visits = VisitCount;
        const bool taken = !HasLiberty(nc, nr);
        VisitCount = visits;
        if (taken)
            return false;
    }
    return true;
}

bool TGoManager::HasLiberty(int column, int row)
{
    // The hot paths read the side once: every byte written to the boards could alias Size for the
    // compiler, which would read it again at every point.
    const int size = Size;
    if (!Inside(column, row, size))
        return false;
    const std::uint8_t colour = WorkBoard[Index(column, row)];
    WorkBoard[Index(column, row)] = LibertyMark;
    ++VisitCount;
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (Inside(nc, nr, size) && WorkBoard[Index(nc, nr)] == Empty)
            return true;
    }
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (Inside(nc, nr, size) && WorkBoard[Index(nc, nr)] == colour && HasLiberty(nc, nr))
            return true;
    }
    return false;
}

bool TGoManager::CaptureAround(int column, int row)
{
    const int size = Size;
    CapturedCount = 0;
    LastMoveCaptured = false;
    if (!Inside(column, row, size))
        return false;
    const std::uint8_t colour = Board[Index(column, row)];
    if (colour != Black && colour != White)
        return false;
    const std::uint8_t other = colour == Black ? White : Black;
    for (int n = 0; n < 4; ++n) {
        const int nc = column + NeighbourCol[n];
        const int nr = row + NeighbourRow[n];
        if (!Inside(nc, nr, size) || Board[Index(nc, nr)] != other)
            continue;
        WorkBoard = Board;
        if (HasLiberty(nc, nr))
            continue;
        for (int c = 0; c < size; ++c) {
            for (int r = 0; r < size; ++r) {
                const int i = Index(c, r);
                if (WorkBoard[i] != LibertyMark)
                    continue;
                Board[i] = Empty;
                // Each point is emptied at most once per pass, so the count never passes the board.
                CapturedPoints[static_cast<std::size_t>(CapturedCount)] =
                    TBoardPoint{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
                ++CapturedCount;
                LastMoveCaptured = true;
            }
        }
    }
    return LastMoveCaptured;
}

void TGoManager::Pass()
{
    ++MoveCount;
    LastCol = -1;
    LastRow = -1;
    SideToMove = SideToMove == Black ? White : Black;
    // A pass takes nothing, so no ko stands after it.
    CapturedCount = 0;
    LastMoveCaptured = false;
}

void TGoManager::PlaceSetup(const TGoInOut& source)
{
    for (const TRecordPoint p : source.SetupEmpty)
        if (OnBoard(p.Col, p.Row))
            Board[Index(p.Col, p.Row)] = Empty;
    for (const TRecordPoint p : source.SetupBlack)
        if (OnBoard(p.Col, p.Row))
            Board[Index(p.Col, p.Row)] = Black;
    for (const TRecordPoint p : source.SetupWhite)
        if (OnBoard(p.Col, p.Row))
            Board[Index(p.Col, p.Row)] = White;
    SideToMove = source.FirstColour();
}

void TGoManager::Replay(const TGoInOut& source, int from, int to)
{
    RejectedCols.clear();
    RejectedRows.clear();
    Played.clear();
    // Only moves with both bytes in the source exist.
    const std::size_t wholeMoves = source.Moves.size() / 2;
    const std::size_t first = static_cast<std::size_t>(std::max(from, 0));
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(to, 0)), wholeMoves);
    if (first >= last)
        return;
    Played.reserve(last - first);
    // Stones set up later in the game go with the move before them.
    std::size_t nextLater = 0;
    while (nextLater < source.LaterSetup.size()
           && source.LaterSetup[nextLater].AfterMoves <= static_cast<std::int32_t>(first))
        ++nextLater;
    std::uint8_t colour = source.MoveColour(static_cast<std::int32_t>(first));
    for (std::size_t i = first; i < last; ++i) {
        if (i < source.MoveColours.size() && (source.MoveColours[i] == Black || source.MoveColours[i] == White))
            colour = source.MoveColours[i];
        const std::uint8_t c = source.Moves[2 * i];
        const std::uint8_t r = source.Moves[2 * i + 1];
        // Each move is played by the colour the record gives it, also out of turn (a pass that the
        // recorder left out).
        const std::uint8_t mover = colour;
        SideToMove = mover;
        colour = colour == Black ? White : Black;
        if (c == TGoInOut::PassCoord && r == TGoInOut::PassCoord) {
            Pass();
            Played.push_back({c, r, mover});
        } else if (OnBoard(c, r) && CheckMove(c, r) == MoveLegal) {
            Commit(c, r);
            Played.push_back({c, r, mover});
        } else {
            RejectedCols.push_back(c);
            RejectedRows.push_back(r);
        }
        PlaceLaterSetup(source, nextLater, static_cast<std::int32_t>(i + 1));
    }
}

void TGoManager::PlaceLaterSetup(const TGoInOut& source, std::size_t& next, std::int32_t played)
{
    if (next >= source.LaterSetup.size() || source.LaterSetup[next].AfterMoves != played)
        return;
    for (; next < source.LaterSetup.size() && source.LaterSetup[next].AfterMoves == played; ++next) {
        const TLaterSetup& stone = source.LaterSetup[next];
        if (OnBoard(stone.Point.Col, stone.Point.Row))
            Board[Index(stone.Point.Col, stone.Point.Row)] = stone.Colour == TGoInOut::Black   ? Black
                                                             : stone.Colour == TGoInOut::White ? White
                                                                                               : Empty;
    }
    // Set-up stones capture nothing, and no ko stands after them.
    CapturedCount = 0;
    LastMoveCaptured = false;
}

void TGoManager::Rebuild(const TGoInOut& source, int to)
{
    Reset(source.BoardSize);
    PlaceSetup(source);
    Replay(source, 0, to);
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
    const int size = Size;
    for (int c = 0; c < size; ++c) {
        for (int r = 0; r < size; ++r) {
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
    const int size = Size;
    if (!Inside(column, row, size))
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
            if (!Inside(nc, nr, size))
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
    for (int c = 0; c < Size; ++c)
        for (int r = 0; r < Size; ++r) {
            const std::uint8_t v = WorkBoard[Index(c, r)];
            (v == BlackArea ? tally.Black : v == WhiteArea ? tally.White : tally.Undecided) += 1;
        }
    return tally;
}
