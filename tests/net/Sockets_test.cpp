/*
 * Runs the TCP client and server components against each other, and against plain sockets, over
 * the loopback interface. ServerFixture listens on a port the system chose and collects the
 * accepted descriptors, which tests then use to send, disconnect or inspect a connection from the
 * server's side. Connections, data and peer closes are noticed only while the event loop runs, so
 * tests wait with WaitUntil, and they leave the loop idle on purpose where something has to pile
 * up unseen. Errors are compared as numeric codes gathered in a TErrorLog.
 */
#include "NetTestSupport.h"
#include "net/Addresses.h"
#include "net/TcpClient.h"
#include "net/TcpServer.h"
#include "record/Errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <vector>

namespace {

// Keeps the errors of a socket in the order they were raised; Codes and Texts grow together, so
// equal indexes belong to one error.
struct TErrorLog {
    std::vector<int> Codes;
    std::vector<std::string> Texts;
    void Attach(TCustomWSocket& s)
    {
        // Replaces an OnError set before. The handler holds the address of this log, so the log
        // must not be moved while the socket can still report.
        s.OnError = [this](TCustomWSocket*, int code, const std::string& text) {
            Codes.push_back(code);
            Texts.push_back(text);
        };
    }
};

// A server listening on a port of this machine that the system chose.
struct ServerFixture : ::testing::Test {
    TTCPServer Server;
    TErrorLog ServerErrors;
    int Port = 0;
    // The server's descriptors in order of acceptance. Entries stay after their connection has
    // closed, so the list only grows and its size can be used to wait for a new one.
    std::vector<int> Accepted;

    void SetUp() override
    {
        // Attached before Listen, which reports its failure through OnError during the call.
        ServerErrors.Attach(Server);
        Server.OnAccept = [this](TCustomWSocket*, int socket) { Accepted.push_back(socket); };
        Server.Port = "0";
        Server.Listen();
        ASSERT_EQ(wsListening, Server.State);
        Port = Server.ListeningPort();
        ASSERT_GT(Port, 0);
    }

    // A client component connected to the server, with its accepted socket.
    void ConnectClient(TTCPClient& client)
    {
        client.Host = "127.0.0.1";
        client.Port = std::to_string(Port);
        // Earlier clients have entries too, so the wait is for growth and not for a fixed size.
        // Once it ends, Accepted.back() belongs to this client.
        const std::size_t before = Accepted.size();
        client.Connect();
        ASSERT_TRUE(WaitUntil([&] { return client.State == wsConnected && Accepted.size() > before; }));
    }
};

// A refusal does not return the client to idle: it keeps its state and its descriptor until Close.
// A second Close on the idle client changes nothing.
TEST(Sockets, RefusedConnectIsReportedAndStaysConnectingUntilClosed)
{
    TTCPClient client;
    TErrorLog errors;
    errors.Attach(client);
    bool connected = false;
    client.OnConnect = [&](TCustomWSocket*, int) { connected = true; };
    client.Host = "127.0.0.1";
    client.Port = std::to_string(FreePort());
    client.Connect();
    ASSERT_TRUE(WaitUntil([&] { return !errors.Codes.empty(); }));
    EXPECT_EQ(std::vector<int>{10061}, errors.Codes);
    EXPECT_EQ("连接被拒绝：对方的这个端口上没有擂主在等待挑战", errors.Texts.front());
    EXPECT_EQ(10061, client.LastError);
    EXPECT_EQ(wsConnecting, client.State);
    EXPECT_GE(client.Handle, 0);
    // Gives a second report, or a late OnConnect, the time to show up.
    RunEventsFor(30);
    EXPECT_FALSE(connected);
    EXPECT_EQ(1u, errors.Codes.size()) << "a failed connect is told once";

    client.Close();
    EXPECT_EQ(wsIdle, client.State);
    EXPECT_EQ(-1, client.Handle);
    client.Close();
    EXPECT_EQ(wsIdle, client.State);
}

TEST(Sockets, BadPortThrowsTheConversionError)
{
    TTCPClient client;
    client.Host = "127.0.0.1";
    // Empty, not a number, above the highest port 65535, and a number with something after it. All
    // are rejected before a descriptor is opened, so the client stays idle and needs no Close.
    for (const char* port : {"", "eight", "70000", "80x"}) {
        SCOPED_TRACE(port);
        client.Port = port;
        EXPECT_THROW(client.Connect(), EConvertError);
        EXPECT_EQ(wsIdle, client.State);
        EXPECT_EQ(-1, client.Handle);
    }
    TTCPServer server;
    server.Port = "x";
    try {
        server.Listen();
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ("'x' is not a valid integer value", e.what());
    }
}

TEST_F(ServerFixture, ListenOnAPortInUseReportsAndStaysIdle)
{
    TTCPServer second;
    TErrorLog errors;
    errors.Attach(second);
    second.Port = std::to_string(Port);
    second.Listen();
    // No event loop runs between Listen and this check: the failure is told within the call, and
    // the descriptor is already released.
    EXPECT_EQ(std::vector<int>{10048}, errors.Codes);
    EXPECT_EQ("端口已被另一个程序占用", errors.Texts.at(0));
    EXPECT_EQ(wsIdle, second.State);
    EXPECT_EQ(-1, second.Handle);
}

TEST_F(ServerFixture, RepeatedConnectAndListenChangeNothing)
{
    const int listening = Server.Handle;
    Server.Listen();
    EXPECT_EQ(listening, Server.Handle);
    EXPECT_EQ(wsListening, Server.State);

    TTCPClient client;
    client.Host = "127.0.0.1";
    client.Port = std::to_string(Port);
    client.Connect();
    // Taken before the event loop runs. With a numeric host the descriptor exists as soon as
    // Connect returns, and it must still be the same one after the repeated calls and once
    // connected.
    const int handle = client.Handle;
    client.Connect();
    EXPECT_EQ(handle, client.Handle);
    EXPECT_EQ(wsConnecting, client.State);
    ASSERT_TRUE(WaitUntil([&] { return client.State == wsConnected; }));
    client.Connect();
    EXPECT_EQ(handle, client.Handle);
    EXPECT_EQ(wsConnected, client.State);
    EXPECT_TRUE(ServerErrors.Codes.empty());
}

TEST_F(ServerFixture, LargeWriteArrivesInReadsOfAtMost1024Bytes)
{
    TTCPClient client;
    ConnectClient(client);
    std::string received;
    std::vector<std::size_t> reads;
    client.OnData = [&](TCustomWSocket*, int) {
        const std::string block = client.Receive();
        reads.push_back(block.size());
        received += block;
    };
    // The pattern i * 7, cut to a byte, runs through all 256 values, zero included, so handling
    // the data as null-terminated text would lose some of it.
    std::string data(3000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    Server.Send(Accepted.at(0), data);
    ASSERT_TRUE(WaitUntil([&] { return received.size() == data.size(); }));
    EXPECT_EQ(data, received);
    // 3000 bytes need at least 1024 + 1024 + 952. More reads are allowed, since TCP may hand the
    // data over in smaller pieces.
    EXPECT_GE(reads.size(), 3u);
    for (std::size_t n : reads)
        EXPECT_LE(n, 1024u);
}

TEST_F(ServerFixture, AHandlerThatDoesNotReadGetsNoFurtherDataNotice)
{
    TTCPClient client;
    ConnectClient(client);
    int notices = 0;
    bool read = false;
    std::string got;
    client.OnData = [&](TCustomWSocket*, int) {
        ++notices;
        if (read)
            got += client.Receive();
    };
    Server.Send(Accepted.at(0), "first");
    ASSERT_TRUE(WaitUntil([&] { return notices == 1; }));
    Server.Send(Accepted.at(0), "second");
    RunEventsFor(50);
    EXPECT_EQ(1, notices) << "the data notice must be held until a read";

    // A read re-arms the notice: data still waiting or arriving later is told again.
    read = true;
    // Reads outside the handler, which is allowed at any time while connected. Both sends come
    // back as one block because the stream keeps no borders between them.
    got = client.Receive();
    EXPECT_EQ("firstsecond", got);
    Server.Send(Accepted.at(0), "third");
    ASSERT_TRUE(WaitUntil([&] { return got == "firstsecondthird"; })) << got;
    // Two in all: the one for "first" and the one for "third". "second" never got its own, as it
    // was read while the notice was held.
    EXPECT_EQ(2, notices);
}

TEST_F(ServerFixture, PeerCloseFollowsItsDataAndIsToldApartFromIt)
{
    TTCPClient client;
    ConnectClient(client);
    std::vector<std::string> events;
    std::string afterClose = "unset";
    client.OnData = [&](TCustomWSocket*, int) { events.push_back("data " + client.Receive()); };
    client.OnClose = [&](TCustomWSocket*, int socket) {
        events.push_back("close");
        // During OnClose the client still has its descriptor, and a read gives an empty text. The
        // handle becomes -1 only after the handler returns.
        EXPECT_EQ(client.Handle, socket);
        afterClose = client.Receive();
    };
    Server.Send(Accepted.at(0), "bye");
    // Follows the Send with no event loop between, so the data and the end of the stream may both
    // be waiting when the client first looks. The data must still be told first.
    Server.Disconnect(Accepted.at(0));
    EXPECT_EQ(0, Server.Clients.Count());
    ASSERT_TRUE(WaitUntil([&] { return client.State == wsIdle; }));
    EXPECT_EQ((std::vector<std::string>{"data bye", "close"}), events);
    EXPECT_EQ("", afterClose);
    EXPECT_EQ(-1, client.Handle);
}

TEST_F(ServerFixture, ClientCloseReachesTheServerWhichDropsTheConnection)
{
    std::vector<int> closed;
    Server.OnClose = [&](TCustomWSocket*, int socket) { closed.push_back(socket); };
    TTCPClient client;
    ConnectClient(client);
    ASSERT_EQ(1, Server.Clients.Count());
    client.Close();
    EXPECT_EQ(wsIdle, client.State);
    ASSERT_TRUE(WaitUntil([&] { return Server.Clients.Count() == 0; }));
    // The event names the descriptor that OnAccept gave, so a handler can tell which connection
    // ended.
    EXPECT_EQ(std::vector<int>{Accepted.at(0)}, closed);
    EXPECT_TRUE(ServerErrors.Codes.empty());
}

TEST_F(ServerFixture, ServerCloseEndsEveryConnectionAndTheListeningSocket)
{
    TTCPClient clients[3];
    int closes = 0;
    for (TTCPClient& c : clients) {
        ConnectClient(c);
        c.OnClose = [&](TCustomWSocket*, int) { ++closes; };
    }
    ASSERT_EQ(3, Server.Clients.Count());
    // ConnectClient waits for its own acceptance, so client i is entry i in both lists.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Accepted.at(static_cast<std::size_t>(i)), Server.Clients.Items(i)) << "order of acceptance";

    Server.Close();
    EXPECT_EQ(wsIdle, Server.State);
    EXPECT_EQ(-1, Server.Handle);
    EXPECT_EQ(0, Server.Clients.Count());
    // The server is done at once, but the clients learn of the end only through the event loop.
    ASSERT_TRUE(WaitUntil([&] { return closes == 3; }));
    for (TTCPClient& c : clients)
        EXPECT_EQ(wsIdle, c.State);
    EXPECT_EQ(-1, ConnectPlain(Port)) << "nothing listens any more";
    Server.Close();
    EXPECT_EQ(wsIdle, Server.State);
}

TEST_F(ServerFixture, SendOfNothingAndToAStrangeSocket)
{
    TTCPClient client;
    ConnectClient(client);
    int notices = 0;
    client.OnData = [&](TCustomWSocket*, int) {
        ++notices;
        client.Receive();
    };
    Server.Send(Accepted.at(0), "");
    client.Send("");
    RunEventsFor(30);
    EXPECT_EQ(0, notices);
    EXPECT_TRUE(ServerErrors.Codes.empty());

    // A descriptor that is not one of the server's connections is never written to.
    int pipeFds[2];
    // The write end of a pipe would accept the byte, so a missing ownership check would show as
    // data in the pipe and not as a failed write.
    ASSERT_EQ(0, ::pipe(pipeFds));
    Server.Send(pipeFds[1], "x");
    EXPECT_EQ(std::vector<int>{10038}, ServerErrors.Codes);
    // Without O_NONBLOCK the read below would wait for ever on the empty pipe that the test hopes
    // for.
    ASSERT_EQ(0, ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK));
    char c;
    EXPECT_EQ(-1, ::read(pipeFds[0], &c, 1));
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST_F(ServerFixture, DataTheKernelCannotTakeAtOnceIsQueuedNotDropped)
{
    TTCPClient client;
    ConnectClient(client);
    std::string data(8 * 1024 * 1024, '\0');
    // Byte i + 1024 differs from byte i by 128, since 1024 * 131 / 8 is 128 modulo 256. Two
    // neighbouring 1024-byte blocks in the wrong order would therefore be noticed.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 131) >> 3);
    Server.Send(Accepted.at(0), data);
    // Must wait behind the queued rest of the large text; written straight to the kernel, it could
    // land in the middle of it.
    Server.Send(Accepted.at(0), "tail");
    std::string received;
    // Nothing is missed by setting the handler this late, because no event loop has run since the
    // sends.
    client.OnData = [&](TCustomWSocket*, int) { received += client.Receive(); };
    ASSERT_TRUE(WaitUntil([&] { return received.size() >= data.size() + 4; }, 10000));
    // EXPECT_TRUE instead of EXPECT_EQ, which would print megabytes when it fails.
    EXPECT_TRUE(received == data + "tail");
    EXPECT_TRUE(ServerErrors.Codes.empty());
}

TEST_F(ServerFixture, APeerThatNeverReadsIsClosedAtEightMegabytesAndADrainedQueueIsFreed)
{
    // The server's side of the connection never reads: the client's queue fills.
    TTCPClient client;
    TErrorLog errors;
    errors.Attach(client);
    int closes = 0;
    client.OnClose = [&](TCustomWSocket*, int) { ++closes; };
    ConnectClient(client);
    const std::string chunk(1024 * 1024, 'c');
    int sent = 0;
    // The limit of 64 ends the loop if the bound is not kept. The client should close itself
    // earlier, inside a Send, as the event loop does not run here.
    while (client.State == wsConnected && sent < 64) {
        client.Send(chunk);
        ++sent;
    }
    EXPECT_EQ(wsIdle, client.State);
    // Eight chunks of 1 MB are the least that can reach the bound; what the kernel's buffers take
    // comes on top, so the exact number varies.
    EXPECT_GE(sent, 8);
    EXPECT_EQ(std::vector<int>{10055}, errors.Codes);
    // Here the client ends the connection itself, and still raises OnClose once, together with the
    // single error.
    EXPECT_EQ(1, closes);
    EXPECT_EQ(-1, client.Handle);

    // A queue the peer drains gives its memory back.
    TTCPClient reader;
    ConnectClient(reader);
    const int socket = Accepted.back();
    // 6 MB is more than the kernel takes at once, yet below the bound, so a part stays queued and
    // the connection lives.
    Server.Send(socket, std::string(6 * 1024 * 1024, 's'));
    EXPECT_GT(Server.QueueMemory(socket), 0u);
    std::size_t received = 0;
    reader.OnData = [&](TCustomWSocket*, int) { received += reader.Receive().size(); };
    ASSERT_TRUE(WaitUntil([&] { return received == 6u * 1024 * 1024; }, 10000));
    EXPECT_LE(Server.QueueMemory(socket), std::string().capacity());  // no more than an empty text holds
    EXPECT_TRUE(ServerErrors.Codes.empty());
}

TEST_F(ServerFixture, ABurstOfChallengersIsTakenWithoutStalling)
{
    // 64 connects at once while the server accepts none: a backlog of 5 would drop the handshakes
    // after the sixth, which the kernel retries only a second later.
    std::vector<int> peers;
    for (int k = 0; k < 64; ++k) {
        // Non-blocking, so that connect returns at once and all 64 handshakes are under way
        // together.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(Port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        peers.push_back(fd);
    }
    int connected = 0;
    // One deadline for all 64 sockets, not 500 ms for each. It is shorter than the one second
    // after which a dropped handshake is retried, so a retry cannot hide the loss.
    QDeadlineTimer deadline(500);
    for (int fd : peers) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A failed connect makes the socket ready as well, so readiness alone proves nothing and
        // SO_ERROR has to be 0.
        if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) == 1
            && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            ++connected;
    }
    EXPECT_EQ(64, connected);
    for (int fd : peers)
        ::close(fd);
}

TEST_F(ServerFixture, HundredsOfConnectionsLeaveNoDescriptorBehind)
{
    // Taken with the server already listening. The descriptor that the count itself opens is
    // included both here and at the end, so it cancels out.
    const int before = OpenDescriptorCount();
    int serverCloses = 0;
    Server.OnClose = [&](TCustomWSocket*, int) { ++serverCloses; };
    // Half are dropped by the peer, half by the server; in waves that fit the backlog of 5.
    for (int wave = 0; wave < 80; ++wave) {
        int peers[4];
        const std::size_t accepted = Accepted.size();
        for (int& p : peers)
            ASSERT_GE(p = ConnectPlain(Port), 0);
        ASSERT_TRUE(WaitUntil([&] { return Accepted.size() == accepted + 4; }));
        ::close(peers[0]);
        ::close(peers[1]);
        // ConnectPlain returns only when connected, so the peers are accepted in their order, and
        // these two are peers[2] and peers[3].
        Server.Disconnect(Accepted[accepted + 2]);
        Server.Disconnect(Accepted[accepted + 3]);
        ::close(peers[2]);
        ::close(peers[3]);
        ASSERT_TRUE(WaitUntil([&] { return Server.Clients.Count() == 0; }));
    }
    // 80 waves with 2 connections closed by the peer make 160. Those ended by Disconnect raise no
    // OnClose.
    EXPECT_EQ(160, serverCloses);
    for (int i = 0; i < 40; ++i) {
        TTCPClient client;
        ConnectClient(client);
        // Only the odd clients close themselves; for the even ones the destructor has to release
        // the descriptor.
        if (i % 2)
            client.Close();
    }
    ASSERT_TRUE(WaitUntil([&] { return Server.Clients.Count() == 0; }));
    EXPECT_EQ(before, OpenDescriptorCount());
    EXPECT_TRUE(ServerErrors.Codes.empty());
}

TEST_F(ServerFixture, AHandlerMayConnectAgainInsideTheCloseEvent)
{
    TTCPClient client;
    ConnectClient(client);
    int closes = 0;
    client.OnClose = [&](TCustomWSocket*, int) {
        // Only the first event reconnects, so a wrongly repeated close is counted instead of
        // starting an endless chain.
        if (++closes == 1) {
            client.Close();
            client.Connect();
        }
    };
    Server.Disconnect(Accepted.at(0));
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    // The component's own clean-up after the handler must not touch the connection that the
    // handler has just started.
    EXPECT_NE(wsIdle, client.State) << "the new connection outlives the event";
    // Disconnect took the old connection off the list at once, so a count of 1 can only mean the
    // new one.
    ASSERT_TRUE(WaitUntil([&] { return client.State == wsConnected && Server.Clients.Count() == 1; }));
    EXPECT_EQ(1, closes);
}

TEST_F(ServerFixture, AnErrorHandlerMayCloseAgainWhileTheCloseReportsUnsentBytes)
{
    // Nobody reads on the server's side, so most of a large send waits in the queue.
    TTCPClient client;
    ConnectClient(client);
    TErrorLog errors;
    client.OnError = [&](TCustomWSocket*, int code, const std::string&) {
        errors.Codes.push_back(code);
        // Ends the recursion after four reports if the inner Close reports again; with correct
        // behaviour only the first is reached.
        if (errors.Codes.size() < 4)
            client.Close();
    };
    client.Send(std::string(7 * 1024 * 1024, 'q'));  // under the bound of 8 MB
    EXPECT_TRUE(errors.Codes.empty());
    client.Close();
    // Closing with unsent bytes is told as 10055, once: the Close called from inside the handler
    // finds nothing more to report.
    EXPECT_EQ(std::vector<int>{10055}, errors.Codes);
    EXPECT_EQ(wsIdle, client.State);
    EXPECT_EQ(-1, client.Handle);
}

TEST_F(ServerFixture, SendingToAPeerThatHasGoneIsReportedNotFatal)
{
    const int peer = ConnectPlain(Port);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(WaitUntil([&] { return Server.Clients.Count() == 1; }));
    ::close(peer);
    // Without running the event loop the server has not yet seen the close; the first send
    // draws the peer's reset, the next ones would raise SIGPIPE if it were not held back.
    for (int i = 0; i < 20 && ServerErrors.Codes.empty(); ++i) {
        // The connection is still in the server's list, since its close has not been seen, so the
        // data really goes to the socket. The pause after it leaves time for the peer's reset to
        // arrive.
        Server.Send(Accepted.at(0), "x");
        ::usleep(2000);
    }
    ASSERT_FALSE(ServerErrors.Codes.empty());
    // Which of the two comes first depends on whether the send meets the reset itself or a
    // connection already shut.
    EXPECT_TRUE(ServerErrors.Codes.front() == 10058 || ServerErrors.Codes.front() == 10054)
        << ServerErrors.Codes.front();
}

TEST(Sockets, LocalIPIsAnInterfaceAddressNotLoopback)
{
    // The machine's addresses as the system writes them: those of every interface that is up, and
    // the IPv4 ones of the interfaces other than loopback, which come first.
    std::vector<std::string> all;
    std::vector<std::string> ipv4;
    ifaddrs* list = nullptr;
    ASSERT_EQ(0, ::getifaddrs(&list));
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // An interface may have no address at all, and ifa_addr is then null; it has to be tested
        // before the family is read.
        if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_UP) == 0)
            continue;
        const int family = i->ifa_addr->sa_family;
        char host[NI_MAXHOST];
        // The IPv6 length is also picked for other families, but the test of the family below
        // comes first and keeps them from getnameinfo.
        const socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if ((family != AF_INET && family != AF_INET6)
            || ::getnameinfo(i->ifa_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        all.push_back(host);
        if (family == AF_INET && (i->ifa_flags & IFF_LOOPBACK) == 0 && !IsLoopbackAddress(host))
            ipv4.push_back(host);
    }
    ::freeifaddrs(list);

    TTCPClient client;
    const std::string ip = client.LocalIP();
    // An IPv4 address outside loopback has to be chosen if there is one. Otherwise another address
    // that is not loopback will do, and an empty text is right only when LocalAddresses finds
    // nothing either.
    if (!ipv4.empty()) {
        EXPECT_NE(std::find(ipv4.begin(), ipv4.end(), ip), ipv4.end()) << "'" << ip << "' is not an IPv4 address here";
    } else if (!ip.empty()) {
        EXPECT_NE(std::find(all.begin(), all.end(), ip), all.end()) << ip;
        EXPECT_FALSE(IsLoopbackAddress(ip)) << ip;
    } else {
        EXPECT_TRUE(LocalAddresses().empty()) << "no address here, and none reported";
    }
}

// A listening server and a client that connects to it by the given host.
void ExpectConnectsBy(const std::string& host)
{
    // Stands apart from ServerFixture, so that each host gets a server of its own. It returns void
    // because the ASSERT macros leave the function with a plain return.
    TTCPServer server;
    server.Port = "0";
    std::vector<int> accepted;
    server.OnAccept = [&](TCustomWSocket*, int socket) { accepted.push_back(socket); };
    server.Listen();
    ASSERT_EQ(wsListening, server.State);
    TTCPClient client;
    TErrorLog errors;
    errors.Attach(client);
    int connecting = 0;
    bool connected = false;
    client.OnConnecting = [&](TCustomWSocket*) { ++connecting; };
    client.OnConnect = [&](TCustomWSocket*, int) { connected = true; };
    client.Host = host;
    client.Port = std::to_string(server.ListeningPort());
    client.Connect();
    EXPECT_EQ(wsConnecting, client.State);
    ASSERT_TRUE(WaitUntil([&] { return connected && !accepted.empty(); })) << host;
    // One OnConnecting for the whole attempt, also when the host is a name that has to be looked
    // up first.
    EXPECT_EQ(1, connecting);
    EXPECT_TRUE(errors.Codes.empty());
}

TEST(Sockets, TheServerTakesIPv4AndIPv6AndTheClientLooksNamesUpWithoutWaiting)
{
    ExpectConnectsBy("127.0.0.1");
    ExpectConnectsBy("localhost");
    const int probe = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 loop{};
    loop.sin6_family = AF_INET6;
    loop.sin6_addr = in6addr_loopback;
    // Binding to ::1 succeeds only where IPv6 loopback is set up. Machines without it skip the
    // last connect instead of failing.
    const bool ipv6 = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&loop), sizeof loop) == 0;
    if (probe >= 0)
        ::close(probe);
    if (ipv6)
        ExpectConnectsBy("::1");
}

TEST(Sockets, AHostNameThatDoesNotResolveIsReportedLater)
{
    TTCPClient client;
    TErrorLog errors;
    errors.Attach(client);
    // The top-level domain "invalid" is reserved and does not resolve, so port 800 is never tried.
    client.Host = "no-such-host.invalid";
    client.Port = "800";
    client.Connect();
    EXPECT_EQ(wsConnecting, client.State) << "the lookup runs on a worker";
    EXPECT_TRUE(errors.Codes.empty());
    ASSERT_TRUE(WaitUntil([&] { return !errors.Codes.empty(); }, 20000));
    // Without a reachable name server the resolver may say "try again", 11002, instead of "no such
    // name", 11001.
    EXPECT_TRUE(errors.Codes.front() == 11001 || errors.Codes.front() == 11002) << errors.Codes.front();
    // Unlike after a refused connect, the client is idle again without a Close.
    EXPECT_EQ(wsIdle, client.State);
}

TEST(Sockets, ClosingDuringALookupDropsItsAnswer)
{
    // Declared outside the block so that it outlives the client and its handler.
    TErrorLog errors;
    {
        TTCPClient client;
        errors.Attach(client);
        bool connecting = false;
        client.OnConnecting = [&](TCustomWSocket*) { connecting = true; };
        client.Host = "localhost";
        client.Port = std::to_string(FreePort());
        client.Connect();
        // Comes before the event loop has run, so the answer to the lookup cannot have been
        // handled yet. It must then be dropped, without OnConnecting or an error.
        client.Close();
        EXPECT_EQ(wsIdle, client.State);
        RunEventsFor(100);
        EXPECT_FALSE(connecting);
        EXPECT_TRUE(errors.Codes.empty());
        client.Host = "no-such-host.invalid";
        // The block ends right after this, which destroys the client while its lookup may still be
        // running.
        client.Connect();
    }
    // The client went away during its lookup: the late answer reaches nothing.
    RunEventsFor(100);
}

}  // namespace
