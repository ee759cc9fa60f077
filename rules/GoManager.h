#pragma once

#include "record/GoInOut.h"

#include <array>
#include <cstdint>
#include <vector>

// The result of a move; the numbers are part of the interface (callers compare with MoveLegal).
enum TMoveResult : std::uint8_t {
    MoveIllegal = 1,   // suicide or ko; nothing changed
    MoveOccupied = 2,  // the point holds a stone; nothing changed
    MoveOffBoard = 3,  // the column or the row is not a board point; nothing changed
    MoveLegal = 4,     // the stone was placed
};

// A board point as stored in CapturedPoints.
struct TBoardPoint {
    std::uint8_t Col = 0;
    std::uint8_t Row = 0;
};

// How many points of the counted WorkBoard belong to each side; every point is in one of the three.
struct TCountTally {
    int Black = 0;
    int White = 0;
    int Undecided = 0;
};

// The position of one game on a 19x19 board and the rules that decide every move. Each legal
// move is appended to GameRecord. Every 361-entry array is column-major: (c, r) is at c * 19 + r.
class TGoManager {
public:
    static constexpr int BoardSize = 19;
    static constexpr int PointCount = BoardSize * BoardSize;

    // What a point of Board holds; SideToMove is Black or White.
    static constexpr std::uint8_t Empty = 0;
    static constexpr std::uint8_t Black = 1;
    static constexpr std::uint8_t White = 2;
    // What CountArea leaves on each point of WorkBoard.
    static constexpr std::uint8_t BlackArea = 3;
    static constexpr std::uint8_t WhiteArea = 4;
    static constexpr std::uint8_t Undecided = 5;

    // The record that receives every legal move; not owned, set by the owner before Reset.
    TGoInOut* GameRecord = nullptr;
    // Column and row of each move the latest Replay could not play, in the order met.
    std::vector<std::int32_t> RejectedCols;
    std::vector<std::int32_t> RejectedRows;
    // Black or White.
    std::int32_t SideToMove = Black;
    // Empty, Black or White.
    std::array<std::uint8_t, PointCount> Board{};
    // Drawing kind of each empty point (0 crossing, 1 star, 2..5 edges, 6..9 corners).
    std::array<std::uint8_t, PointCount> PointKind{};
    // Scratch copy of Board: liberty marks (20), dead-stone marks and the area count.
    std::array<std::uint8_t, PointCount> WorkBoard{};
    // WorkBoard as it was before the latest MarkDead.
    std::array<std::uint8_t, PointCount> UndoBoard{};
    // Number of the move that last put a stone on the point; kept when the stone is captured.
    std::array<std::int32_t, PointCount> MoveNumbers{};
    // Points emptied by the latest capture pass, chain by chain in neighbour order (the ko rule
    // reads the latest move's: a single stone taken there makes a ko); none after a pass.
    std::array<TBoardPoint, PointCount> CapturedPoints{};
    std::int32_t CapturedCount = 0;
    // The capture pass of the latest legal move removed at least one stone.
    bool LastMoveCaptured = false;
    // Points visited by the latest liberty search of a neighbouring chain.
    std::int32_t VisitCount = 0;

    static constexpr int Index(int column, int row) { return column * BoardSize + row; }
    static constexpr bool OnBoard(int column, int row)
    {
        return column >= 0 && column < BoardSize && row >= 0 && row < BoardSize;
    }

    // Empty board, point kinds, black to move, no ko state.
    void Reset();

    // Plays a stone of SideToMove: on MoveLegal it is recorded, numbered, its captures made and
    // the side switched. Any other result changes nothing. GameRecord must be set.
    TMoveResult Play(int column, int row);

    // The legality decision alone (MoveOffBoard for a point off the board): occupied, suicide, and
    // the simple ko (the move takes exactly one stone, the previous move, which took exactly one
    // stone on this point). On MoveLegal the stone stays on Board, unrecorded.
    TMoveResult CheckMove(int column, int row);

    // Depth-first liberty search of the chain at the point, marking visited stones 20 on WorkBoard.
    bool HasLiberty(int column, int row);

    // Removes the opposing chains without liberty next to the point; true when any was removed.
    bool CaptureAround(int column, int row);

    // The picture index of a point: stone colour + 9, or its PointKind when empty; 0 off the board.
    int PointImage(int column, int row) const;

    // Gives the turn away: records a pass of SideToMove in GameRecord, switches the side and
    // clears the ko (a pass captures nothing). GameRecord must be set.
    void Pass();

    // Puts source's setup stones on the board (its AE points emptied, then its AB and AW stones)
    // and gives the move to source's FirstColour. Reset first for a game's start.
    void PlaceSetup(const TGoInOut& source);

    // Plays moves from .. to - 1 of source (a copy is taken first, so source may be GameRecord),
    // each by the colour source gives it, also out of turn; a pass gives the turn away. Moves
    // that cannot be played (off the board, occupied, suicide, ko) are listed in the rejected lists
    // and skipped; SideToMove is then the rejected move's colour. GameRecord must be set.
    void Replay(const TGoInOut& source, int from, int to);

    // Reset, source's setup stones, then GameRecord from its start holds moves 0 .. to - 1 of
    // source, replayed. Source may be GameRecord: each legal move is written back where it came
    // from. GameRecord's own setup is not changed (it is source's when callers copied it).
    void Rebuild(const TGoInOut& source, int to);

    // Takes back count moves (0 <= count <= GameRecord's MoveCount, else nothing changes and the
    // result is false) by a rebuild from GameRecord's own moves, down to its setup stones; the
    // taken-back bytes stay in the record beyond MoveCount.
    bool TakeBack(int count);

    // Brings the position to move to of source: forward from the current position when to is not
    // before GameRecord's MoveCount, by a rebuild when it is.
    void JumpTo(const TGoInOut& source, int to);

    // Starts counting: WorkBoard and UndoBoard become copies of Board.
    void BeginCount();

    // Removes the chain at the point from WorkBoard, saving WorkBoard first for UndoMarkDead.
    void MarkDead(int column, int row);

    // Brings back the stones of the latest MarkDead.
    void UndoMarkDead();

    // Turns every point of WorkBoard into BlackArea, WhiteArea or Undecided.
    void CountArea();

    // The points of WorkBoard marked BlackArea, WhiteArea and all the others.
    TCountTally Tally() const;

    // The flood fill of one empty region used by CountArea; owner is 0 on entry. Every point of
    // the region gets the same value: BlackArea or WhiteArea when it touches one colour only, else
    // Undecided. On return owner is Black or White for that colour, -1 when both colours touch the
    // region, 0 when none does.
    void FillRegion(int column, int row, int& owner);

private:
    // Records a move that CheckMove found legal, numbers it, switches sides and captures.
    void Commit(int column, int row);
    // The ko test of CheckMove for a stone at (column, row) that takes the one-stone chain at
    // (takenCol, takenRow), found at neighbour nextNeighbour - 1.
    bool IsKoRetake(int column, int row, int takenCol, int takenRow, int nextNeighbour);
    // Empties the chain of colour at the point on WorkBoard.
    void RemoveChain(int column, int row, std::uint8_t colour);
};
