#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// A transparent layer over the board control for the position search: it draws labels on board
// points (the continuations of a search) and, while armed, lets the user draw a rectangle of
// points with the right mouse button. Every other mouse input passes through to the board.
class TBoardOverlay : public QWidget {
    Q_OBJECT

public:
    struct TLabel {
        int Col = 0;
        int Row = 0;
        QString Text;
    };

    // Raised when a rectangle was drawn while armed, with its corners (0-based, inclusive); the
    // overlay is disarmed first.
    std::function<void(int col1, int row1, int col2, int row2)> OnRegionChosen;
    // Raised when Esc disarmed the overlay before a rectangle was drawn.
    std::function<void()> OnArmCancelled;

    // Covers board, whose picture has its point (0, 0) at origin and cells of cellSize pixels.
    TBoardOverlay(QWidget* board, QPointF origin, qreal cellSize);
    // The board's picture moved or changed its size: the layer covers the whole control again and
    // places its labels on the new cells.
    void SetGrid(QPointF origin, qreal cellSize);

    // The labels drawn; an empty list clears them.
    void SetLabels(std::vector<TLabel> labels);
    const std::vector<TLabel>& Labels() const { return FLabels; }

    // A point's owner as an engine sees it: a faint square of the owner's colour (1 black,
    // 2 white), the fainter the less sure (Strength 0..1).
    struct TShade {
        int Col = 0;
        int Row = 0;
        int Colour = 1;
        double Strength = 1;
    };
    // The squares drawn under the labels; an empty list clears them.
    void SetShades(std::vector<TShade> shades);
    const std::vector<TShade>& Shades() const { return FShades; }

    // Armed, a right-button drag chooses a rectangle and Esc gives up (the layer takes the keyboard
    // focus); disarmed, the layer lets all mouse input through.
    void SetArmed(bool armed);
    bool Armed() const { return FArmed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The point under a pixel, kept on the board.
    QPoint PointAt(const QPoint& pixel) const;
    QRect CellsRect(const QPoint& a, const QPoint& b) const;

    QPointF FOrigin;
    qreal FCell;
    std::vector<TLabel> FLabels;
    std::vector<TShade> FShades;
    bool FArmed = false;
    bool FDragging = false;
    QPoint FFrom;
    QPoint FTo;
};
