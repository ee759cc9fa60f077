/*
 * Draws a small searching animation and provides a plain text label that reports double clicks.
 * The animation is driven by a timer: each tick moves the frame on and asks for a repaint, and
 * paintEvent derives the whole picture from the frame number. SetActive starts and stops the timer
 * and picks the frame to show.
 */
#include "app/NetPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

TAnimate::TAnimate(QWidget* parent) : QWidget(parent)
{
    resize(48, 45);
    FFrame = StopFrame;
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // Wraps round, so frame 15 is followed by 0.
        FFrame = (FFrame + 1) % FrameCount;
        update();
    });
}

void TAnimate::SetActive(bool active)
{
    if (active) {
        // Activating it again while it runs also restarts the round from frame 0.
        FFrame = 0;
        FTimer.start(FrameInterval);
    } else {
        FTimer.stop();
        FFrame = StopFrame;
    }
    update();
}

void TAnimate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The computer: a monitor on a foot.
    const QRectF screen(12, 8, 24, 18);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(QColor(224, 224, 224));
    p.drawRoundedRect(screen.adjusted(-2, -2, 2, 2), 2, 2);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(screen);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(20, 28, 8, 3));
    p.drawRect(QRectF(14, 31, 20, 3));

    // The glass goes round the monitor, one step a frame.
    const double angle = 2 * std::numbers::pi * FFrame / FrameCount;
    // The path is an ellipse, and as y grows downwards the glass moves clockwise: frame 0 is at
    // (38, 20) on the right, frame 4 at (24, 32) below, frame 8 at (10, 20) on the left.
    const QPointF centre(24 + 14 * std::cos(angle), 20 + 12 * std::sin(angle));
    const double r = 6;
    p.setPen(QPen(QColor(96, 64, 0), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle starts on the rim, as 0.7 of the radius both ways is about one radius along the
    // diagonal. It is drawn first so that the lens lies over its end.
    p.drawLine(centre + QPointF(r * 0.7, r * 0.7), centre + QPointF(r * 1.7, r * 1.7));
    p.setPen(QPen(QColor(32, 32, 32), 1.5));
    p.setBrush(QColor(160, 220, 255, 160));
    p.drawEllipse(centre, r, r);
}

TNetLabel::TNetLabel(QWidget* parent) : QLabel(parent)
{
    // Addresses and states are shown as they stand, never read as markup.
    setTextFormat(Qt::PlainText);
}

void TNetLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
    // The base class gets the event in any case, after the handler has run.
    QLabel::mouseDoubleClickEvent(event);
}
