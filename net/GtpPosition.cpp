/*
 * Turns a game record into the GTP commands that set up its position in an engine: an empty board,
 * the komi, then the moves in order.
 */
#include "net/GtpPosition.h"

#include "net/GtpEngine.h"
#include "record/GoInOut.h"

#include <charconv>
#include <sstream>

// Reads the leading number and ignores what follows; without one the komi is 0.
double RecordKomi(const TGoInOut& record)
{
    std::istringstream text(record.Komi);
    double komi = 0;
    if (!(text >> komi))
        return 0;
    return komi;
}

// Anything outside 2 to 361, or no leading number, counts as no handicap.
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
    for (int i = 0; i < moveCount && i < record.MoveCount; ++i) {
        int column = 0;
        int row = 0;
        record.GetMove(i, column, row);
        // Colours alternate from black: move 0 is "b", move 1 "w".
        const int colour = i % 2 == 0 ? 1 : 2;
        commands.push_back("play " + GtpColour(colour) + " " + GtpVertex(column, row));
    }
    return commands;
}
