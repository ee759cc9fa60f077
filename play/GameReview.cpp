#include "play/GameReview.h"

#include "gtp/GtpEngine.h"
#include "gtp/GtpPosition.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

struct TGameReview::TJob {
    std::unique_ptr<TGtpEngine> Engine;
    // The position being reviewed, from the first of its share up to, not including, End.
    int Next = 0;
    int End = 0;
    bool Restarted = false;
    bool Ended = false;
};

namespace {

// "b" of "play b D4".
std::string ColourOf(const std::string& play)
{
    return play.substr(5, 1);
}

std::string OtherColour(const std::string& colour)
{
    return colour == "b" ? "w" : "b";
}

TGtpPoint PointOf(const std::string& play)
{
    TGtpPoint point;
    const std::string vertex = play.substr(7);
    if (vertex != "pass")
        ParseGtpVertex(vertex, point.Column, point.Row);
    return point;
}

}  // namespace

TGameReview::TGameReview(QObject* owner) : QObject(owner) {}

TGameReview::~TGameReview()
{
    Cancel();
}

void TGameReview::Start(const std::string& engineCommand, const TGoInOut& record, int moveCount, int jobs, int from)
{
    Cancel();
    FEngineCommand = engineCommand;
    FCommands = GtpPositionCommands(record, moveCount);
    const int moves = std::clamp(moveCount, 0, record.MoveCount);
    FSetupCommands = FCommands.size() - static_cast<std::size_t>(moves);
    FMoves.clear();
    FToMove.clear();
    for (std::size_t i = FSetupCommands; i < FCommands.size(); ++i) {
        FMoves.push_back(PointOf(FCommands[i]));
        FToMove.push_back(ColourOf(FCommands[i]));
    }
    // After the last move, the other side is to move; with no move at all, the side the record
    // gives the first move.
    FToMove.push_back(FToMove.empty() ? GtpColour(record.FirstColour()) : OtherColour(FToMove.back()));
    FPositions.assign(FToMove.size(), {});
    for (std::size_t i = 0; i < FPositions.size(); ++i) {
        FPositions[i].Number = static_cast<int>(i);
        FPositions[i].ToMove = FToMove[i] == "w" ? 2 : 1;
    }
    FDone = 0;

    const int first = std::clamp(from, 0, moves);
    const int positions = static_cast<int>(FPositions.size()) - first;
    const int count = std::clamp(jobs, 1, positions);
    for (int k = 0; k < count; ++k) {
        auto job = std::make_unique<TJob>();
        job->Next = first + positions * k / count;
        job->End = first + positions * (k + 1) / count;
        FJobs.push_back(std::move(job));
    }
    // Started only once all shares exist: a program that cannot start fails at once, and its
    // failure ends the review, which must see every job.
    for (const auto& job : FJobs)
        StartJob(*job);
}

void TGameReview::Cancel()
{
    for (const auto& job : FJobs)
        if (job->Engine) {
            job->Engine->Close();
            job->Engine.release()->deleteLater();
        }
    FJobs.clear();
}

bool TGameReview::Running() const
{
    return std::any_of(FJobs.begin(), FJobs.end(), [](const auto& job) { return !job->Ended; });
}

void TGameReview::StartJob(TJob& job)
{
    job.Engine = std::make_unique<TGtpEngine>();
    TGtpEngine& engine = *job.Engine;
    // The best moves take the engine as long as a move of its own.
    engine.MoveTimeoutMs = engine.CommandTimeoutMs = TimeoutMs > 0 ? TimeoutMs : engine.MoveTimeoutMs;
    engine.OnError = [this, &job](TGtpEngine*, const std::string& message) { JobFailed(job, message); };
    engine.OnReady = [this](TGtpEngine* sender) {
        if (FEngineName.empty())
            FEngineName = sender->Name;
    };
    engine.Start(FEngineCommand);
    const std::size_t upTo = FSetupCommands + static_cast<std::size_t>(job.Next);
    for (std::size_t i = 0; i < upTo && i < FCommands.size(); ++i)
        engine.Send(FCommands[i]);
    ReviewNext(job);
}

namespace {

// The estimate command of engine: estimate_score where it has one, else the score it would count.
// Before the engine has listed its commands, estimate_score: the queue is answered in order, so
// later steps know what it listed.
std::string EstimateCommand(const TGtpEngine& engine)
{
    return !engine.Ready() || engine.Has("estimate_score") ? "estimate_score" : "final_score";
}

std::string TopMovesCommand(const std::string& colour)
{
    return colour == "b" ? "top_moves_black" : "top_moves_white";
}

}  // namespace

// A position takes up to four steps, each sent when the answer before it has come: the best
// moves, the estimate, the territory map when asked for, then, where the game's move is not among the best moves, the
// best move played, estimated and taken back. PositionDone then plays the game's own move. The best moves come first
// since an engine that finds them has done most of the estimate's work (GNU Go's estimate then takes no time).
void TGameReview::ReviewNext(TJob& job)
{
    if (job.Next >= job.End) {
        JobEnded(job);
        return;
    }
    const auto at = static_cast<std::size_t>(job.Next);
    const std::string command = TopMovesCommand(FToMove[at]);
    // Before the engine has listed its commands the best moves are asked for anyway: an engine
    // without them answers "?", which leaves the position without best moves.
    if (job.Engine->Ready() && !job.Engine->Has(command)) {
        Estimate(job);
        return;
    }
    job.Engine->Send(command, [this, &job, at](const TGtpAnswer& answer) {
        if (answer.Ok)
            FPositions[at].Best = ParseTopMoves(answer.Text).value_or(std::vector<TMoveHint>{});
        Estimate(job);
    });
}

void TGameReview::Estimate(TJob& job)
{
    const auto at = static_cast<std::size_t>(job.Next);
    job.Engine->Send(EstimateCommand(*job.Engine), [this, &job, at](const TGtpAnswer& answer) {
        if (answer.Ok)
            FPositions[at].Estimate = ParseScoreEstimate(answer.Text);
        AskTerritoryMap(job);
    });
}

void TGameReview::AskTerritoryMap(TJob& job)
{
    const auto at = static_cast<std::size_t>(job.Next);
    if (!AskTerritory || !job.Engine->Has("initial_influence")) {
        EstimateBestMove(job);
        return;
    }
    const std::string colour = FToMove[at] == "w" ? "white" : "black";
    job.Engine->Send("initial_influence " + colour + " territory_value", [this, &job, at](const TGtpAnswer& answer) {
        if (answer.Ok)
            FPositions[at].Territory = ParseTerritory(answer.Text).value_or(std::vector<double>{});
        EstimateBestMove(job);
    });
}

void TGameReview::EstimateBestMove(TJob& job)
{
    const auto at = static_cast<std::size_t>(job.Next);
    const std::vector<TMoveHint>& best = FPositions[at].Best;
    TGtpEngine& engine = *job.Engine;
    // The last position has no move of the game to set the best one against; a move among the
    // best is judged by its value there.
    const bool listed = at < FMoves.size() && std::any_of(best.begin(), best.end(), [&](const TMoveHint& hint) {
                            return hint.Move == FMoves[at];
                        });
    if (at >= FMoves.size() || best.empty() || listed || !engine.Has("undo")) {
        PositionDone(job);
        return;
    }
    // An engine that refuses its own best move is taken at its word: the move is not judged.
    engine.Send("play " + FToMove[at] + " " + GtpPointText(best[0].Move), [this, &job, at](const TGtpAnswer& played) {
        if (!played.Ok) {
            PositionDone(job);
            return;
        }
        job.Engine->Send(EstimateCommand(*job.Engine), [this, at](const TGtpAnswer& answer) {
            if (answer.Ok)
                FPositions[at].AfterBest = ParseScoreEstimate(answer.Text);
        });
        job.Engine->Send("undo", [this, &job](const TGtpAnswer&) { PositionDone(job); });
    });
}

void TGameReview::PositionDone(TJob& job)
{
    const auto at = static_cast<std::size_t>(job.Next);
    FPositions[at].Done = true;
    ++FDone;
    ++job.Next;
    if (job.Next < job.End)
        job.Engine->Send(FCommands[FSetupCommands + at]);
    if (OnPosition)
        OnPosition(FPositions[at]);
    ReviewNext(job);
}

void TGameReview::JobFailed(TJob& job, const std::string& message)
{
    if (job.Ended)
        return;
    // The failed engine is closed already; it goes once its events are over.
    job.Engine.release()->deleteLater();
    if (!job.Restarted) {
        job.Restarted = true;
        StartJob(job);
        return;
    }
    if (OnEngineFailed)
        OnEngineFailed(message);
    JobEnded(job);
}

void TGameReview::JobEnded(TJob& job)
{
    if (job.Ended)
        return;
    job.Ended = true;
    if (job.Engine)
        job.Engine->Close();
    if (!Running() && OnFinished)
        OnFinished();
}

std::vector<TMoveJudgement> JudgeMoves(const TGoInOut& record, const std::vector<TPositionReview>& positions,
                                       double threshold)
{
    const int moves = static_cast<int>(positions.size()) - 1;
    const std::vector<std::string> commands = GtpPositionCommands(record, moves);
    std::vector<TMoveJudgement> judged;
    for (int k = 1; k <= moves; ++k) {
        const std::string& play = commands[commands.size() - static_cast<std::size_t>(moves - k) - 1];
        const TPositionReview& before = positions[static_cast<std::size_t>(k - 1)];
        const TPositionReview& after = positions[static_cast<std::size_t>(k)];
        TMoveJudgement move;
        move.Number = k;
        move.Colour = ColourOf(play) == "w" ? 2 : 1;
        move.Move = PointOf(play);
        move.Estimate = after.Estimate;
        if (!before.Best.empty())
            move.Best = before.Best.front();
        const auto listed = std::find_if(before.Best.begin(), before.Best.end(),
                                         [&](const TMoveHint& hint) { return hint.Move == move.Move; });
        if (listed != before.Best.end()) {
            // The engine valued the move itself: what it lost is the difference in value.
            move.Loss = std::max(0.0, move.Best->Value - listed->Value);
        } else if (before.AfterBest && move.Estimate) {
            move.BestLead = before.AfterBest->Lead;
            const double forMover = move.Colour == 1 ? 1 : -1;
            move.Loss = std::max(0.0, forMover * (before.AfterBest->Lead - move.Estimate->Lead));
        }
        move.Mistake = move.Loss && *move.Loss > threshold;
        judged.push_back(move);
    }
    return judged;
}

std::vector<std::uint32_t> PositionNodes(const TSgfTree& tree, std::span<const std::uint32_t> line)
{
    std::vector<std::uint32_t> nodes;
    if (tree.Empty())
        return nodes;
    for (const std::uint32_t node : line) {
        const bool move = tree.Has(node, "B") || tree.Has(node, "W");
        if (nodes.empty() || move)
            nodes.push_back(node);
        else if (nodes.size() == 1)
            nodes[0] = node;
    }
    return nodes;
}

namespace {

std::string OneDecimal(double value)
{
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, std::round(value * 10) / 10, std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(text, end) : "0.0";
}

// "黑领先3.5目", "白领先2.0目", "双方相当".
std::string LeadWords(double lead)
{
    const double rounded = std::round(lead * 10) / 10;
    if (rounded == 0)
        return "双方相当";
    return (rounded > 0 ? "黑领先" : "白领先") + OneDecimal(std::abs(rounded)) + "目";
}

std::string MoveWords(const std::string& engine, const TMoveJudgement& move)
{
    std::string text = engine + "：" + (move.Estimate ? LeadWords(move.Estimate->Lead) : "没有估计");
    if (move.Best && move.Best->Move == move.Move)
        return text + "；实战即最佳 " + GtpPointText(move.Move);
    if (move.Best)
        text += "；最佳 " + GtpPointText(move.Best->Move) + "（" + SignedPoints(move.Best->Value) + "）";
    if (move.Loss)
        text += "，实战 " + SignedPoints(-*move.Loss);
    return text;
}

// comment without the lines that start with prefix, then line.
std::string WithLine(std::string_view comment, const std::string& prefix, const std::string& line)
{
    std::string kept;
    std::size_t at = 0;
    while (at < comment.size()) {
        std::size_t end = comment.find('\n', at);
        if (end == std::string_view::npos)
            end = comment.size();
        const std::string_view one = comment.substr(at, end - at);
        if (one.substr(0, prefix.size()) != prefix)
            kept.append(one).append("\n");
        at = end + 1;
    }
    return kept + line;
}

std::string SgfPoint(const TGtpPoint& point)
{
    if (point.IsPass())
        return {};
    // GTP rows count up from the bottom of the 19x19 board, which GtpVertex's points already
    // turned into rows from the top.
    return {static_cast<char>('a' + point.Column), static_cast<char>('a' + point.Row)};
}

}  // namespace

void KeepReview(TSgfGame& game, std::span<const std::uint32_t> line, const std::vector<TPositionReview>& positions,
                const std::vector<TMoveJudgement>& moves, const std::string& engineName)
{
    TSgfTree& tree = game.Tree;
    const std::vector<std::uint32_t> nodes = PositionNodes(tree, line);
    for (const TPositionReview& position : positions) {
        const auto at = static_cast<std::size_t>(position.Number);
        if (at < nodes.size() && position.Estimate)
            tree.SetProperty(nodes[at], "V", OneDecimal(position.Estimate->Lead));
    }
    const std::string engine = engineName.empty() ? "电脑引擎" : engineName;
    const std::string prefix = Gb18030::FromUtf8(engine + "：");
    for (const TMoveJudgement& move : moves) {
        const auto at = static_cast<std::size_t>(move.Number);
        if (at >= nodes.size())
            continue;
        const std::uint32_t node = nodes[at];
        tree.SetComment(node,
                        WithLine(std::string(tree.Comment(node)), prefix, Gb18030::FromUtf8(MoveWords(engine, move))));
        if (!move.Mistake || !move.Best || move.Best->Move.IsPass())
            continue;
        // The best move beside the game's, once: a second review finds it there.
        const std::uint32_t parent = tree.Parent(node);
        const std::string point = SgfPoint(move.Best->Move);
        const char* colour = move.Colour == 2 ? "W" : "B";
        bool there = false;
        for (const std::uint32_t child : tree.Children(parent))
            there = there || tree.Value(child, colour) == point;
        if (there || parent == TSgfTree::None)
            continue;
        const std::uint32_t variation = tree.AddChild(parent);
        tree.SetProperty(variation, colour, point);
        tree.SetNodeName(variation, Gb18030::FromUtf8(engine));
        tree.SetComment(variation,
                        Gb18030::FromUtf8(engine + "：最佳着法（" + SignedPoints(move.Best->Value) + "），实战 "
                                          + GtpPointText(move.Move) + " " + SignedPoints(-*move.Loss)));
    }
}

std::vector<std::optional<double>> ReviewedLeads(const TSgfGame& game, std::span<const std::uint32_t> line)
{
    std::vector<std::optional<double>> leads;
    bool any = false;
    for (const std::uint32_t node : PositionNodes(game.Tree, line)) {
        const std::string_view text = game.Tree.Value(node, "V");
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool read = !text.empty() && error == std::errc() && end == text.data() + text.size();
        leads.push_back(read ? std::optional<double>(value) : std::nullopt);
        any = any || read;
    }
    return any ? leads : std::vector<std::optional<double>>{};
}
