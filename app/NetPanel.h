#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

// The animation of the network panel: a magnifying glass that circles a computer, the picture of
// looking for someone on the network. While inactive it shows its stop frame.
class TAnimate : public QWidget {
public:
    // The number of frames of one round and the time each frame is shown.
    static constexpr int FrameCount = 16;
    static constexpr int FrameInterval = 80;

    // The frame shown while the animation is inactive; 8 unless set.
    int StopFrame = 8;

    // An inactive 48 x 45 animation at its stop frame.
    explicit TAnimate(QWidget* parent = nullptr);

    // Starts the animation from its first frame, or stops it at StopFrame.
    bool Active() const { return FTimer.isActive(); }
    void SetActive(bool active);
    // The frame now shown, 0 .. FrameCount - 1.
    int Frame() const { return FFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer FTimer;
    int FFrame = 8;
};

// A label of plain text that reports a double click of the left button.
class TNetLabel : public QLabel {
public:
    std::function<void(TNetLabel* sender)> OnDblClick;

    explicit TNetLabel(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
