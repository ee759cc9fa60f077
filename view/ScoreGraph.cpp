/*
 * Plots the lead after each move as a curve about a middle line, with dots for mistakes and an
 * upright line at the current move. SetLeads also fixes the vertical scale, which PointOf uses to
 * place things. MoveAt reverses PointOf's horizontal mapping, so clicks and drags land on the move
 * drawn nearest.
 */
#include "view/ScoreGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Room left and right of the curve, so that the first and last moves can be clicked.
constexpr int Margin = 4;
// The least lead the scale shows each way, in points.
constexpr double LeastScale = 10;

}  // namespace

TScoreGraph::TScoreGraph(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(40);
}

void TScoreGraph::SetLeads(std::vector<std::optional<double>> leads)
{
    FLeads = std::move(leads);
    FScale = LeastScale;
    // The largest lead either way fills the height, and small leads keep the least scale so that
    // they do not look dramatic.
    for (const auto& lead : FLeads)
        if (lead)
            FScale = std::max(FScale, std::abs(*lead));
    update();
}

void TScoreGraph::SetMistakes(std::vector<int> moves)
{
    FMistakes = std::move(moves);
    update();
}

void TScoreGraph::SetCurrent(int move)
{
    if (move == FCurrent)
        return;
    FCurrent = move;
    update();
}

// Positive leads go up. With 101 entries, width 208, height 100 and scale 10, move 50 with lead 5
// lands at x = 4 + 100 = 104, y = 50 - 24 = 26.
QPointF TScoreGraph::PointOf(int move, double lead) const
{
    // At least 1, so that a single entry does not divide by zero.
    const int last = std::max(1, static_cast<int>(FLeads.size()) - 1);
    const double x = Margin + (width() - 2.0 * Margin) * move / last;
    const double middle = height() / 2.0;
    const double y = middle - (height() / 2.0 - 2) * std::clamp(lead / FScale, -1.0, 1.0);
    return {x, y};
}

int TScoreGraph::MoveAt(QPoint point) const
{
    const int last = std::max(0, static_cast<int>(FLeads.size()) - 1);
    const double span = std::max(1.0, width() - 2.0 * Margin);
    const int move = static_cast<int>(std::lround((point.x() - Margin) * last / span));
    // A drag may leave the widget; it then holds to the first or last move.
    return std::clamp(move, 0, last);
}

void TScoreGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 247, 238));
    painter.setPen(QColor(190, 180, 160));
    const int middle = height() / 2;
    painter.drawLine(0, middle, width(), middle);
    if (FLeads.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);

    // The area between the curve and the middle line: dark where black leads, light where white
    // does; a position without an estimate breaks the curve.
    QPainterPath curve;
    // Whether the previous position had an estimate; if not, the next one starts a new stretch
    // instead of bridging the gap.
    bool open = false;
    for (std::size_t i = 0; i < FLeads.size(); ++i) {
        if (!FLeads[i]) {
            open = false;
            continue;
        }
        const QPointF at = PointOf(static_cast<int>(i), *FLeads[i]);
        if (open)
            curve.lineTo(at);
        else
            curve.moveTo(at);
        open = true;
    }
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.drawPath(curve);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 40, 40));
    // Moves outside the data or without an estimate have no height to be drawn at, so they are
    // skipped.
    for (const int move : FMistakes)
        if (move >= 0 && static_cast<std::size_t>(move) < FLeads.size() && FLeads[static_cast<std::size_t>(move)])
            painter.drawEllipse(PointOf(move, *FLeads[static_cast<std::size_t>(move)]), 3, 3);

    painter.setPen(QPen(QColor(30, 90, 200), 1));
    // FCurrent may lie beyond the data. The clamp needs at least one entry, which the early return
    // above ensures.
    const double x = PointOf(std::clamp(FCurrent, 0, static_cast<int>(FLeads.size()) - 1), 0).x();
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
}

void TScoreGraph::Choose(QPoint point)
{
    if (FLeads.empty())
        return;
    const int move = MoveAt(point);
    // The graph moves its own line first, then tells the listener, who hears of it even if the
    // move is unchanged.
    SetCurrent(move);
    if (OnMoveChosen)
        OnMoveChosen(move);
}

void TScoreGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Choose(event->position().toPoint());
}

void TScoreGraph::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the held buttons are tested.
    if ((event->buttons() & Qt::LeftButton) != 0)
        Choose(event->position().toPoint());
}
