#pragma once

#include "gtp/GtpAnalysis.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TGoInOut;
class TGtpEngine;
struct TSgfGame;
class TSgfTree;

// What the engine said of one position of the reviewed line, the position after Number moves.
struct TPositionReview {
    int Number = 0;
    int ToMove = 1;  // 1 black, 2 white
    bool Done = false;
    // Black's lead in this position; empty when the engine could not estimate it.
    std::optional<TScoreEstimate> Estimate;
    // The engine's best moves for the side to move here, best first.
    std::vector<TMoveHint> Best;
    // Black's lead after the best move in place of the move the game played next; empty where
    // the game's move is among the best moves (their values tell), or the engine cannot take a
    // move back.
    std::optional<TScoreEstimate> AfterBest;
    // Who owns each point (row by row from the top, -1 black's to 1 white's), when asked for
    // (AskTerritory) and the engine can tell; else empty.
    std::vector<double> Territory;
};

// A move of the line judged against the engine's best move in the position before it.
struct TMoveJudgement {
    int Number = 0;  // 1 for the first move
    int Colour = 0;  // 1 black, 2 white
    TGtpPoint Move;
    std::optional<TScoreEstimate> Estimate;  // black's lead after the move
    std::optional<TMoveHint> Best;
    // Black's lead after the best move instead, where the engine was asked (the move not among
    // its best).
    std::optional<double> BestLead;
    // Points the move lost against the best move, for the side that played it: the difference
    // of their values where the engine valued both, else the difference the best move would
    // have made to the estimate; empty when it cannot be told.
    std::optional<double> Loss;
    bool Mistake = false;
};

// The engine's review of every position of a game's line of play, run on several engine
// processes at once, each taking a share of consecutive positions: an engine is told the
// position at the start of its share and then plays on move by move. For each position it
// gives the estimate, the best moves, and the estimate after the best move (played and taken
// back), so that a move is judged against the best one with the same side having moved.
// Every answer arrives on the thread that runs the review's event loop; the window never waits.
// An engine that fails is started again once, from the first position it has not given; when it
// fails again its positions stay without review and OnEngineFailed says so.
class TGameReview : public QObject {
public:
    // A position has been reviewed (in any order across the engines).
    std::function<void(const TPositionReview& position)> OnPosition;
    // An engine failed for good; its positions not yet reviewed stay so.
    std::function<void(const std::string& message)> OnEngineFailed;
    // Every engine has ended, by finishing its share or failing: Positions() is all there is.
    std::function<void()> OnFinished;

    // The deadlines of every engine command in milliseconds; 0 keeps the link's own.
    int TimeoutMs = 0;
    // Each position's territory map is asked for too ("initial_influence COLOUR territory_value",
    // where the engine has it).
    bool AskTerritory = false;

    explicit TGameReview(QObject* owner = nullptr);
    // Cancels a review that runs.
    ~TGameReview() override;
    TGameReview(const TGameReview&) = delete;
    TGameReview& operator=(const TGameReview&) = delete;

    // Reviews the first moveCount moves of record's line and every position on the way (the
    // setup's, then after each move), from the position after from moves on, on at most jobs
    // engines started from engineCommand. A review already running is cancelled first.
    void Start(const std::string& engineCommand, const TGoInOut& record, int moveCount, int jobs, int from = 0);
    // Ends every engine (quit, then killed after the grace period); no event follows.
    void Cancel();

    bool Running() const;
    const std::vector<TPositionReview>& Positions() const { return FPositions; }
    int DoneCount() const { return FDone; }
    // The engine's name as it gave it ("" before an engine was ready).
    const std::string& EngineName() const { return FEngineName; }

private:
    struct TJob;

    void StartJob(TJob& job);
    void ReviewNext(TJob& job);
    void Estimate(TJob& job);
    void AskTerritoryMap(TJob& job);
    void EstimateBestMove(TJob& job);
    void JobFailed(TJob& job, const std::string& message);
    void JobEnded(TJob& job);
    void PositionDone(TJob& job);

    std::string FEngineCommand;
    // The commands that set the whole line up: clear_board, komi, the setup, then one play per
    // move; the position after n moves is the first FSetupCommands + n of them.
    std::vector<std::string> FCommands;
    std::size_t FSetupCommands = 0;
    // "b" or "w" for the side to move in each position.
    std::vector<std::string> FToMove;
    std::vector<TGtpPoint> FMoves;
    std::vector<TPositionReview> FPositions;
    std::vector<std::unique_ptr<TJob>> FJobs;
    int FDone = 0;
    std::string FEngineName;
};

// Each move of positions' line judged (colours and moves as in record); a move that lost more
// than threshold points is a mistake.
std::vector<TMoveJudgement> JudgeMoves(const TGoInOut& record, const std::vector<TPositionReview>& positions,
                                       double threshold);

// Writes the review into game's tree along line (the nodes from the root of the reviewed line,
// as TSgfTree::MainLine gives them): each position's estimate as its node's V (black's lead; the
// node of the move that led to it, the line's last node before the first move for the start),
// each judged move's line appended to its node's comment ("GNU Go：黑领先3.5目；最佳 Q16（+4.2），
// 实战 -6.1"), replacing the line an earlier review by the same engine left there and never the
// rest, and for each mistake the best move as a variation beside it, named after the engine.
// engineName is UTF-8.
void KeepReview(TSgfGame& game, std::span<const std::uint32_t> line, const std::vector<TPositionReview>& positions,
                const std::vector<TMoveJudgement>& moves, const std::string& engineName);

// The node of each position of line (the nodes from the root of a line of the tree): the start's
// (the line's last node before the first move), then the node of each move.
std::vector<std::uint32_t> PositionNodes(const TSgfTree& tree, std::span<const std::uint32_t> line);

// The estimates a review left along line: black's lead in each position (the start, then after
// each move), empty where the node has no V; empty when no node has one.
std::vector<std::optional<double>> ReviewedLeads(const TSgfGame& game, std::span<const std::uint32_t> line);
