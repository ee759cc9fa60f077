#include "net/NetGo.h"
#include "tests/net/NetTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RoundTrips = 10000;
using Clock = std::chrono::steady_clock;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_net";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Runs the event loop until Done holds; a link that stops answering ends the run with an error
// instead of hanging it.
void RunUntil(const bool& done)
{
    static QTimer wake;  // lets a blocked wait see the deadline
    if (!wake.isActive())
        wake.start(100);
    const QDeadlineTimer deadline(5000);
    while (!done) {
        if (deadline.hasExpired())
            throw std::runtime_error("the link stopped answering");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Microseconds of each move sent by a challenger and answered by the ring master.
std::vector<double> LinkRoundTrips()
{
    EnsureApplication();
    TNetGo master;
    TNetGo rival;
    master.SetPort("0");
    rival.RivalIPAddress = "127.0.0.1";
    bool masterLinked = false;
    bool rivalLinked = false;
    master.OnLinkCreate = [&](TNetGo*) { masterLinked = true; };
    rival.OnLinkCreate = [&](TNetGo*) { rivalLinked = true; };
    master.Open(true);
    rival.SetPort(std::to_string(master.Server->ListeningPort()));
    rival.Open(false);
    RunUntil(rivalLinked);
    RunUntil(masterLinked);

    master.OnNetPlay = [&](int x, int y) { master.SendPlay(y, x); };
    bool answered = false;
    rival.OnNetPlay = [&](int, int) { answered = true; };
    std::vector<double> times;
    times.reserve(RoundTrips);
    for (int i = 0; i < RoundTrips; ++i) {
        answered = false;
        const auto start = Clock::now();
        rival.SendPlay(i % 19, (i / 19) % 19);
        RunUntil(answered);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return times;
}

// Microseconds of the same six bytes there and back over a pair of plain blocking sockets.
std::vector<double> PlainRoundTrips()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    ::listen(listener, 1);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("plain connect failed");
    const int server = ::accept(listener, nullptr, nullptr);
    ::close(listener);

    char move[6] = {'/', 'P', 'L', 7, 'd', 'p'};
    char got[6];
    auto exchange = [&](int from, int to) {
        if (::send(from, move, sizeof move, 0) != sizeof move)
            throw std::runtime_error("plain send failed");
        std::size_t n = 0;
        while (n < sizeof got) {
            const ssize_t r = ::recv(to, got + n, sizeof got - n, 0);
            if (r <= 0)
                throw std::runtime_error("plain receive failed");
            n += static_cast<std::size_t>(r);
        }
    };
    std::vector<double> times;
    times.reserve(RoundTrips);
    for (int i = 0; i < RoundTrips; ++i) {
        const auto start = Clock::now();
        exchange(client, server);
        exchange(server, client);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(client);
    ::close(server);
    return times;
}

// 10,000 move round trips between two links over 127.0.0.1 against a plain blocking ping-pong
// of the same bytes measured in the same run; the ratio of the medians must stay within 3.
void BM_MoveRoundTrip(benchmark::State& state)
{
    double linkMedian = 0;
    double plainMedian = 0;
    for (auto _ : state) {
        try {
            plainMedian = Median(PlainRoundTrips());
            linkMedian = Median(LinkRoundTrips());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["link_median_us"] = linkMedian;
    state.counters["plain_median_us"] = plainMedian;
    state.counters["median_ratio"] = linkMedian / plainMedian;
    if (linkMedian > 3 * plainMedian)
        state.SkipWithError("link round trip is more than 3x the plain socket round trip");
}
BENCHMARK(BM_MoveRoundTrip)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
