#pragma once

#include "record/GoInOut.h"
#include "rules/GoManager.h"

// The game being played or reviewed: its record and its position. Every move played here is
// appended to Record, so that Record always holds the moves that made the position.
class TGame {
public:
    // The moves, texts and setup of the game.
    TGoInOut Record;
    // The position after Record's first MoveCount moves.
    TGoManager Rules;

    // An empty board and an empty record.
    void NewGame();

    // Plays a stone of the side to move; on MoveLegal it is appended to Record. Any other result
    // changes nothing.
    TMoveResult Play(int column, int row);

    // A pass of the side to move, appended to Record.
    void Pass();

    // Rules rebuilt from source's setup and its moves 0 .. to - 1; Record from its start then
    // holds the moves that could be played (source may be Record itself). Record's own setup
    // and texts are not changed.
    void Rebuild(const TGoInOut& source, int to);

    // Takes back count moves (0 <= count <= Record's MoveCount, else nothing changes and the
    // result is false) by a rebuild from Record's own moves, down to its setup stones; the
    // taken-back moves stay in Record's bytes beyond MoveCount.
    bool TakeBack(int count);

    // Brings the position to move to of source: forward from the current position when to is not
    // before Record's MoveCount, by a rebuild when it is.
    void JumpTo(const TGoInOut& source, int to);

    // The point of Record's last move; false when there is none or it was a pass.
    bool LastMovePoint(int& column, int& row) const;

private:
    // Appends what the latest replay of Rules played.
    void RecordPlayed();
};
