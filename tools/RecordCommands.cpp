#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SafeSave.h"
#include "record/SgfReader.h"
#include "record/SgfTreeWriter.h"
#include "rules/GoManager.h"
#include "tools/Commands.h"
#include "tools/EscapedText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <ostream>
#include <stdexcept>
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

    explicit LoadedGame(const std::string& fileName) : LoadedGame(LoadFile(fileName)) {}

    explicit LoadedGame(const TGoInOut& file)
    {
        Record.Assign(file);
        Manager.Rebuild(file, file.MoveCount);
        Record.MoveCount = 0;
        for (const TPlayedMove& move : Manager.Played)
            Record.AddMove(move.Col, move.Row, move.Colour);
    }

    LoadedGame(const LoadedGame&) = delete;
    LoadedGame& operator=(const LoadedGame&) = delete;

private:
    static TGoInOut LoadFile(const std::string& fileName)
    {
        TGoInOut file;
        file.LoadSgfFile(fileName);
        return file;
    }
};

// The choices of a --line value "0.2.1": the child taken at each fork, 0 the first; nothing for
// a value that is not numbers joined by dots.
std::optional<std::vector<std::uint32_t>> ParseLine(const std::string& text)
{
    std::vector<std::uint32_t> choices;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (;;) {
        std::uint32_t choice = 0;
        const auto [next, error] = std::from_chars(at, end, choice);
        if (error != std::errc())
            return std::nullopt;
        choices.push_back(choice);
        if (next == end)
            return choices;
        if (*next != '.')
            return std::nullopt;
        at = next + 1;
    }
}

// The record of the line of a file's first game that choices pick. Throws naming the fork whose
// choice is not there.
TGoInOut LineOfFile(const std::string& fileName, const std::vector<std::uint32_t>& choices)
{
    const TSgfGame game = LoadSgfGame(fileName);
    const TSgfTree& tree = game.Tree;
    std::vector<std::uint32_t> line;
    std::size_t fork = 0;
    for (std::uint32_t node = tree.Empty() ? TSgfTree::None : 0; node != TSgfTree::None;) {
        line.push_back(node);
        const std::size_t children = tree.ChildCount(node);
        std::uint32_t child = tree.FirstChild(node);
        if (children > 1 && fork < choices.size()) {
            if (choices[fork] >= children)
                throw std::runtime_error("fork " + std::to_string(fork + 1) + " of the line (after node "
                                         + std::to_string(line.size() - 1) + ") has " + std::to_string(children)
                                         + " variations, numbered from 0: no " + std::to_string(choices[fork]));
            for (std::uint32_t k = 0; k < choices[fork]; ++k)
                child = tree.NextSibling(child);
            ++fork;
        }
        node = child;
    }
    if (fork < choices.size())
        throw std::runtime_error("the line has " + std::to_string(fork) + (fork == 1 ? " fork" : " forks") + ", not "
                                 + std::to_string(choices.size()));
    return SgfLineRecord(game, line);
}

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
    const char* usage = "replay FILE... [--line CHOICES]";
    if (args.empty())
        return UsageError(usage);
    std::optional<std::vector<std::uint32_t>> choices;
    if (args.Has("--line")) {
        choices = ParseLine(args.Value("--line"));
        if (!choices) {
            std::cerr << "tarvel-tool replay: '" << args.Value("--line")
                      << "' is not a line: the variation taken at each fork, numbers joined by dots (0.2.1)\n";
            return UsageError(usage);
        }
    }
    return ForEachFile("replay", args, [&choices](const std::string& file) {
        const LoadedGame game = choices ? LoadedGame(LineOfFile(file, *choices)) : LoadedGame(file);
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

namespace {

// What the games held that their lines of play leave out, as "left-out" lines: the variations
// and the names of the properties the record does not keep.
std::string LeftOut(const TGoInOut& record)
{
    std::string out;
    if (record.VariationsDropped > 0)
        out += "left-out variations " + std::to_string(record.VariationsDropped) + "\n";
    if (!record.Unkept.empty()) {
        out += "left-out properties";
        for (const std::string& name : record.Unkept)
            out += " " + EscapedText(name);
        out += "\n";
    }
    return out;
}

}  // namespace

int RunSgf(const ToolArgs& args)
{
    if (args.size() != 2)
        return UsageError("sgf IN OUT [--main-line]");
    // Every game of a collection, each as its whole tree or its line of play; a game the program
    // cannot show stops the writing before anything is written.
    const bool mainLine = args.Has("--main-line");
    const std::string bytes = ReadRecordFile(args[0]);
    std::string text;
    TSgfReader reader(bytes, mainLine ? TSgfKeep::MainLine : TSgfKeep::Tree);
    TSgfGame game;
    std::size_t count = 0;
    // What the lines of play left out of all the games together.
    TGoInOut leftOut;
    while (reader.Next(game)) {
        ++count;
        if (const std::string refusal = game.EnglishRefusal(); !refusal.empty())
            throw FileError(
                "Cannot open file", args[0],
                count == 1 && !reader.Next(game) ? refusal : "game " + std::to_string(count) + ": " + refusal);
        if (!mainLine) {
            text += SgfTreeText(game);
            continue;
        }
        text += game.Record.SgfText();
        leftOut.VariationsDropped += game.Record.VariationsDropped;
        for (const std::string& name : game.Record.Unkept)
            if (std::find(leftOut.Unkept.begin(), leftOut.Unkept.end(), name) == leftOut.Unkept.end())
                leftOut.Unkept.push_back(name);
    }
    if (count == 0)
        throw FileError("Cannot open file", args[0], "no SGF game in the file");
    SafeSave(args[1], text);
    std::cout << LeftOut(leftOut);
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

// The tree of a game: its nodes, its variations (the children after the first, each a variation
// of the line it leaves), and the nodes with a comment, with a name and with markup.
std::string TreeInfo(const TSgfTree& tree)
{
    std::size_t nodes = 0, variations = 0, comments = 0, names = 0, markup = 0;
    for (std::uint32_t n = 0; n < tree.NodeCount(); ++n) {
        if (tree.Deleted(n))
            continue;
        ++nodes;
        const std::size_t children = tree.ChildCount(n);
        variations += children > 1 ? children - 1 : 0;
        bool marked = false;
        for (const TSgfProperty& property : tree.Properties(n)) {
            comments += property.Name == "C" ? 1 : 0;
            names += property.Name == "N" ? 1 : 0;
            for (const std::string_view name : {"LB", "TR", "SQ", "CR", "MA", "SL", "DD", "AR", "LN"})
                marked = marked || property.Name == name;
        }
        markup += marked ? 1 : 0;
    }
    return "  nodes " + std::to_string(nodes) + "\n  variations " + std::to_string(variations) + "\n  comments "
           + std::to_string(comments) + "\n  node-names " + std::to_string(names) + "\n  markup "
           + std::to_string(markup) + "\n";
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
    out += TreeInfo(game.Tree);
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
