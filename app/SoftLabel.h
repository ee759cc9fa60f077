#pragma once

#include <QColor>
#include <QLabel>

#include <functional>

// A label that behaves like a link: while the mouse rests on it (and it is visible and enabled)
// it is blue and underlined with the hand cursor; leaving restores the colour it had, plain style
// and the default cursor. The hand cursor is the sign that the link is armed.
class TSoftLabel : public QLabel {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TSoftLabel* sender)>;

    // The font colour saved when the mouse entered.
    QColor NormalColor;
    // Raised when the left button is pressed and released over the label.
    TNotifyEvent OnClick;

    explicit TSoftLabel(QWidget* parent = nullptr);

    // The colour of the caption's text.
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FPressed = false;
};
