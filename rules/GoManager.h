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

// A move that Replay played: its point ((PassCoord, PassCoord) for a pass) and its colour.
struct TPlayedMove {
    std::uint8_t Col = 0;
    std::uint8_t Row = 0;
    std::uint8_t Colour = 0;
};

// The position of one game on a square board of Size points a side (5 to 19) and the rules that
// decide every move. It keeps no record of the moves: whoever plays them records them. Every
// array is laid out for the largest board, column-major: (c, r) is at c * 19 + r on every size,
// and the points of a smaller board are those with c and r below Size; the rest stay Empty.
class TGoManager {
public:
    // The largest board, whose side is also the stride of every array, and the smallest.
    static constexpr int BoardSize = 19;
    static constexpr int MinSize = 5;
    static constexpr int PointCount = BoardSize * BoardSize;

    // What a point of Board holds; SideToMove is Black or White.
    static constexpr std::uint8_t Empty = 0;
    static constexpr std::uint8_t Black = 1;
    static constexpr std::uint8_t White = 2;
    // What CountArea leaves on each point of WorkBoard.
    static constexpr std::uint8_t BlackArea = 3;
    static constexpr std::uint8_t WhiteArea = 4;
    static constexpr std::uint8_t Undecided = 5;

    // Column and row of each move the latest Replay could not play, in the order met.
    std::vector<std::int32_t> RejectedCols;
    std::vector<std::int32_t> RejectedRows;
    // The moves the latest Replay played, in order: what a record of the replayed game holds.
    std::vector<TPlayedMove> Played;
    // The board's side, MinSize to BoardSize; set by Reset(size) and Rebuild, kept by Reset().
    std::int32_t Size = BoardSize;
    // Black or White.
    std::int32_t SideToMove = Black;
    // Empty, Black or White.
    std::array<std::uint8_t, PointCount> Board{};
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
    // Moves played since Reset, passes included: the number the next stone's move gets, less one.
    std::int32_t MoveCount = 0;
    // The point of the latest move; -1, -1 after a pass and before the first move. The ko rule
    // reads it.
    std::int32_t LastCol = -1;
    std::int32_t LastRow = -1;

    static constexpr int Index(int column, int row) { return column * BoardSize + row; }
    bool OnBoard(int column, int row) const { return column >= 0 && column < Size && row >= 0 && row < Size; }

    // True for a side the rules play on: MinSize to BoardSize.
    static constexpr bool ValidSize(int size) { return size >= MinSize && size <= BoardSize; }

    // Empty board of the same size, no moves, black to move, no ko state.
    void Reset();
    // The same on a board of size points a side; a size outside MinSize to BoardSize gives 19.
    void Reset(int size);

    // Plays a stone of SideToMove: on MoveLegal it is numbered, its captures made and the side
    // switched. Any other result changes nothing.
    TMoveResult Play(int column, int row);

    // The legality decision alone (MoveOffBoard for a point off the board): occupied, suicide, and
    // the simple ko (the move takes exactly one stone, the previous move, which took exactly one
    // stone on this point). On MoveLegal the stone stays on Board, unnumbered.
    TMoveResult CheckMove(int column, int row);

    // Depth-first liberty search of the chain at the point, marking visited stones 20 on WorkBoard.
    bool HasLiberty(int column, int row);

    // Removes the opposing chains without liberty next to the point; true when any was removed.
    bool CaptureAround(int column, int row);

    // Gives the turn away: counts a move, switches the side and clears the ko (a pass captures
    // nothing).
    void Pass();

    // Puts source's setup stones on the board (its AE points emptied, then its AB and AW stones)
    // and gives the move to source's FirstColour. Reset first for a game's start.
    void PlaceSetup(const TGoInOut& source);

    // Plays moves from .. to - 1 of source, each by the colour source gives it, also out of turn;
    // a pass gives the turn away. The moves played are listed in Played; those that cannot be
    // played (off the board, occupied, suicide, ko) are listed in the rejected lists and skipped,
    // and SideToMove is then the rejected move's colour. Stones that source sets up later in the
    // game are placed right after the move they go with.
    void Replay(const TGoInOut& source, int from, int to);

    // Reset to source's board size, source's setup stones, then moves 0 .. to - 1 of source
    // replayed.
    void Rebuild(const TGoInOut& source, int to);

    // Starts counting: WorkBoard and UndoBoard become copies of Board.
    void BeginCount();

    // Removes the chain at the point from WorkBoard, saving WorkBoard first for UndoMarkDead.
    void MarkDead(int column, int row);

    // Brings back the stones of the latest MarkDead.
    void UndoMarkDead();

    // Turns every point of WorkBoard into BlackArea, WhiteArea or Undecided.
    void CountArea();

    // The points of WorkBoard marked BlackArea, WhiteArea and all the others on the board; the
    // three add up to Size * Size.
    TCountTally Tally() const;

    // The flood fill of one empty region used by CountArea; owner is 0 on entry. Every point of
    // the region gets the same value: BlackArea or WhiteArea when it touches one colour only, else
    // Undecided. On return owner is Black or White for that colour, -1 when both colours touch the
    // region, 0 when none does.
    void FillRegion(int column, int row, int& owner);

private:
    // Numbers a move that CheckMove found legal, switches sides and captures.
    void Commit(int column, int row);
    // The ko test of CheckMove for a stone at (column, row) that takes the one-stone chain at
    // (takenCol, takenRow), found at neighbour nextNeighbour - 1.
    bool IsKoRetake(int column, int row, int takenCol, int takenRow, int nextNeighbour);
    // Empties the chain of colour at the point on WorkBoard.
    void RemoveChain(int column, int row, std::uint8_t colour);
    // Places source's stones set up after played moves, from its LaterSetup entry next on (moved
    // past them).
    void PlaceLaterSetup(const TGoInOut& source, std::size_t& next, std::int32_t played);
};
