#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

// Watches on a timer whether this machine has an address other than the loopback address, and
// tells its owner when that flips.
class TOnlineIP : public QObject {
public:
    // Polling starts at once, every 1000 ms.
    explicit TOnlineIP(QObject* owner = nullptr);
    ~TOnlineIP() override;

    TOnlineIP(const TOnlineIP&) = delete;
    TOnlineIP& operator=(const TOnlineIP&) = delete;

    bool Enabled() const { return FEnabled; }
    // A different value is stored and the timer restarted; an equal value changes nothing.
    void SetEnabled(bool enabled);
    unsigned DispatchInterval() const { return FDispatchInterval; }
    // A different value is stored and the timer restarted; 0 stops polling.
    void SetDispatchInterval(unsigned milliseconds);

    // The last poll found an address other than a loopback one.
    bool Online() const { return FOnline; }
    // The address found by the last poll (the last one LookupAddresses gave); may be empty.
    const std::string& IP() const { return FIP; }

    // Online changed.
    std::function<void(TOnlineIP* sender)> OnChanged;
    // Something failed during a poll (a handler threw); polling goes on. The owner shows it as
    // its error report; when unassigned it is written to the log.
    std::function<void(TOnlineIP* sender, const std::string& message)> OnException;

    // This machine's addresses, IPv4 first (LocalAddresses: read from the interfaces, no name
    // lookup); a test may replace it.
    std::function<std::vector<std::string>()> LookupAddresses;

    // One poll, as the timer runs it.
    void Tick();
    // The polling timer, for looking at (running, time to the next tick).
    const QTimer& Timer() const { return FTimer; }

private:
    void RestartTimer();
    void Poll();

    bool FEnabled = true;
    unsigned FDispatchInterval = 1000;
    bool FOnline = false;
    std::string FIP;
    QTimer FTimer;
};
