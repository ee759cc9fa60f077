/*
 * Checks a watcher that polls the machine's addresses on a timer and raises OnChanged when the
 * machine goes online or offline. The fixture replaces the address lookup with a list the test
 * sets, so a test changes the list and then either calls Tick itself or lets the event loop fire
 * the timer. Changes counts the events over a whole test and is not reset between steps.
 */
#include "net/OnlineIP.h"

#include "NetTestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A watcher whose host-name lookup answers with Addresses.
struct WatcherFixture : ::testing::Test {
    TOnlineIP Watcher;
    std::vector<std::string> Addresses;
    int Changes = 0;

    void SetUp() override
    {
        Watcher.LookupAddresses = [this] { return Addresses; };
        Watcher.OnChanged = [this](TOnlineIP* s) {
            EXPECT_EQ(&Watcher, s);
            ++Changes;
        };
    }
};

TEST_F(WatcherFixture, StartsPollingEverySecond)
{
    EXPECT_TRUE(Watcher.Enabled());
    EXPECT_EQ(1000u, Watcher.DispatchInterval());
    EXPECT_TRUE(Watcher.Timer().isActive());
    EXPECT_FALSE(Watcher.Online());
    EXPECT_EQ("", Watcher.IP());
}

TEST_F(WatcherFixture, ChangedOnlyWhenTheOnlineConditionFlips)
{
    struct Step {
        std::vector<std::string> Answer;
        std::string Ip;
        bool Online;
        int Changes;
    } steps[] = {
        {{"127.0.0.1"}, "127.0.0.1", false, 0},
        {{"127.0.1.1"}, "127.0.1.1", false, 0},
        {{"::1"}, "::1", false, 0},
        {{}, "", false, 0},
        {{"10.0.0.7", "192.168.1.20"}, "192.168.1.20", true, 1},
        {{"10.0.0.7"}, "10.0.0.7", true, 1},
        {{"192.168.1.20", "127.0.0.1"}, "127.0.0.1", false, 2},
        {{}, "", false, 2},
        {{"10.1.1.1"}, "10.1.1.1", true, 3},
        {{"10.1.1.1", "2001:db8::42"}, "2001:db8::42", true, 3},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        Addresses = s.Answer;
        Watcher.Tick();
        EXPECT_EQ(s.Ip, Watcher.IP());
        EXPECT_EQ(s.Online, Watcher.Online());
        EXPECT_EQ(s.Changes, Changes);
    }
}

TEST_F(WatcherFixture, TheTimerPolls)
{
    Addresses = {"10.0.0.7"};
    Watcher.SetDispatchInterval(5);
    ASSERT_TRUE(WaitUntil([&] { return Changes == 1; }));
    EXPECT_EQ("10.0.0.7", Watcher.IP());
}

TEST_F(WatcherFixture, SettersRestartTheTimerOnlyForANewValue)
{
    Watcher.SetDispatchInterval(100000);
    QElapsedTimer clock;
    clock.start();
    // Spins for 20 ms so that the countdown moves on: 100000 - 20 is below the 99990 checked
    // further down, while a restarted timer would be back near 100000.
    while (clock.elapsed() < 20) {}
    Watcher.SetEnabled(true);
    Watcher.SetDispatchInterval(100000);
    EXPECT_TRUE(Watcher.Timer().isActive());
    EXPECT_LE(Watcher.Timer().remainingTime(), 99990) << "equal values must not restart the timer";

    // An interval of 0 stops the timer without a call to SetEnabled, and the next interval above 0
    // starts it again.
    Watcher.SetDispatchInterval(0);
    EXPECT_FALSE(Watcher.Timer().isActive());
    Watcher.SetDispatchInterval(50);
    EXPECT_TRUE(Watcher.Timer().isActive());
    Watcher.SetEnabled(false);
    EXPECT_FALSE(Watcher.Timer().isActive());
    Watcher.SetDispatchInterval(60);
    EXPECT_FALSE(Watcher.Timer().isActive()) << "a new interval does not switch polling on";
    Watcher.SetEnabled(true);
    EXPECT_TRUE(Watcher.Timer().isActive());
}

TEST_F(WatcherFixture, AnExceptionInATickIsReportedAndPollingGoesOn)
{
    std::vector<std::string> reports;
    Watcher.OnException = [&](TOnlineIP*, const std::string& m) { reports.push_back(m); };
    Watcher.OnChanged = [&](TOnlineIP*) {
        // Counted before the throw, so that Changes shows the handler ran even though it failed.
        ++Changes;
        throw std::runtime_error("handler failed");
    };
    Addresses = {"10.0.0.7"};
    Watcher.SetDispatchInterval(5);
    ASSERT_TRUE(WaitUntil([&] { return !reports.empty(); }));
    EXPECT_EQ("handler failed", reports.front());
    EXPECT_TRUE(Watcher.Timer().isActive());
    // An empty answer means offline, so the next tick flips the condition and calls the throwing
    // handler a second time.
    Addresses = {};
    ASSERT_TRUE(WaitUntil([&] { return Changes == 2; })) << "the next ticks still run";
}

}  // namespace
