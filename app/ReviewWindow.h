#pragma once

#include "gtp/GtpAnalysis.h"
#include "play/GameReview.h"
#include "record/GoInOut.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TScoreGraph;

// The window of "复盘分析", beside the main window and never modal: the board stays in use.
// It runs the engine of the settings in two ways. "分析" follows the position on the board: the
// engine's best moves and its estimate there, asked again at every step, an answer for a
// position no longer shown being dropped (the ask is cancelled). "开始复盘" reviews every move of
// the line shown on as many engine processes as the machine has cores (at most the number set),
// with progress and 取消; the score graph, the mistakes and the review written into the game
// follow when it ends. A click on the graph or a double click on a mistake goes to that move.
class TReviewWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TReviewWindow)

public:
    TScoreGraph* Graph = nullptr;
    QListWidget* Mistakes = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QCheckBox* AnalyseBox = nullptr;    // "分析"
    QCheckBox* TerritoryBox = nullptr;  // "地盘": the engine's territory map with the analysis
    QLabel* EstimateLabel = nullptr;
    QSpinBox* JobsBox = nullptr;
    QDoubleSpinBox* ThresholdBox = nullptr;

    // The record of the line to review, asked for when a review starts.
    std::function<TGoInOut()> LineRecord;
    // A review ended with what the engines gave: to be kept in the game (KeepReview).
    std::function<void(const std::vector<TPositionReview>& positions, const std::vector<TMoveJudgement>& moves,
                       const std::string& engineName)>
        OnReviewed;
    // The best moves of the position shown, to be drawn on the board; an empty list takes them away.
    std::function<void(const std::vector<TMoveHint>& hints)> OnHints;
    // Who owns each point of the position shown (TPositionReview::Territory), to be drawn on the
    // board; an empty map takes it away.
    std::function<void(const std::vector<double>& owners)> OnTerritory;
    // Go to the position after this many moves of the line.
    std::function<void(int move)> OnGoToMove;

    explicit TReviewWindow(QWidget* parent = nullptr);
    ~TReviewWindow() override;

    // The engine's command line (the settings' engine unless set); "" means none is installed.
    std::string EngineCommand;

    // The position on the board changed: record holds the moves that made it. Asked of the
    // engine when "分析" is on.
    void PositionShown(const TGoInOut& record);
    // The estimates of the line shown (ReviewedLeads) and the move on the board.
    void ShowLine(std::vector<std::optional<double>> leads, int move);

    void StartReview();
    void CancelReview();
    bool Reviewing() const;
    const TGameReview& Review() const { return FReview; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ReviewEnded();
    void HintAnswered();
    void AnalyseToggled(bool on);

    TGameReview FReview;
    TGameReview FHint;
    // The line under review, for judging its moves when the engines are done.
    TGoInOut FReviewed;
    // The position last shown, asked again when the territory box changes.
    TGoInOut FShown;
};
