#include "gtp/GtpPosition.h"

#include "gtp/GtpEngine.h"
#include "record/FixedHandicap.h"
#include "record/GoInOut.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

double RecordKomi(const TGoInOut& record)
{
    std::istringstream text(record.Komi);
    double komi = 0;
    if (!(text >> komi))
        return 0;
    return komi;
}

int RecordHandicap(const TGoInOut& record)
{
    int stones = 0;
    const std::string& text = record.Handicap;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stones);
    if (error != std::errc() || stones < 2 || stones > 361)
        return 0;
    return stones;
}

std::string GtpColour(int colour)
{
    return colour == 2 ? "w" : "b";
}

std::vector<std::string> GtpPositionCommands(const TGoInOut& record, int moveCount)
{
    std::ostringstream komi;
    komi << "komi " << RecordKomi(record);
    std::vector<std::string> commands{"clear_board", komi.str()};

    // The position after setup as the replay places it (emptied points, then black, then white, so
    // a point given twice holds its last colour), told as one play per occupied point: an engine
    // refuses a play on an occupied point, which repeated or overlapping setup would otherwise send.
    constexpr int Size = 19;
    const int size = record.BoardSize;
    std::array<std::uint8_t, Size * Size> board{};
    const auto place = [&board, size](const std::vector<TRecordPoint>& points, std::uint8_t colour) {
        for (const TRecordPoint p : points)
            if (p.Col < size && p.Row < size)
                board[static_cast<std::size_t>(p.Row * Size + p.Col)] = colour;
    };
    place(record.SetupEmpty, 0);
    place(record.SetupBlack, TGoInOut::Black);
    place(record.SetupWhite, TGoInOut::White);
    std::array<bool, Size * Size> told{};
    const auto tell = [&](const std::vector<TRecordPoint>& points, std::uint8_t colour) {
        for (const TRecordPoint p : points) {
            if (p.Col >= size || p.Row >= size)
                continue;
            const auto at = static_cast<std::size_t>(p.Row * Size + p.Col);
            if (board[at] != colour || told[at])
                continue;
            told[at] = true;
            commands.push_back("play " + GtpColour(colour) + " " + GtpVertex(p.Col, p.Row, size));
        }
    };
    tell(record.SetupBlack, TGoInOut::Black);
    tell(record.SetupWhite, TGoInOut::White);

    // The colours in one pass: a move without a colour of its own is the other colour than the
    // move before (asking the record move by move walks back each time).
    const int moves = std::min(moveCount, record.MoveCount);
    std::uint8_t colour = 0;
    for (int i = 0; i < moves; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::uint8_t given = k < record.MoveColours.size() ? record.MoveColours[k] : 0;
        if (given == TGoInOut::Black || given == TGoInOut::White)
            colour = given;
        else
            colour = i == 0 ? record.FirstColour() : static_cast<std::uint8_t>(3 - colour);
        if (record.IsPass(i)) {
            commands.push_back("play " + GtpColour(colour) + " pass");
            continue;
        }
        int column = 0;
        int row = 0;
        record.GetMove(i, column, row);
        commands.push_back("play " + GtpColour(colour) + " " + GtpVertex(column, row, size));
    }
    return commands;
}

std::vector<std::string> FixedHandicapVertices(int stones, int boardSize)
{
    std::vector<std::string> vertices;
    for (const TRecordPoint p : FixedHandicapPoints(stones, boardSize))
        vertices.push_back(GtpVertex(p.Col, p.Row, boardSize));
    return vertices;
}
