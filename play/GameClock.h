#pragma once

#include "net/GameControl.h"

#include <QCoreApplication>

#include <cstdint>
#include <string>

// One side's clock of a timed game: main time, then byo-yomi periods of a fixed length; a move
// made within a period starts that period again, a period that runs out is used up, and the
// side whose last period runs out has lost on time.
class TGameClock {
    // Its texts are source texts of the translation (context "TGameClock").
    Q_DECLARE_TR_FUNCTIONS(TGameClock)

public:
    // Full time of the setting; a setting without time gives a clock that never runs out.
    void Start(const TTimeSetting& setting);
    // Takes ms of thinking time; false once the time has run out (then and ever after).
    bool Spend(std::int64_t ms);
    // The side moved: the current byo-yomi period starts again.
    void Moved();
    // The time left as the link's "clock" tells it: main time plus the whole periods left.
    std::int64_t Total() const;
    // The rival's clock as its "clock" told it (clamped to the setting).
    void SetTotal(std::int64_t total);
    bool RunOut() const { return FRunOut; }
    bool Timed() const { return FSetting.Timed(); }
    // The clock as the window shows it (UTF-8): "9:58", "读秒 3×0:30", "超时".
    std::string Text() const;

private:
    TTimeSetting FSetting;
    std::int64_t FMainMs = 0;
    std::int64_t FPeriodMs = 0;  // what is left of the current period
    int FPeriods = 0;            // periods left, the current one included
    bool FRunOut = false;
};
