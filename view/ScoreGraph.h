#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// The score graph of a reviewed game: the engine's estimate after every move from left to right,
// black's lead up and white's down about a middle line, mistakes as red dots on the curve and the
// move shown as a vertical line. A click or a drag goes to the move under the mouse. The scale
// keeps at least ten points each way, so that a quiet game does not look like a wild one.
class TScoreGraph : public QWidget {
    Q_OBJECT

public:
    // Raised with the move under a click or a drag (0 the start).
    std::function<void(int move)> OnMoveChosen;

    explicit TScoreGraph(QWidget* parent = nullptr);

    // Black's lead in each position, the start first; empty where there is no estimate.
    void SetLeads(std::vector<std::optional<double>> leads);
    const std::vector<std::optional<double>>& Leads() const { return FLeads; }
    // The moves (1 the first) the review found to be mistakes.
    void SetMistakes(std::vector<int> moves);
    // The move shown on the board.
    void SetCurrent(int move);
    int Current() const { return FCurrent; }

    // The move whose column holds a point of the widget, kept within the game.
    int MoveAt(QPoint point) const;
    // Where the curve passes at a move, in widget pixels.
    QPointF PointOf(int move, double lead) const;

    QSize sizeHint() const override { return {462, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Choose(QPoint point);

    std::vector<std::optional<double>> FLeads;
    std::vector<int> FMistakes;
    int FCurrent = 0;
    // The lead at the top and bottom edges.
    double FScale = 10;
};
