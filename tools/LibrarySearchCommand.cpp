#include "library/DbfTable.h"
#include "library/LibraryStore.h"
#include "library/PositionSearch.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"
#include "tools/Commands.h"

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

const char* const Usage =
    "lib search LIB PATTERN.sgf [--move N] [--region tl|tr|bl|br|whole|C1,R1,C2,R2] [--swap-colours]";

std::string PointText(int point)
{
    return std::to_string(point / PatternBoardSize) + "," + std::to_string(point % PatternBoardSize);
}

// The position after move N of a game file (all of it when N is -1), in the region.
TPositionPattern PatternFromFile(const std::string& fileName, int move, const TPatternRegion& region)
{
    TGoInOut source;
    source.LoadSgfFile(fileName);
    if (move > source.MoveCount)
        throw std::runtime_error(fileName + " has only " + std::to_string(source.MoveCount) + " moves");
    TGoManager manager;
    manager.Rebuild(source, move < 0 ? source.MoveCount : move);
    // The search's board and symmetries are those of 19x19.
    if (manager.Size != PatternBoardSize)
        throw std::runtime_error(fileName + " is a " + std::to_string(manager.Size) + "x" + std::to_string(manager.Size)
                                 + " game: the position search looks for 19x19 positions only");
    TPositionPattern pattern;
    pattern.Board = manager.Board;
    pattern.BoardSize = manager.Size;
    pattern.Region = region;
    return pattern;
}

}  // namespace

int RunLibSearch(const ToolArgs& args)
{
    if (args.size() != 3)
        return UsageError(Usage);
    int move = -1;
    TPatternRegion region;
    const bool swap = args.Has("--swap-colours");
    if (args.Has("--move")) {
        const std::string n = args.Value("--move");
        if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
            return UsageError(Usage);
        move = std::stoi(n);
    }
    if (args.Has("--region") && !TPatternRegion::Parse(args.Value("--region"), region))
        return UsageError(Usage);
    TPositionPattern pattern = PatternFromFile(args[2], move, region);
    pattern.SwapColours = swap;

    const auto began = std::chrono::steady_clock::now();
    // The table alone, locked as the store locks it: the search reads its rows and the move file
    // beside it, and needs nothing of what the store builds when it opens a library.
    const std::string name = TTarvelDbf::TableFileName(args[1]);
    const std::string moveFile = TTarvelDbf::ExistingMoveFileName(name);
    if (!FileExists(name) || moveFile.empty())
        throw std::runtime_error("cannot open library \"" + name + "\": the table or its move file \""
                                 + TTarvelDbf::MoveFileName(name) + "\" is missing");
    TDbfTable table;
    table.TableName = name;
    table.Open();
    TPositionSearch search;
    // A table whose header counts rows the file lacks is searched in the rows it holds.
    const std::vector<TPositionMatch> matches = search.Search(table, moveFile, pattern);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::string out;
    for (const TPositionMatch& m : matches)
        out += "row " + std::to_string(m.RecNo) + " move " + std::to_string(m.Move) + " "
               + TBoardSymmetry::Name(m.Symmetry) + (m.Swapped ? " swapped" : "") + "\n";
    out += "games " + std::to_string(matches.size()) + "\n";
    out += "label\tpoint\tcount\tblack-wins\tfirst-row\n";
    for (const TContinuation& c : ContinuationTable(matches, pattern.Region))
        out += (c.Point < 0 ? std::string("其他\t-") : c.Label + "\t" + PointText(c.Point)) + "\t"
               + std::to_string(c.Count) + "\t" + std::to_string(c.BlackWins) + "\t" + std::to_string(c.FirstRecNo)
               + "\n";
    std::cout << out << std::flush;
    std::cerr << "searched " << search.Entries.size() << " games in " << seconds << " s";
    if (search.Unreadable > 0)
        std::cerr << "; " << search.Unreadable << " rows could not be read";
    std::cerr << "\n";
    return SayMissingRows(table, "lib search") == 0 ? 0 : 1;
}
