/*
 * Runs two kinds of engine work: a review of a whole line, and hints for the position on the
 * board. StartReview copies the line and starts FReview, whose end leads to ReviewEnded, where the
 * moves are judged, the mistakes listed and the results handed to OnReviewed. PositionShown
 * restarts FHint for each new position, and HintAnswered shows the estimate and passes hints and
 * territory on. The owner supplies LineRecord and the callbacks; callbacks left unset are skipped,
 * and without LineRecord no review starts.
 */
#include "app/ReviewWindow.h"

#include "app/EngineDialog.h"
#include "gtp/GtpEngine.h"
#include "view/ScoreGraph.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sign is dropped because the words around the number name the side: -3.26 becomes 3.3.
QString Points(double value)
{
    return QString::number(std::abs(value), 'f', 1);
}

}  // namespace

TReviewWindow::TReviewWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(tr("复盘分析"));
    // This window left open does not keep the application running once the others are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Read once, when the window is built; the review and the hints both start the engine with
    // this copy, and an empty command stops either from starting.
    EngineCommand = TEngineSettings::Load().EngineCommandLine().toStdString();

    AnalyseBox = new QCheckBox(tr("分析"), this);
    AnalyseBox->setToolTip(tr("电脑引擎为棋盘上的局面给出最佳着法和形势判断（F5）"));
    TerritoryBox = new QCheckBox(tr("地盘"), this);
    TerritoryBox->setToolTip(tr("分析时在棋盘上用淡色方块标出电脑引擎判断的双方地盘"));
    EstimateLabel = new QLabel(this);
    Graph = new TScoreGraph(this);
    Mistakes = new QListWidget(this);
    Progress = new QProgressBar(this);
    Progress->setVisible(false);
    StartButton = new QPushButton(tr("开始复盘"), this);
    CancelButton = new QPushButton(tr("取消"), this);
    CancelButton->setEnabled(false);
    JobsBox = new QSpinBox(this);
    // The lower bound of 1 keeps the range valid whatever thread count is reported.
    JobsBox->setRange(1, std::max(1, QThread::idealThreadCount()));
    JobsBox->setValue(JobsBox->maximum());
    JobsBox->setToolTip(tr("同时运行的电脑引擎数"));
    ThresholdBox = new QDoubleSpinBox(this);
    ThresholdBox->setRange(0.5, 100);
    ThresholdBox->setDecimals(1);
    ThresholdBox->setValue(5);
    ThresholdBox->setToolTip(tr("损失超过这么多目的着法算作失误"));

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(tr("引擎数："), this));
    options->addWidget(JobsBox);
    options->addWidget(new QLabel(tr("失误（目）："), this));
    options->addWidget(ThresholdBox);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(Progress, 1);
    auto* analysis = new QHBoxLayout;
    analysis->addWidget(AnalyseBox);
    analysis->addWidget(TerritoryBox);
    analysis->addWidget(EstimateLabel, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(analysis);
    column->addWidget(Graph, 2);
    column->addWidget(Mistakes, 1);
    column->addLayout(options);
    column->addLayout(buttons);
    resize(480, 320);

    connect(StartButton, &QPushButton::clicked, this, [this] { StartReview(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelReview(); });
    connect(AnalyseBox, &QCheckBox::toggled, this, [this](bool on) { AnalyseToggled(on); });
    // Territory is requested when a question starts, so changing the box during analysis asks
    // about the same position again.
    connect(TerritoryBox, &QCheckBox::toggled, this, [this] {
        if (AnalyseBox->isChecked())
            PositionShown(FShown);
    });
    connect(Mistakes, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (OnGoToMove)
            OnGoToMove(item->data(Qt::UserRole).toInt());
    });
    Graph->OnMoveChosen = [this](int move) {
        if (OnGoToMove)
            OnGoToMove(move);
    };

    FReview.OnPosition = [this](const TPositionReview&) { Progress->setValue(FReview.DoneCount()); };
    FReview.OnEngineFailed = [this](const std::string& message) {
        EstimateLabel->setText(QString::fromStdString(message));
    };
    FReview.OnFinished = [this] { ReviewEnded(); };
    FHint.OnFinished = [this] { HintAnswered(); };
    FHint.OnEngineFailed = [this](const std::string& message) {
        EstimateLabel->setText(QString::fromStdString(message));
    };
}

TReviewWindow::~TReviewWindow() = default;

// Unchecking the box runs AnalyseToggled through its signal, which cancels the hint and clears the
// marks on the board.
void TReviewWindow::closeEvent(QCloseEvent* event)
{
    // Closed, the window asks the engine nothing more; a review under way goes on.
    AnalyseBox->setChecked(false);
    event->accept();
}

bool TReviewWindow::Reviewing() const
{
    return FReview.Running();
}

void TReviewWindow::StartReview()
{
    if (!LineRecord || EngineCommand.empty() || Reviewing())
        return;
    // Kept as a copy, because the user may move about the game while the engines work and
    // ReviewEnded must judge the very line that was sent.
    FReviewed = LineRecord();
    // The engine's points are read on the 19x19 board alone.
    if (FReviewed.BoardSize != TGoInOut::MaxBoardSize) {
        EstimateLabel->setText(tr("复盘分析只用于19路棋盘"));
        return;
    }
    Mistakes->clear();
    // A line has one more position than moves, as the start counts too: 200 moves make 201 steps.
    Progress->setRange(0, FReviewed.MoveCount + 1);
    Progress->setValue(0);
    Progress->setVisible(true);
    StartButton->setEnabled(false);
    CancelButton->setEnabled(true);
    FReview.Start(EngineCommand, FReviewed, FReviewed.MoveCount, JobsBox->value());
}

// Puts the controls back itself and judges nothing. The mistakes list was emptied when the review
// started, so it stays empty.
void TReviewWindow::CancelReview()
{
    FReview.Cancel();
    Progress->setVisible(false);
    StartButton->setEnabled(true);
    CancelButton->setEnabled(false);
}

void TReviewWindow::ReviewEnded()
{
    Progress->setVisible(false);
    StartButton->setEnabled(true);
    CancelButton->setEnabled(false);
    // The threshold is read when the review ends, so a value changed while it runs is the one that
    // counts.
    const std::vector<TMoveJudgement> moves = JudgeMoves(FReviewed, FReview.Positions(), ThresholdBox->value());
    for (const TMoveJudgement& move : moves) {
        if (!move.Mistake)
            continue;
        // Loss and Best are read without a check, which relies on JudgeMoves setting both for
        // every move it marks as a mistake.
        const QString text = tr("第%1手 %2 %3 损失%4目，最佳 %5")
                                 .arg(move.Number)
                                 .arg(move.Colour == 2 ? tr("白") : tr("黑"))
                                 .arg(QString::fromStdString(GtpPointText(move.Move)))
                                 .arg(Points(*move.Loss))
                                 .arg(QString::fromStdString(GtpPointText(move.Best->Move)));
        auto* item = new QListWidgetItem(text, Mistakes);
        // The move number travels with the entry: a double click goes to that move, and ShowLine
        // collects the graph's mistakes from it.
        item->setData(Qt::UserRole, move.Number);
    }
    // Called after the list is filled, because the handler may call ShowLine, which takes the
    // mistakes from the list.
    if (OnReviewed)
        OnReviewed(FReview.Positions(), moves, FReview.EngineName());
}

// The leads and the current move come from the caller, but the mistakes are those of the list, so
// they change only with a new review.
void TReviewWindow::ShowLine(std::vector<std::optional<double>> leads, int move)
{
    std::vector<int> mistakes;
    for (int i = 0; i < Mistakes->count(); ++i)
        mistakes.push_back(Mistakes->item(i)->data(Qt::UserRole).toInt());
    Graph->SetLeads(std::move(leads));
    Graph->SetMistakes(std::move(mistakes));
    Graph->SetCurrent(move);
}

void TReviewWindow::AnalyseToggled(bool on)
{
    // Only switching off does anything here; the empty lists tell the owner to take its marks off
    // the board.
    if (!on) {
        FHint.Cancel();
        EstimateLabel->clear();
        if (OnHints)
            OnHints({});
        if (OnTerritory)
            OnTerritory({});
    }
}

void TReviewWindow::PositionShown(const TGoInOut& record)
{
    // What the engine was asked of the position before is of no use now.
    FHint.Cancel();
    // Kept even while analysis is off, so that the territory box has a position to ask about
    // later.
    FShown.Assign(record);
    // The old marks belong to the previous position and go at once, whether or not a new answer
    // will follow.
    if (OnHints)
        OnHints({});
    if (OnTerritory)
        OnTerritory({});
    if (!AnalyseBox->isChecked() || EngineCommand.empty())
        return;
    if (record.BoardSize != TGoInOut::MaxBoardSize) {
        EstimateLabel->setText(tr("复盘分析只用于19路棋盘"));
        return;
    }
    EstimateLabel->setText(tr("电脑思考中…"));
    // Has to be set before Start, which sends the question.
    FHint.AskTerritory = TerritoryBox->isChecked();
    FHint.Start(EngineCommand, record, record.MoveCount, 1, record.MoveCount);
}

void TReviewWindow::HintAnswered()
{
    // With no position answered the label is left alone, so a message from OnEngineFailed stays
    // readable.
    if (FHint.Positions().empty())
        return;
    const TPositionReview& position = FHint.Positions().back();
    if (position.Estimate) {
        const TScoreEstimate& estimate = *position.Estimate;
        // A positive lead is black's. For white the bounds are negated and swapped: a lead of -3.2
        // between -5 and -1 reads as white ahead by 3.2, with low 1 and high 5.
        const bool black = estimate.Lead > 0;
        // The bounds as the leading side's points, shown when they do not cross to the other side.
        const double low = black ? estimate.Low : -estimate.High;
        const double high = black ? estimate.High : -estimate.Low;
        QString text = std::abs(estimate.Lead) < 0.05
                           ? tr("双方相当")
                           : (black ? tr("黑领先约%1目") : tr("白领先约%1目")).arg(Points(estimate.Lead));
        // A lead of 2.5 between -1 and 6 has a low of -1, so the range is left out; so is that of
        // a lead under 0.05, shown as even.
        if (std::abs(estimate.Lead) >= 0.05 && low > 0 && low < high)
            text += QStringLiteral("（%1–%2）").arg(Points(low), Points(high));
        EstimateLabel->setText(text);
    } else {
        EstimateLabel->setText(tr("电脑引擎没有给出形势判断"));
    }
    if (OnHints)
        OnHints(position.Best);
    // The box is looked at again on arrival, so territory is drawn only if it is still wanted.
    if (OnTerritory && TerritoryBox->isChecked())
        OnTerritory(position.Territory);
}
