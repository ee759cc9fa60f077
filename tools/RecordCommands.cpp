#include "engine/GoManager.h"
#include "record/GoInOut.h"
#include "tools/Commands.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A record read from a file and replayed onto an empty board the way the board control loads
// one: its own record takes over the file's record and replays the file's moves.
struct LoadedGame {
    TGoInOut Record;
    TGoManager Manager;

    explicit LoadedGame(const std::string& fileName)
    {
        TGoInOut file;
        file.LoadSgfFile(fileName);
        Manager.GameRecord = &Record;
        Record.Assign(file);
        Manager.Rebuild(file.Moves, file.MoveCount);
    }

    LoadedGame(const LoadedGame&) = delete;
    LoadedGame& operator=(const LoadedGame&) = delete;
};

// Parses "c,r" (two decimal integers); anything else gives nothing.
std::optional<std::pair<int, int>> ParsePoint(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    auto parse = [](const char* first, const char* last) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || first == last)
            return std::nullopt;
        return value;
    };
    const char* begin = text.data();
    const auto column = parse(begin, begin + comma);
    const auto row = parse(begin + comma + 1, begin + text.size());
    if (!column || !row)
        return std::nullopt;
    return std::pair{*column, *row};
}

}  // namespace

int RunReplay(const ToolArgs& args)
{
    if (args.size() != 1)
        return UsageError("replay FILE");
    const LoadedGame game(args[0]);
    const TGoManager& m = game.Manager;
    std::string out = "moves " + std::to_string(game.Record.MoveCount) + "\n";
    out += "rejected " + std::to_string(m.RejectedCols.size()) + "\n";
    for (std::size_t i = 0; i < m.RejectedCols.size(); ++i)
        out += " " + std::to_string(m.RejectedCols[i]) + "," + std::to_string(m.RejectedRows[i]) + "\n";
    out += m.SideToMove == TGoManager::Black ? "to-move black\n" : "to-move white\n";
    for (int r = 0; r < TGoManager::BoardSize; ++r) {
        for (int c = 0; c < TGoManager::BoardSize; ++c)
            out += ".XO"[m.Board[TGoManager::Index(c, r)]];
        out += "\n";
    }
    std::cout << out << std::flush;
    return std::cout ? 0 : 1;
}

int RunCount(const ToolArgs& args)
{
    const char* usage = "count FILE [c,r ...]";
    if (args.empty())
        return UsageError(usage);
    std::vector<std::pair<int, int>> dead;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto point = ParsePoint(args[i]);
        if (!point) {
            std::cerr << "tarvel-tool count: '" << args[i] << "' is not a point c,r\n";
            return UsageError(usage);
        }
        dead.push_back(*point);
    }
    LoadedGame game(args[0]);
    TGoManager& m = game.Manager;
    m.BeginCount();
    for (const auto& [c, r] : dead)
        m.MarkDead(c, r);
    m.CountArea();
    const TCountTally tally = m.Tally();
    std::cout << "black " << tally.Black << " white " << tally.White << " undecided " << tally.Undecided << "\n"
              << std::flush;
    return std::cout ? 0 : 1;
}

int RunSgf(const ToolArgs& args)
{
    if (args.size() != 2)
        return UsageError("sgf IN OUT");
    TGoInOut record;
    record.LoadSgfFile(args[0]);
    record.SaveSgfFile(args[1]);
    return 0;
}
