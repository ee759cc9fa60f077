/*
 * Turns a label into a link through its palette, font and cursor, keeping the entry colour in
 * NormalColor between enter and leave. A click takes two events: a left press that sets FPressed
 * and a left release inside the label.
 */
#include "app/SoftLabel.h"

#include <QMouseEvent>
#include <QPalette>

TSoftLabel::TSoftLabel(QWidget* parent) : QLabel(parent) {}

QColor TSoftLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TSoftLabel::SetFontColor(const QColor& color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, color);
    setPalette(changed);
}

void TSoftLabel::enterEvent(QEnterEvent* event)
{
    if (isVisible() && isEnabled()) {
        setCursor(Qt::PointingHandCursor);
        // Saved before the blue is set, or leaving would restore blue.
        NormalColor = FontColor();
        SetFontColor(QColor(0, 0, 255));
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
    QLabel::enterEvent(event);
}

void TSoftLabel::leaveEvent(QEvent* event)
{
    if (isVisible() && isEnabled()) {
        unsetCursor();
        SetFontColor(NormalColor);
        // Every style goes, not only the underline.
        QFont plain = font();
        plain.setBold(false);
        plain.setItalic(false);
        plain.setUnderline(false);
        plain.setStrikeOut(false);
        setFont(plain);
    }
    QLabel::leaveEvent(event);
}

void TSoftLabel::mousePressEvent(QMouseEvent* event)
{
    FPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TSoftLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the pressed widget even outside it: on a label 80 wide, x = 95
    // arrives here but isn't a click.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click && OnClick)
        OnClick(this);
}
