/*
 * Runs the engine subcommands play, score, hint and review on an SGF file. RunEngine sets up the
 * Qt application and picks the subcommand, whose function reads the options with ParseOptions and
 * replays the file with LoadGame before any engine starts. Play and score then hold one
 * conversation through TEngineRun, while hint and review leave the engines to TGameReview and wait
 * on a loop of their own. In both cases callbacks collect the answers while the loop runs, and the
 * results are printed after it, except that play prints each move as it comes.
 */
#include "gtp/GtpAnalysis.h"
#include "gtp/GtpEngine.h"
#include "gtp/GtpPosition.h"
#include "play/Game.h"
#include "play/GameReview.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SafeSave.h"
#include "record/SgfReader.h"
#include "record/SgfTreeWriter.h"
#include "rules/GoManager.h"
#include "rules/StonesResult.h"
#include "tools/Commands.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const char* const PlayUsage = "engine play FILE.sgf --engine 'CMD' [--moves N] [--out OUT.sgf] [--timeout S]";
const char* const ScoreUsage = "engine score FILE.sgf [--engine 'CMD'] [--timeout S]";
const char* const HintUsage = "engine hint FILE.sgf [--move N] [--engine 'CMD'] [--timeout S]";
const char* const ReviewUsage =
    "engine review FILE.sgf [--engine 'CMD'] [--jobs N] [--threshold P] [--out OUT.sgf] [--timeout S]";

// One set of options for all four subcommands, with the defaults that hold when an option is not
// given. An empty Engine makes play refuse the line, while the others fall back to GNU Go.
struct EngineOptions {
    std::string File;
    std::string Engine;
    std::string Out;
    int Moves = 1;
    // hint: the position after this many moves, -1 the last; review: the engines at once.
    int Move = -1;
    int Jobs = 1;
    double Threshold = 5;
    // The deadline of every engine command in milliseconds; 0 keeps the link's own (60 s for a
    // move, 10 s for the others).
    int TimeoutMs = 0;
};

// Seconds as the user gives them ("30", "0.5") in milliseconds, at least 1; false for anything
// that is no positive number of at most a day.
bool ParseSeconds(const std::string& text, int& milliseconds)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The text must be used up to its end, so "30x" fails. Writing the test as !(seconds > 0) also
    // turns away NaN, which a plain seconds <= 0 would let through.
    if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0) || seconds > 86400)
        return false;
    // "0.0001" comes to 0 after the cast and is raised to 1, because a TimeoutMs of 0 means that
    // no deadline was given.
    milliseconds = std::max(1, static_cast<int>(seconds * 1000));
    return true;
}

// A count the user gives ("12"); false for anything else.
bool ParseCount(const std::string& text, int& count)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // A negative number has been written to count by the time this returns false, so callers must
    // drop the options on failure.
    return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

// The file and the options after "play" or "score"; false on a word or a value it does not take.
bool ParseOptions(const ToolArgs& args, EngineOptions& options)
{
    // The two operands are the subcommand and the file. Options that do not suit a subcommand are
    // turned away by its own function, not here.
    if (args.size() != 2)
        return false;
    options.File = args[1];
    options.Engine = args.Value("--engine");
    options.Out = args.Value("--out");
    if (args.Has("--moves")) {
        // 0 is accepted and asks the engine for no move at all.
        const std::string text = args.Value("--moves");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.Moves);
        if (error != std::errc() || end != text.data() + text.size() || options.Moves < 0)
            return false;
    }
    if (args.Has("--move") && !ParseCount(args.Value("--move"), options.Move))
        return false;
    if (args.Has("--jobs") && (!ParseCount(args.Value("--jobs"), options.Jobs) || options.Jobs < 1))
        return false;
    if (args.Has("--threshold")) {
        const std::string text = args.Value("--threshold");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.Threshold);
        // The negated comparison refuses NaN as well as negative numbers.
        if (error != std::errc() || end != text.data() + text.size() || !(options.Threshold >= 0))
            return false;
    }
    return !args.Has("--timeout") || ParseSeconds(args.Value("--timeout"), options.TimeoutMs);
}

// One engine conversation run to its end on an event loop of its own, from the position of a
// record; the engine is closed, and ended when it does not go, before Run returns.
class TEngineRun {
public:
    TGtpEngine Engine;
    std::string Failure;

    TEngineRun(const EngineOptions& options, const TGoInOut& record)
    {
        // Set before Start, so that an engine that fails at once is recorded too. The callback
        // holds this, so the object must stay where it was built.
        Engine.OnError = [this](TGtpEngine*, const std::string& message) { Finish(message); };
        if (options.TimeoutMs > 0)
            Engine.MoveTimeoutMs = Engine.CommandTimeoutMs = options.TimeoutMs;
        Engine.Start(options.Engine, record.BoardSize);
        // Brings the engine to the position after the record's last move; whatever the caller
        // sends next is answered for that position.
        for (const std::string& command : GtpPositionCommands(record, record.MoveCount))
            Engine.Send(command);
    }

    // Runs the loop until Finish.
    void Run()
    {
        // Finish may have been called before the loop runs, for instance by play with --moves 0. A
        // quit before exec has no effect on it, so exec would then wait for an end that has
        // already come.
        if (!FDone)
            FLoop.exec();
        Engine.Close();
        // The main loop has ended, so events are processed here by hand until no engine is closing
        // or twice the grace time has passed.
        QDeadlineTimer deadline(TGtpEngine::QuitGraceMs * 2);
        while (TGtpEngine::ClosingCount() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Thrown only now, so that the engine is closed on failure as well.
        if (!Failure.empty())
            throw std::runtime_error(Failure);
    }

    void Finish(const std::string& failure = {})
    {
        // The first failure is kept: a later message does not replace it, and a Finish without a
        // message does not clear it.
        if (Failure.empty())
            Failure = failure;
        FDone = true;
        FLoop.quit();
    }

private:
    QEventLoop FLoop;
    bool FDone = false;
};

// The record of file replayed into game, or, where a new game may start (play), an empty game with
// the window's komi for a file that is not there.
void LoadGame(const std::string& file, TGame& game, bool newGameAllowed)
{
    TGoInOut read;
    // Where no new game is allowed, a file that does not exist still goes to LoadSgfFile instead
    // of quietly becoming an empty game.
    if (!newGameAllowed || std::filesystem::exists(file))
        read.LoadSgfFile(file);
    else
        read.Komi = "7.5";
    game.Record.Assign(read);
    game.Rebuild(read, read.MoveCount);
    const TGoManager& manager = game.Rules;
    // Refused before an engine is started, since a replay that left moves out would not match the
    // record.
    if (!manager.RejectedCols.empty())
        throw std::runtime_error("the record holds moves that cannot be played, first at "
                                 + GtpVertex(manager.RejectedCols[0], manager.RejectedRows[0], manager.Size));
}

// The review's analysis reads the engine's points on 19x19 alone; another board is refused
// rather than judged on the wrong points.
void RequireNineteen(const TGoInOut& record, const char* command)
{
    if (record.BoardSize != TGoInOut::MaxBoardSize)
        throw std::runtime_error(std::string(command) + " takes 19x19 games only; this one is "
                                 + std::to_string(record.BoardSize) + "x" + std::to_string(record.BoardSize));
}

std::string ColourName(int colour)
{
    return colour == TGoManager::White ? "W" : "B";
}

int RunPlay(const ToolArgs& args)
{
    EngineOptions options;
    if (!ParseOptions(args, options) || options.Engine.empty())
        return UsageError(PlayUsage);
    TGame game;
    LoadGame(options.File, game, true);
    TGoInOut& record = game.Record;

    TEngineRun run(options, record);
    // Counts the calls of next: with --moves 2 they find 2, 1 and 0, so two moves are asked for
    // and the third call finishes.
    int left = options.Moves;
    // A record that ends in a pass makes the engine's first pass the second in a row. The count is
    // tested first because an empty record has no last move to look at.
    bool lastWasPass = record.MoveCount > 0 && record.IsPass(record.MoveCount - 1);
    std::function<void()> next = [&] {
        if (left-- <= 0) {
            run.Finish();
            return;
        }
        // By GTP, genmove also plays the move on the engine's own board, so no play command has to
        // follow.
        run.Engine.GenMove(game.Rules.SideToMove);
    };
    run.Engine.OnMove = [&](TGtpEngine*, int colour, int column, int row) {
        // Play both judges the move and enters it in the game, so the record and the side to move
        // are up to date when next asks again.
        if (game.Play(column, row) != MoveLegal) {
            run.Finish("the engine's move " + GtpVertex(column, row, game.Rules.Size) + " for " + ColourName(colour)
                       + " is not legal on this board");
            return;
        }
        std::cout << ColourName(colour) << " " << GtpVertex(column, row, game.Rules.Size) << "\n";
        lastWasPass = false;
        next();
    };
    run.Engine.OnPass = [&](TGtpEngine*, int colour) {
        game.Pass();
        std::cout << ColourName(colour) << " pass\n";
        // Two passes in a row end the game: there is nothing left to play.
        if (lastWasPass) {
            run.Finish();
            return;
        }
        lastWasPass = true;
        next();
    };
    run.Engine.OnResign = [&](TGtpEngine*, int colour) {
        std::cout << ColourName(colour) << " resign\n";
        // The side that resigns loses: black's resignation gives "W+R". No move is added, and next
        // is not called, so the conversation ends here.
        record.Result = colour == TGoManager::Black ? "W+R" : "B+R";
        record.ParseResult(record.Result);
        run.Finish();
    };
    // Sends the first request; each later one comes from the OnMove or OnPass callback of the one
    // before.
    next();
    // Throws on a failure, so the save below is skipped and the file keeps its old content, even
    // if some moves have been printed by then.
    run.Run();
    // Without --out the input file itself is overwritten with the longer game.
    record.SaveSgfFile(options.Out.empty() ? options.File : options.Out);
    std::cout << "moves " << record.MoveCount << std::endl;
    return std::cout ? 0 : 1;
}

int RunScore(const ToolArgs& args)
{
    EngineOptions options;
    if (!ParseOptions(args, options) || !options.Out.empty())
        return UsageError(ScoreUsage);
    if (options.Engine.empty())
        options.Engine = GnuGoCommandLine(10);
    TGame game;
    LoadGame(options.File, game, false);
    const TGoInOut& record = game.Record;
    TGoManager& manager = game.Rules;

    TEngineRun run(options, record);
    std::string dead;
    // An engine that cannot tell answers "?": then no stone is taken as dead.
    run.Engine.Send("final_status_list dead", [&](const TGtpAnswer& answer) {
        if (answer.Ok)
            dead = answer.Text;
        else
            std::cerr << "tarvel-tool engine score: the engine does not tell dead stones: " << answer.Text << "\n";
        run.Finish();
    });
    run.Run();

    manager.BeginCount();
    std::istringstream vertices(dead);
    std::string vertex;
    std::string listed;
    // Only stones can be dead: an empty point the engine names, or one it names twice, is left out.
    std::set<int> taken;
    // The order of the tests matters: the vertex must parse on this board before it can index
    // Board, and only a stone reaches taken. From "D4 D4 E5" with E5 empty, D4 alone is marked,
    // once.
    while (vertices >> vertex) {
        int column = 0;
        int row = 0;
        if (!ParseGtpVertex(vertex, column, row, manager.Size)
            || manager.Board[TGoManager::Index(column, row)] == TGoManager::Empty
            || !taken.insert(TGoManager::Index(column, row)).second)
            continue;
        manager.MarkDead(column, row);
        listed += " " + GtpVertex(column, row, manager.Size);
    }
    // Counted after every dead stone is marked, so that the tally and the result below take them
    // into account.
    manager.CountArea();
    const TCountTally tally = manager.Tally();
    const TStonesResult result =
        StonesResult(tally.Black, tally.Undecided, RecordKomi(record), RecordHandicap(record), record.BoardSize);
    std::cout << "dead" << listed << "\n"
              << "black " << tally.Black << " white " << tally.White << " undecided " << tally.Undecided << "\n"
              << "result " << result.Points << " " << Gb18030::ToUtf8(result.Text) << std::endl;
    return std::cout ? 0 : 1;
}

// "+3.5 (+2.0 to +5.0)": black's lead with the engine's bounds where they differ from it.
std::string EstimateText(const TScoreEstimate& estimate)
{
    std::string text = SignedPoints(estimate.Lead);
    // An engine that gives one value has equal bounds, and the text is then the lead alone.
    if (estimate.Low != estimate.Lead || estimate.High != estimate.Lead)
        text += " (" + SignedPoints(estimate.Low) + " to " + SignedPoints(estimate.High) + ")";
    return text;
}

// The best moves and the estimate of the position after options.Move moves, as one position of
// a review gives them.
int RunHint(const ToolArgs& args)
{
    EngineOptions options;
    if (!ParseOptions(args, options) || !options.Out.empty() || args.Has("--jobs") || args.Has("--threshold"))
        return UsageError(HintUsage);
    if (options.Engine.empty())
        options.Engine = GnuGoCommandLine(10);
    TGame game;
    LoadGame(options.File, game, false);
    RequireNineteen(game.Record, "engine hint");
    const TGoInOut& record = game.Record;
    // A number beyond the end means the last position: --move 300 in a game of 250 moves gives
    // 250.
    const int moves = options.Move < 0 ? record.MoveCount : std::min(options.Move, record.MoveCount);
    TGameReview review;
    review.TimeoutMs = options.TimeoutMs;
    std::string failure;
    QEventLoop loop;
    review.OnEngineFailed = [&](const std::string& message) { failure = message; };
    review.OnFinished = [&] { loop.quit(); };
    // A review of the line up to the position that reviews that position alone.
    review.Start(options.Engine, record, moves, 1, moves);
    // Start may already be over, for instance with a failure, and its quit would then have come
    // before exec.
    if (review.Running())
        loop.exec();
    if (!failure.empty())
        throw std::runtime_error(failure);
    // The line was cut at moves, so its last position is the one asked for.
    const TPositionReview& position = review.Positions().back();
    std::cout << "move " << moves << " to play " << (position.ToMove == 2 ? "W" : "B") << "\n";
    std::cout << "estimate " << (position.Estimate ? EstimateText(*position.Estimate) : "none") << "\n";
    int rank = 0;
    for (const TMoveHint& hint : position.Best)
        std::cout << ++rank << " " << GtpPointText(hint.Move) << " " << SignedPoints(hint.Value) << "\n";
    // Flushed before the test, so that a failed write of buffered output shows in the exit code.
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int RunReview(const ToolArgs& args)
{
    EngineOptions options;
    if (!ParseOptions(args, options) || args.Has("--move") || args.Has("--moves"))
        return UsageError(ReviewUsage);
    if (options.Engine.empty())
        options.Engine = GnuGoCommandLine(10);
    TGame game;
    LoadGame(options.File, game, false);
    RequireNineteen(game.Record, "engine review");
    const TGoInOut& record = game.Record;
    TGameReview review;
    review.TimeoutMs = options.TimeoutMs;
    QEventLoop loop;
    std::string failures;
    // Unlike in hint, a failure is not thrown: it is reported at once and kept for the exit code,
    // and the positions that were reviewed are still judged, printed and saved.
    review.OnEngineFailed = [&](const std::string& message) {
        std::cerr << "tarvel-tool engine review: " << message << "\n";
        failures = message;
    };
    review.OnFinished = [&] { loop.quit(); };
    review.Start(options.Engine, record, record.MoveCount, options.Jobs);
    if (review.Running())
        loop.exec();

    const std::vector<TMoveJudgement> judged = JudgeMoves(record, review.Positions(), options.Threshold);
    // Pointers into judged, which is const and outlives them, so they stay valid.
    std::vector<const TMoveJudgement*> mistakes;
    for (const TMoveJudgement& move : judged) {
        std::cout << "move " << move.Number << " " << ColourName(move.Colour) << " " << GtpPointText(move.Move)
                  << " estimate " << (move.Estimate ? SignedPoints(move.Estimate->Lead) : "none");
        if (move.Best) {
            std::cout << " best " << GtpPointText(move.Best->Move) << " " << SignedPoints(move.Best->Value);
        } else {
            std::cout << " best none";
        }
        // SignedPoints puts a sign first and substr(1) drops it: a loss of "+3.5" is printed as
        // "3.5".
        if (move.Loss)
            std::cout << " loss " << SignedPoints(*move.Loss).substr(1);
        std::cout << "\n";
        if (move.Mistake)
            mistakes.push_back(&move);
    }
    std::cout << "mistakes " << mistakes.size() << "\n";
    // Loss and Best are read here without a test, so a move may carry Mistake only when both are
    // set.
    for (const TMoveJudgement* move : mistakes)
        std::cout << "mistake " << move->Number << " " << ColourName(move->Colour) << " " << GtpPointText(move->Move)
                  << " loss " << SignedPoints(*move->Loss).substr(1) << " best " << GtpPointText(move->Best->Move)
                  << "\n";
    std::cout.flush();
    if (!options.Out.empty()) {
        // The file is read again as a tree, because the review is added to the nodes of its main
        // line and the whole tree is written out.
        TSgfGame reviewed = LoadSgfGame(options.File);
        KeepReview(reviewed, reviewed.Tree.MainLine(), review.Positions(), judged, review.EngineName());
        SafeSave(options.Out, SgfTreeText(reviewed));
    }
    const int reviewed = review.DoneCount();
    const int positions = static_cast<int>(review.Positions().size());
    if (reviewed < positions)
        std::cerr << "tarvel-tool engine review: " << positions - reviewed << " of " << positions
                  << " positions were not reviewed\n";
    // Positions left without a review are only mentioned on stderr; the exit code depends on
    // engine failures and on the output having been written.
    return std::cout && failures.empty() ? 0 : 1;
}

}  // namespace

int RunEngine(const ToolArgs& args)
{
    const std::string usage = std::string(PlayUsage) + "\n       tarvel-tool " + ScoreUsage + "\n       tarvel-tool "
                              + HintUsage + "\n       tarvel-tool " + ReviewUsage;
    if (args.empty())
        return UsageError(usage);
    // Qt keeps references to argc and argv, so they are locals that outlive application. It gets
    // the program name alone, as the user's words are already parsed.
    int argc = 1;
    char name[] = "tarvel-tool";
    char* argv[] = {name, nullptr};
    // Must exist before a subcommand runs, since an event loop needs an application object.
    QCoreApplication application(argc, argv);
    if (args[0] == "play")
        return RunPlay(args);
    if (args[0] == "score")
        return RunScore(args);
    if (args[0] == "hint")
        return RunHint(args);
    if (args[0] == "review")
        return RunReview(args);
    return UsageError(usage);
}
