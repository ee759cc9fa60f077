#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"
#include "rules/GoManager.h"
#include "tools/Commands.h"
#include "tools/EscapedText.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// A record read from a file and replayed onto an empty board the way the board control loads
// one: its own record takes over the file's record and keeps the moves that could be played.
struct LoadedGame {
    TGoInOut Record;
    TGoManager Manager;

    explicit LoadedGame(const std::string& fileName)
    {
        TGoInOut file;
        file.LoadSgfFile(fileName);
        Record.Assign(file);
        Manager.Rebuild(file, file.MoveCount);
        Record.MoveCount = 0;
        for (const TPlayedMove& move : Manager.Played)
            Record.AddMove(move.Col, move.Row, move.Colour);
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

// Whether a word on the count command line names a record rather than a point: an existing
// file, or a name ending in ".sgf" or ".mgt" in any case (so a missing file is reported as one).
bool LooksLikeRecordFile(const std::string& word)
{
    const std::string_view tail =
        word.size() >= 4 ? std::string_view(word).substr(word.size() - 4) : std::string_view();
    struct stat info {};
    return SameIgnoringAsciiCase(tail, ".sgf") || SameIgnoringAsciiCase(tail, ".mgt")
           || (stat(word.c_str(), &info) == 0 && S_ISREG(info.st_mode));
}

}  // namespace

int RunReplay(const ToolArgs& args)
{
    if (args.empty())
        return UsageError("replay FILE...");
    return ForEachFile("replay", args, [](const std::string& file) {
        const LoadedGame game(file);
        const TGoManager& m = game.Manager;
        std::string out = "moves " + std::to_string(game.Record.MoveCount) + "\n";
        out += "rejected " + std::to_string(m.RejectedCols.size()) + "\n";
        for (std::size_t i = 0; i < m.RejectedCols.size(); ++i)
            out += " " + std::to_string(m.RejectedCols[i]) + "," + std::to_string(m.RejectedRows[i]) + "\n";
        out += m.SideToMove == TGoManager::Black ? "to-move black\n" : "to-move white\n";
        for (int r = 0; r < m.Size; ++r) {
            for (int c = 0; c < m.Size; ++c)
                out += ".XO"[m.Board[TGoManager::Index(c, r)]];
            out += "\n";
        }
        return out;
    });
}

int RunCount(const ToolArgs& args)
{
    const char* usage = "count FILE [c,r ...] | count FILE...";
    if (args.empty())
        return UsageError(usage);
    // The words after the first are all record files (several games counted without marks) or
    // all points; a word is a file when it names one or has a record's extension.
    std::size_t files = 0;
    for (std::size_t i = 1; i < args.size(); ++i)
        files += LooksLikeRecordFile(args[i]) ? 1 : 0;
    if (files > 0 && files + 1 != args.size()) {
        std::cerr << "tarvel-tool count: give either several files or one file and its points, not both\n";
        return UsageError(usage);
    }
    std::vector<std::pair<int, int>> dead;
    for (std::size_t i = 1; files == 0 && i < args.size(); ++i) {
        const auto point = ParsePoint(args[i]);
        if (!point) {
            std::cerr << "tarvel-tool count: '" << args[i] << "' is not a point c,r\n";
            return UsageError(usage);
        }
        dead.push_back(*point);
    }
    const ToolArgs names = files > 0 ? args : ToolArgs{args[0]};
    return ForEachFile("count", names, [&dead](const std::string& file) {
        LoadedGame game(file);
        TGoManager& m = game.Manager;
        m.BeginCount();
        for (const auto& [c, r] : dead)
            m.MarkDead(c, r);
        m.CountArea();
        const TCountTally tally = m.Tally();
        return "black " + std::to_string(tally.Black) + " white " + std::to_string(tally.White) + " undecided "
               + std::to_string(tally.Undecided) + "\n";
    });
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

namespace {

std::string PointList(const std::vector<TRecordPoint>& points)
{
    std::string out = std::to_string(points.size());
    for (const TRecordPoint p : points) {
        out += ' ';
        out += static_cast<char>('a' + p.Col);
        out += static_cast<char>('a' + p.Row);
    }
    return out;
}

const char* ColourName(std::uint8_t colour)
{
    return colour == TGoInOut::Black ? "black" : colour == TGoInOut::White ? "white" : "not given";
}

// What the reader made of one game of a file, texts in UTF-8 with their control bytes escaped, so
// that a file cannot print lines or terminal controls of its own.
std::string GameInfo(const TSgfGame& game)
{
    const TGoInOut& r = game.Record;
    int passes = 0;
    int outOfTurn = 0;
    std::uint8_t expected = r.FirstColour();
    for (std::int32_t i = 0; i < r.MoveCount; ++i) {
        passes += r.IsPass(i) ? 1 : 0;
        const std::uint8_t colour = r.MoveColour(i);
        outOfTurn += colour != expected ? 1 : 0;
        expected = colour == TGoInOut::Black ? TGoInOut::White : TGoInOut::Black;
    }
    std::string out;
    if (!game.IsGo())
        out += "  game-kind GM[" + EscapedText(game.GameKind) + "] (refused: not a game of Go)\n";
    out += "  size " + (game.Size.empty() ? std::string("19 (not given)") : EscapedText(game.Size))
           + (game.BoardSize() != 0 ? "" : " (refused: " + game.EnglishRefusal() + ")") + "\n";
    out += "  charset " + EscapedText(r.Charset) + " (" + EscapedText(game.CharsetRule) + ")"
           + (r.TextsLost ? " (bytes that could not be decoded became ?)" : "") + "\n";
    out += "  setup-black " + PointList(r.SetupBlack) + (game.HandicapStonesAdded ? " (handicap stones added)" : "")
           + "\n";
    out += "  setup-white " + PointList(r.SetupWhite) + "\n";
    out += "  setup-empty " + PointList(r.SetupEmpty) + "\n";
    out += std::string("  first-to-move ") + ColourName(r.FirstColour()) + "\n";
    if (!r.LaterSetup.empty())
        out += "  later-setup " + std::to_string(r.LaterSetup.size()) + "\n";
    out += "  moves " + std::to_string(r.MoveCount) + "\n";
    out += "  passes " + std::to_string(passes) + "\n";
    out += "  out-of-turn " + std::to_string(outOfTurn) + "\n";
    out += "  variations-dropped " + std::to_string(r.VariationsDropped) + "\n";
    out += "  not-kept";
    for (const std::string& name : r.Unkept)
        out += " " + EscapedText(name);
    out += "\n";
    const struct {
        const char* Name;
        const std::string* Text;
    } texts[] = {
        {"GN", &r.GameName},    {"EV", &r.Event},     {"RO", &r.Round},       {"DT", &r.Date},      {"PC", &r.Place},
        {"PB", &r.PlayerBlack}, {"BR", &r.BlackRank}, {"PW", &r.PlayerWhite}, {"WR", &r.WhiteRank}, {"RE", &r.Result},
        {"KM", &r.Komi},        {"HA", &r.Handicap},  {"TM", &r.Time},        {"SO", &r.Source},    {"US", &r.User},
    };
    for (const auto& t : texts)
        if (!t.Text->empty())
            out += std::string("  ") + t.Name + " " + EscapedText(Gb18030::ToUtf8(*t.Text)) + "\n";
    return out;
}

}  // namespace

int RunInfo(const ToolArgs& args)
{
    if (args.empty())
        return UsageError("info FILE...");
    // A collection of a million games is read twice, one game at a time, rather than held whole:
    // once for the count the report starts with, once for the games.
    return ForEachFileWritten("info", args, [](const std::string& file, std::ostream& out) {
        const std::string bytes = ReadRecordFile(file);
        std::size_t count = 0;
        TSgfGame game;
        std::string charset;
        for (TSgfReader counter(bytes, TSgfKeep::MainLine); counter.Next(game); ++count)
            if (count == 0)
                charset = EscapedText(game.Record.Charset) + " (" + EscapedText(game.CharsetRule) + ")";
        if (count == 0)
            throw FileError("Cannot read file", file, "no SGF game in the file");
        out << "charset " << charset << "\ngames " << count << "\n";
        TSgfReader reader(bytes);
        for (std::size_t i = 1; reader.Next(game); ++i)
            out << "game " << i << "\n" << GameInfo(game);
    });
}
