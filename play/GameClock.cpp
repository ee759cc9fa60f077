/*
 * Keeps one side's time in milliseconds, draining main time before the byo-yomi periods. Start
 * fills the clock, Spend takes time off and Moved refills the current period, so a move's time has
 * to be spent before Moved is called. Total and SetTotal carry the clock as a single number, which
 * leaves out how much of the current period is used.
 */
#include "play/GameClock.h"

#include <algorithm>

namespace {

std::string MinutesSeconds(std::int64_t ms)
{
    // Shown rounded up, so that "0:00" means the time is gone.
    const std::int64_t seconds = (ms + 999) / 1000;
    const std::int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

void TGameClock::Start(const TTimeSetting& setting)
{
    FSetting = setting;
    FMainMs = std::int64_t{setting.MainSeconds} * 1000;
    FPeriods = setting.Periods;
    FPeriodMs = std::int64_t{setting.ByoYomiSeconds} * 1000;
    FRunOut = false;
}

bool TGameClock::Spend(std::int64_t ms)
{
    if (!Timed() || FRunOut)
        return !FRunOut;
    const std::int64_t fromMain = std::min(ms, FMainMs);
    FMainMs -= fromMain;
    ms -= fromMain;
    // One long think can cross several periods: from 10 s main and 3×30 s, spending 45 s leaves 2
    // periods, the current one with 25 s.
    while (ms > 0 && FPeriods > 0) {
        const std::int64_t used = std::min(ms, FPeriodMs);
        FPeriodMs -= used;
        ms -= used;
        if (FPeriodMs == 0) {
            --FPeriods;
            FPeriodMs = std::int64_t{FSetting.ByoYomiSeconds} * 1000;
        }
    }
    FRunOut = FMainMs == 0 && FPeriods == 0;
    return !FRunOut;
}

void TGameClock::Moved()
{
    // Only the current period is refilled; periods already used up stay lost.
    if (FMainMs == 0 && FPeriods > 0)
        FPeriodMs = std::int64_t{FSetting.ByoYomiSeconds} * 1000;
}

std::int64_t TGameClock::Total() const
{
    return FMainMs + std::int64_t{FPeriods} * FSetting.ByoYomiSeconds * 1000;
}

void TGameClock::SetTotal(std::int64_t total)
{
    if (!Timed())
        return;
    const std::int64_t byo = std::int64_t{FSetting.ByoYomiSeconds} * 1000;
    const std::int64_t periods = std::int64_t{FSetting.Periods} * byo;
    total = std::clamp<std::int64_t>(total, 0, std::int64_t{FSetting.MainSeconds} * 1000 + periods);
    // With 3×30 s, a total of 95 s gives 5 s main and 3 periods, and 45 s gives 2 periods. The
    // test for a zero byo keeps the division below from dividing by zero.
    if (total > periods || byo == 0) {
        FMainMs = total - periods;
        FPeriods = FSetting.Periods;
    } else {
        FMainMs = 0;
        // After a move in byo-yomi the total is whole periods; a part of one is the current one.
        FPeriods = static_cast<int>((total + byo - 1) / byo);
    }
    FPeriodMs = byo;
    FRunOut = total == 0;
}

std::string TGameClock::Text() const
{
    if (FRunOut)
        return tr("超时").toStdString();
    if (FMainMs > 0 || FPeriods == 0)
        return MinutesSeconds(FMainMs)
               + (FSetting.Periods > 0 ? " +" + std::to_string(FPeriods) + "×" + std::to_string(FSetting.ByoYomiSeconds)
                                       : std::string());
    return tr("读秒 %1×%2").arg(FPeriods).arg(QString::fromStdString(MinutesSeconds(FPeriodMs))).toStdString();
}
