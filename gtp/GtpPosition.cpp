#include "gtp/GtpPosition.h"

#include "gtp/GtpEngine.h"
#include "record/GoInOut.h"

#include <algorithm>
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
    // Setup stones go in as plain plays, which every engine takes in any order and colour; the
    // AE points of a root only empty what is already empty on a fresh board.
    for (const TRecordPoint p : record.SetupBlack)
        commands.push_back("play b " + GtpVertex(p.Col, p.Row));
    for (const TRecordPoint p : record.SetupWhite)
        commands.push_back("play w " + GtpVertex(p.Col, p.Row));
    for (int i = 0; i < moveCount && i < record.MoveCount; ++i) {
        const std::string colour = GtpColour(record.MoveColour(i));
        if (record.IsPass(i)) {
            commands.push_back("play " + colour + " pass");
            continue;
        }
        int column = 0;
        int row = 0;
        record.GetMove(i, column, row);
        commands.push_back("play " + colour + " " + GtpVertex(column, row));
    }
    return commands;
}

std::vector<std::string> FixedHandicapVertices(int stones)
{
    if (stones < 2 || stones > 9)
        return {};
    // Corners first, then the side points, the centre last for an odd number from five on.
    static const char* const Corners[] = {"D4", "Q16", "D16", "Q4"};
    static const char* const Sides[] = {"D10", "Q10", "K4", "K16"};
    std::vector<std::string> vertices;
    for (int i = 0; i < std::min(stones, 4); ++i)
        vertices.emplace_back(Corners[i]);
    const int sides = stones >= 6 ? (stones / 2) * 2 - 4 : 0;
    for (int i = 0; i < sides; ++i)
        vertices.emplace_back(Sides[i]);
    if (stones >= 5 && stones % 2 == 1)
        vertices.emplace_back("K10");
    return vertices;
}
