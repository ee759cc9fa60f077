#include "net/OnlineIP.h"

#include "net/Addresses.h"

#include <exception>

TOnlineIP::TOnlineIP(QObject* owner) : QObject(owner)
{
    LookupAddresses = [] { return LocalAddresses(); };
    // Precise, so that the time to the next poll is what the interval says.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
    RestartTimer();
}

TOnlineIP::~TOnlineIP()
{
    FEnabled = false;
    FTimer.stop();
}

void TOnlineIP::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    RestartTimer();
}

void TOnlineIP::SetDispatchInterval(unsigned milliseconds)
{
    if (milliseconds == FDispatchInterval)
        return;
    FDispatchInterval = milliseconds;
    RestartTimer();
}

void TOnlineIP::RestartTimer()
{
    FTimer.stop();
    if (FDispatchInterval != 0 && FEnabled)
        FTimer.start(static_cast<int>(FDispatchInterval));
}

void TOnlineIP::Tick()
{
    // An exception must not leave the event loop: it is reported and the next tick comes.
    try {
        Poll();
    } catch (const std::exception& e) {
        if (OnException)
            OnException(this, e.what());
        else
            qWarning("address watcher: %s", e.what());
    }
}

void TOnlineIP::Poll()
{
    const std::vector<std::string> addresses = LookupAddresses ? LookupAddresses() : std::vector<std::string>();
    FIP = addresses.empty() ? std::string() : addresses.back();
    const bool old = FOnline;
    FOnline = !FIP.empty() && !IsLoopbackAddress(FIP);
    if (FOnline != old && OnChanged)
        OnChanged(this);
}
