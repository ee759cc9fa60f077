#pragma once

#include "view/BoardView.h"

#include <QTimer>

#include <cstdint>

// The board's private timers and flags: the tests tick the timers instead of waiting for them.
class TGoPlayProbe {
public:
    explicit TGoPlayProbe(TGoPlay& board)
        : FlashTimer(board.FlashTimer),
          ReviewTimer(board.ReviewTimer),
          FlashPhase(board.FlashPhase),
          NeedFullRepaint(board.NeedFullRepaint),
          Batching(board.Batching)
    {
    }
    QTimer& FlashTimer;
    QTimer& ReviewTimer;
    std::uint8_t& FlashPhase;
    bool& NeedFullRepaint;
    bool& Batching;
};
