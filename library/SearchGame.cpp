/*
 * Flattens a record into board indexes and colours for replay, and gathers from them the points
 * each colour was ever placed on. Occupied reads only the lists FromRecord filled, so it answers
 * for the latest record.
 */
#include "library/SearchGame.h"

#include <algorithm>

void TSearchGame::Clear()
{
    SetupBlack.clear();
    SetupWhite.clear();
    Moves.clear();
}

void TSearchGame::FromRecord(const TGoInOut& record)
{
    Clear();
    for (const TRecordPoint p : record.SetupBlack)
        if (p.Col < PatternBoardSize && p.Row < PatternBoardSize)
            SetupBlack.push_back(static_cast<std::int16_t>(p.Col * PatternBoardSize + p.Row));
    for (const TRecordPoint p : record.SetupWhite)
        if (p.Col < PatternBoardSize && p.Row < PatternBoardSize)
            SetupWhite.push_back(static_cast<std::int16_t>(p.Col * PatternBoardSize + p.Row));
    // A negative MoveCount gives no moves, and one beyond the coordinate pairs is cut to them.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(record.MoveCount, 0)), record.Moves.size() / 2);
    // The colours as the engine's replay gives them, in one pass (MoveColour walks back per move).
    std::uint8_t colour = record.FirstColour();
    for (std::size_t i = 0; i < count; ++i) {
        // An explicit colour also restarts the alternation: Black first, with Black explicit at i
        // = 1, gives Black, Black, White.
        if (i < record.MoveColours.size()
            && (record.MoveColours[i] == TGoInOut::Black || record.MoveColours[i] == TGoInOut::White))
            colour = record.MoveColours[i];
        const int c = record.Moves[2 * i];
        const int r = record.Moves[2 * i + 1];
        std::int16_t point = OffBoard;
        if (c < PatternBoardSize && r < PatternBoardSize)
            point = static_cast<std::int16_t>(c * PatternBoardSize + r);
        else if (c == TGoInOut::PassCoord && r == TGoInOut::PassCoord)
            point = Pass;
        // An OffBoard move is kept too, since it still turns the colour.
        Moves.push_back({colour, point});
        colour = colour == TGoInOut::Black ? TGoInOut::White : TGoInOut::Black;
    }
}

void TSearchGame::Occupied(TPointSet& black, TPointSet& white) const
{
    black = {};
    white = {};
    for (const std::int16_t p : SetupBlack)
        black.Add(p);
    for (const std::int16_t p : SetupWhite)
        white.Add(p);
    for (const TMove& m : Moves) {
        // Pass and OffBoard are both negative and occupy nothing.
        if (m.Point < 0)
            continue;
        (m.Colour == 1 ? black : white).Add(m.Point);
    }
}
