/*
 * Draws shades, labels and the rectangle being dragged on a child widget that covers the board,
 * and turns a right-button drag into a range of points. The owner sets the grid and the contents,
 * and each setter asks for a repaint. SetArmed switches between letting the mouse through and
 * taking it. A press starts the drag, moves update its far corner, and the release disarms the
 * layer before reporting the region. FDragging ties these handlers and the painting together.
 */
#include "view/BoardOverlay.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Highest 0-based column or row, for a board of 19 by 19 points.
constexpr int LastPoint = 18;

}  // namespace

TBoardOverlay::TBoardOverlay(QWidget* board, QPointF origin, qreal cellSize)
    : QWidget(board), FOrigin(origin), FCell(cellSize)
{
    // A child widget does not follow its parent's size by itself, so SetGrid has to be called
    // again after the board is resized.
    setGeometry(board->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Keeps Qt from filling the layer before paintEvent, so the board shows through between the
    // marks.
    setAttribute(Qt::WA_NoSystemBackground, true);
    setMouseTracking(false);
    raise();
}

void TBoardOverlay::SetGrid(QPointF origin, qreal cellSize)
{
    setGeometry(parentWidget()->rect());
    FOrigin = origin;
    FCell = cellSize;
    update();
}

void TBoardOverlay::SetShades(std::vector<TShade> shades)
{
    FShades = std::move(shades);
    update();
}

void TBoardOverlay::SetLabels(std::vector<TLabel> labels)
{
    FLabels = std::move(labels);
    update();
}

void TBoardOverlay::SetArmed(bool armed)
{
    FArmed = armed;
    // Arming or disarming in the middle of a drag drops the unfinished rectangle, and the release
    // that follows is then ignored.
    FDragging = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, !armed);
    setCursor(armed ? Qt::CrossCursor : Qt::ArrowCursor);
    setFocusPolicy(armed ? Qt::StrongFocus : Qt::NoFocus);
    // Esc reaches keyPressEvent only while this widget has the keyboard focus.
    if (armed)
        setFocus(Qt::OtherFocusReason);
    else if (hasFocus())
        clearFocus();
    update();
}

QPoint TBoardOverlay::PointAt(const QPoint& pixel) const
{
    // A drag can leave the widget while the button is held, so the result is clamped. With origin
    // 10 and cells of 20, pixel 49 gives 1.95 and so point 1, while pixel 400 gives 19 and is held
    // at 18.
    return {std::clamp(static_cast<int>(std::floor((pixel.x() - FOrigin.x()) / FCell)), 0, LastPoint),
            std::clamp(static_cast<int>(std::floor((pixel.y() - FOrigin.y()) / FCell)), 0, LastPoint)};
}

QRect TBoardOverlay::CellsRect(const QPoint& a, const QPoint& b) const
{
    const int c1 = std::min(a.x(), b.x()), c2 = std::max(a.x(), b.x());
    const int r1 = std::min(a.y(), b.y()), r2 = std::max(a.y(), b.y());
    // Both corner cells are included, hence the + 1: columns 2 to 5 with cells of 20 are 80 pixels
    // wide. The corners may come in either order.
    return QRectF(FOrigin.x() + c1 * FCell, FOrigin.y() + r1 * FCell, (c2 - c1 + 1) * FCell, (r2 - r1 + 1) * FCell)
        .toRect();
}

void TBoardOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont font = p.font();
    font.setPixelSize(std::max(6, static_cast<int>(FCell * 2 / 3)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::NoPen);
    for (const TShade& shade : FShades) {
        const double side = FCell * 0.45;
        const QRectF square(FOrigin.x() + (shade.Col + 0.5) * FCell - side / 2,
                            FOrigin.y() + (shade.Row + 0.5) * FCell - side / 2, side, side);
        // Runs from 40 to 160, so even a strength of 0 leaves a faint mark; 0.5 gives 100.
        const int alpha = static_cast<int>(40 + 120 * std::clamp(shade.Strength, 0.0, 1.0));
        p.setBrush(shade.Colour == 2 ? QColor(255, 255, 255, alpha) : QColor(0, 0, 0, alpha));
        p.drawRect(square);
    }
    for (const TLabel& label : FLabels) {
        const QRectF cell(FOrigin.x() + label.Col * FCell + 1.5, FOrigin.y() + label.Row * FCell + 1.5, FCell - 3,
                          FCell - 3);
        // A light disc under the letter keeps it readable on the lines and next to stones.
        p.setPen(QPen(QColor(150, 20, 20), 1));
        p.setBrush(QColor(255, 250, 230));
        p.drawEllipse(cell);
        p.setPen(QColor(150, 20, 20));
        // A longer label (an engine's hint, "1\n+15.6") takes a smaller font, so that each of its
        // lines fits the disc.
        const QStringList lines = label.Text.split(QLatin1Char('\n'));
        QFont fitted = font;
        // Tries sizes downwards until the widest line and the total height fit. If none does,
        // fitted stays at the last size tried, and the text may overrun the disc.
        for (int size = font.pixelSize(); size > 5; --size) {
            fitted.setPixelSize(size);
            const QFontMetricsF metrics(fitted);
            qreal widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            if (widest <= cell.width() - 1 && metrics.height() * static_cast<qreal>(lines.size()) <= cell.height() + 2)
                break;
        }
        p.setFont(fitted);
        p.drawText(cell, Qt::AlignCenter, label.Text);
        // Restores the full size, because the next label starts its search from font.
        p.setFont(font);
    }
    if (FDragging) {
        p.setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
        p.setBrush(QColor(255, 0, 0, 30));
        p.drawRect(CellsRect(FFrom, FTo).adjusted(1, 1, -1, -1));
    }
}

void TBoardOverlay::mousePressEvent(QMouseEvent* event)
{
    if (!FArmed || event->button() != Qt::RightButton) {
        // An ignored mouse event goes on to the parent widget, so other buttons still work on the
        // board while the layer is armed.
        event->ignore();
        return;
    }
    FDragging = true;
    // Both ends start on the same point, so a click without movement chooses a region of one
    // point.
    FFrom = FTo = PointAt(event->position().toPoint());
    update();
}

void TBoardOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging) {
        event->ignore();
        return;
    }
    FTo = PointAt(event->position().toPoint());
    update();
}

void TBoardOverlay::keyPressEvent(QKeyEvent* event)
{
    if (!FArmed || event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // This also ends a drag in progress, so releasing the button afterwards does not raise
    // OnRegionChosen.
    SetArmed(false);
    if (OnArmCancelled)
        OnArmCancelled();
}

void TBoardOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FDragging || event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    FTo = PointAt(event->position().toPoint());
    const QPoint a = FFrom;
    const QPoint b = FTo;
    // Disarming comes before the callback, so a handler that arms the layer again keeps it armed.
    SetArmed(false);
    if (OnRegionChosen)
        OnRegionChosen(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}
