#include "net/NetGo.h"

#include "NetTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One link end whose events are written down as lines.
struct TLoggedLink {
    TNetGo Link;
    Lines Log;

    explicit TLoggedLink(int port)
    {
        // These links send no name when they are made: nothing for the hello to wait for.
        Link.HelloDelayMs = 0;
        Link.SetPort(std::to_string(port));
        Link.RivalIPAddress = "127.0.0.1";
        Link.OnNetPlay = [this](int x, int y) { Log.push_back("play " + std::to_string(x) + " " + std::to_string(y)); };
        Link.OnNetMessage = [this](const std::string& t) { Log.push_back("message " + t); };
        Link.OnNetCommand = [this](const std::string& t) { Log.push_back("command " + t); };
        Link.OnNetControl = [this](const TGameControl& c) { Log.push_back("control " + GameControlText(c)); };
        Link.OnControlRefused = [this](const std::string&) { Log.push_back("refused"); };
        Link.OnRivalHello = [this](TNetGo*) { Log.push_back("hello"); };
        Link.OnRivalSilent = [this](TNetGo*) { Log.push_back("silent"); };
        Link.OnDoLoop = [this](TNetGo* s) {
            EXPECT_EQ(&Link, s);
            Log.push_back("loop");
        };
        Link.OnLinkCreate = [this](TNetGo* s) {
            EXPECT_EQ(&Link, s);
            Log.push_back("linked");
        };
        Link.OnLinkClose = [this](TNetGo* s) {
            EXPECT_EQ(&Link, s);
            Log.push_back("closed");
        };
        Link.OnError = [this](TNetGo*, int code, const std::string& text) {
            Log.push_back("error " + std::to_string(code) + " " + text);
        };
    }
    std::size_t Count(const std::string& line) const { return std::count(Log.begin(), Log.end(), line); }
    bool Has(const std::string& line) const { return Count(line) > 0; }
};

// A ring master listening on a port the system chose; it keeps that port when it listens again.
struct LinkFixture : ::testing::Test {
    TLoggedLink Master{0};
    int Port = 0;

    void SetUp() override
    {
        Master.Link.Open(true);
        ASSERT_EQ(Lines{"loop"}, Master.Log);
        Port = Master.Link.Server->ListeningPort();
        ASSERT_GT(Port, 0);
        Master.Link.SetPort(std::to_string(Port));
        Master.Log.clear();
    }

    // A challenger linked to the ring master.
    std::unique_ptr<TLoggedLink> Challenge()
    {
        auto rival = std::make_unique<TLoggedLink>(Port);
        const std::size_t links = Master.Count("linked");
        rival->Link.Open(false);
        EXPECT_TRUE(WaitUntil([&] { return rival->Has("linked") && Master.Count("linked") > links; }));
        EXPECT_TRUE(WaitUntil([&] { return rival->Has("hello") && Master.Count("hello") > links; }));
        rival->Log.clear();
        Master.Log.clear();
        return rival;
    }

    // A plain socket linked to the ring master, for looking at the bytes on the wire.
    int PlainChallenger()
    {
        const std::size_t links = Master.Count("linked");
        const int fd = ConnectPlain(Port);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(WaitUntil([&] { return Master.Count("linked") > links; }));
        // The ring master says hello first of all; a peer of today ignores the head.
        EXPECT_EQ("/GC\x07hello 1 size", ReadWhenCome(fd, 16));
        Master.Log.clear();
        return fd;
    }
};

TEST_F(LinkFixture, MovesAndTextsTravelAsTheirBytes)
{
    const int peer = PlainChallenger();
    Master.Link.SendPlay(0, 18);
    EXPECT_EQ(std::string("/PL\x07"
                          "as"),
              ReadExactly(peer, 6));
    Master.Link.SendPlay(3, 15);
    EXPECT_EQ(std::string("\x2F\x50\x4C\x07\x64\x70"), ReadExactly(peer, 6));
    Master.Link.SendMessage("\xC4\xE3\xBA\xC3");
    EXPECT_EQ(std::string("\x2F\x4D\x53\x07\xC4\xE3\xBA\xC3"), ReadExactly(peer, 8));
    Master.Link.SendMessage("");
    EXPECT_EQ(std::string("/MS\x07"), ReadExactly(peer, 4));
    Master.Link.SendCommand("Wang");
    EXPECT_EQ(std::string("/CM\x07Wang"), ReadExactly(peer, 8));

    ASSERT_TRUE(WriteAll(peer, std::string("/PL\x07"
                                           "as")));
    ASSERT_TRUE(WaitUntil([&] { return Master.Log.size() == 1; }));
    ASSERT_TRUE(WriteAll(peer, std::string("/MS\x07")));
    ASSERT_TRUE(WaitUntil([&] { return Master.Log.size() == 2; }));
    EXPECT_EQ((Lines{"play 0 18", "message "}), Master.Log);
    ::close(peer);
}

TEST_F(LinkFixture, MessagesThatShareOneReadAreAllDelivered)
{
    const int peer = PlainChallenger();
    const std::string text(1500, 't');
    ASSERT_TRUE(WriteAll(peer, std::string("/PL\x07"
                                           "dp")
                                   + "/MS\x07hi" + "/CM\x07Li"
                                   + "/pl\x07"
                                     "ab"));
    ASSERT_TRUE(WaitUntil([&] { return Master.Log.size() == 3; }));
    ASSERT_TRUE(WriteAll(peer, "/MS\x07" + text
                                   + "/PL\x07"
                                     "ss"));
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("play 18 18"); }));
    ASSERT_EQ(6u, Master.Log.size());
    // Only a real head starts a message: the lower-case one is text of the command.
    EXPECT_EQ((Lines{"play 3 15", "message hi",
                     "command Li/pl\x07"
                     "ab"}),
              Lines(Master.Log.begin(), Master.Log.begin() + 3));
    // A text longer than one read arrives in pieces of the same kind, nothing lost.
    EXPECT_EQ("message " + text.substr(0, 1020), Master.Log[3]);
    EXPECT_EQ("message " + text.substr(1020), Master.Log[4]);
    ::close(peer);
}

TEST_F(LinkFixture, TwoLinksPlayChatAndTellNames)
{
    auto rival = Challenge();
    EXPECT_TRUE(Master.Link.Linked);
    EXPECT_TRUE(rival->Link.Linked);
    EXPECT_TRUE(Master.Link.IsServer);
    EXPECT_FALSE(rival->Link.IsServer);

    Master.Link.SendPlay(3, 3);
    ASSERT_TRUE(WaitUntil([&] { return rival->Has("play 3 3"); }));
    rival->Link.SendPlay(15, 15);
    rival->Link.SendMessage("\xC4\xE3\xBA\xC3");
    rival->Link.SendCommand("Li");
    ASSERT_TRUE(WaitUntil([&] { return Master.Log.size() == 3; }));
    EXPECT_EQ((Lines{"play 15 15", "message \xC4\xE3\xBA\xC3", "command Li"}), Master.Log);
}

TEST_F(LinkFixture, GameControlsAreOnOnlyWhenBothSidesSaidHello)
{
    auto rival = Challenge();
    EXPECT_TRUE(Master.Link.RivalExtended());
    EXPECT_TRUE(rival->Link.RivalExtended());
    TGameControl pass;
    pass.Kind = TControlKind::Pass;
    rival->Link.SendControl(pass);
    Master.Link.SendControl(pass);
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("control pass") && rival->Has("control pass"); }));
    RunEventsFor(30);
    EXPECT_EQ(Lines{"control pass"}, Master.Log) << "each hello is answered at most once";
    EXPECT_EQ(Lines{"control pass"}, rival->Log);

    // A challenger of today: no hello, and what the ring master's controls would say is dropped.
    TLoggedLink old(Port);
    old.Link.Extension = false;
    Master.Link.HelloWaitMs = 20;
    old.Link.Open(false);
    ASSERT_TRUE(WaitUntil([&] { return old.Has("linked") && Master.Has("linked"); }));
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("silent"); }));
    EXPECT_TRUE(Master.Link.RivalSilent());
    EXPECT_FALSE(old.Link.RivalSilent()) << "a side without the extension waits for nothing";
    EXPECT_FALSE(Master.Link.RivalExtended());
    EXPECT_FALSE(old.Link.RivalExtended());
    Master.Link.SendControl(pass);  // not sent: the rival never said hello
    Master.Link.SendPlay(3, 3);
    ASSERT_TRUE(WaitUntil([&] { return old.Has("play 3 3"); }));
    EXPECT_EQ((Lines{"linked", "play 3 3"}), old.Log);
}

TEST_F(LinkFixture, MalformedOrEarlyControlsAreRefusedAndTodaysMessagesStay)
{
    Master.Link.HelloWaitMs = 20;
    const int peer = PlainChallenger();
    // Before its hello a peer's controls are refused; after it, a malformed one is. A hello that
    // comes after the rival had its time turns the controls on all the same.
    ASSERT_TRUE(WriteAll(peer, "/GC\x07pass"));
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("refused"); }));
    ASSERT_TRUE(WaitUntil([&] { return Master.Link.RivalSilent(); }));
    ASSERT_TRUE(WriteAll(peer, std::string("/GC\x07hello 1 clocks") + "/GC\x07hello 1" + "/GC\x07undo maybe"
                                   + "/GC\x07"
                                     "dead 3,4"
                                   + "/MS\x07hi"));
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("message hi"); }));
    std::erase(Master.Log, "silent");  // said before or after the first refusal
    EXPECT_EQ((Lines{"refused", "hello", "refused", "control dead 3,4", "message hi"}), Master.Log);
    EXPECT_TRUE(Master.Link.RivalExtended());
    EXPECT_FALSE(Master.Link.RivalSilent());
    // The ring master had said hello already, so it does not say it again.
    Master.Link.SendPlay(1, 1);
    EXPECT_EQ(std::string("/PL\x07"
                          "bb"),
              ReadExactly(peer, 6));
    ::close(peer);
}

TEST_F(LinkFixture, ChallengerCloseIsOneLossAndTheRingMasterKeepsListening)
{
    auto rival = Challenge();
    rival->Link.Close();
    EXPECT_FALSE(rival->Link.Linked);
    EXPECT_FALSE(rival->Link.Active);
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("closed"); }));
    RunEventsFor(30);
    EXPECT_EQ(Lines{"closed"}, Master.Log);
    EXPECT_TRUE(rival->Log.empty()) << "Close raises no event";
    EXPECT_FALSE(Master.Link.Linked);
    EXPECT_FALSE(Master.Link.Active);
    EXPECT_EQ(wsListening, Master.Link.Server->State);

    // A new challenger links at once and plays.
    auto next = Challenge();
    EXPECT_TRUE(Master.Link.Linked);
    next->Link.SendPlay(1, 2);
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("play 1 2"); }));
}

TEST_F(LinkFixture, RingMasterCloseIsOneLossForTheChallenger)
{
    auto rival = Challenge();
    Master.Link.Close();
    EXPECT_EQ(wsIdle, Master.Link.Server->State);
    ASSERT_TRUE(WaitUntil([&] { return rival->Has("closed"); }));
    RunEventsFor(30);
    EXPECT_EQ(Lines{"closed"}, rival->Log);
    EXPECT_TRUE(Master.Log.empty());
    EXPECT_FALSE(rival->Link.Linked);
    EXPECT_FALSE(rival->Link.Active);
    EXPECT_EQ(wsIdle, rival->Link.Client->State);
    rival->Link.SendPlay(1, 1);  // dropped without a link
}

TEST_F(LinkFixture, ASecondChallengerBecomesTheRival)
{
    auto first = Challenge();
    auto second = Challenge();  // raised OnLinkCreate again
    EXPECT_EQ(2, Master.Link.Server->Clients.Count());
    EXPECT_EQ(Master.Link.Server->Clients.Items(1), Master.Link.RivalSocket);

    first->Link.SendPlay(0, 0);
    second->Link.SendPlay(1, 1);
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("play 1 1"); }));
    Master.Link.SendMessage("to second");
    ASSERT_TRUE(WaitUntil([&] { return second->Has("message to second"); }));

    first->Link.Close();
    ASSERT_TRUE(WaitUntil([&] { return Master.Link.Server->Clients.Count() == 1; }));
    RunEventsFor(30);
    EXPECT_EQ(Lines{"play 1 1"}, Master.Log) << "the older one's moves and close are no events";
    EXPECT_TRUE(Master.Link.Linked);
    EXPECT_TRUE(first->Log.empty());
}

TEST_F(LinkFixture, AnOlderConnectionThatSendsAfterTheLossIsStillSeenToClose)
{
    // A connects, B connects and becomes the rival, B closes (the link is lost), A sends a byte
    // and closes: A's close must be seen, or its descriptor stays for ever.
    const int before = OpenDescriptorCount();
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const int a = PlainChallenger();
        const int b = PlainChallenger();
        ::close(b);
        ASSERT_TRUE(WaitUntil([&] { return Master.Has("closed"); }));
        ASSERT_TRUE(WriteAll(a, "x"));
        ::close(a);
        ASSERT_TRUE(WaitUntil([&] { return Master.Link.Server->Clients.Count() == 0; }, 2000));
        Master.Log.clear();
    }
    EXPECT_EQ(before, OpenDescriptorCount());
}

TEST_F(LinkFixture, OpenTwiceListensOnceAndChallengingClosesTheListener)
{
    const int listening = Master.Link.Server->Handle;
    Master.Link.Open(true);
    EXPECT_TRUE(Master.Log.empty());
    EXPECT_EQ(listening, Master.Link.Server->Handle);

    Master.Link.RivalIPAddress = "127.0.0.1";
    Master.Link.Open(false);
    EXPECT_EQ(wsIdle, Master.Link.Server->State);
    EXPECT_FALSE(Master.Link.IsServer);
    // It now challenges its own former port, where nothing listens.
    ASSERT_TRUE(WaitUntil([&] { return !Master.Log.empty(); }));
    EXPECT_EQ(Lines{"error 10061 连接被拒绝：对方的这个端口上没有擂主在等待挑战"}, Master.Log);
    EXPECT_EQ(wsConnecting, Master.Link.Client->State);
}

TEST_F(LinkFixture, AListenFailureIsReportedAndCanBeRetried)
{
    TLoggedLink other(Port);
    other.Link.Open(true);
    EXPECT_EQ(Lines{"error 10048 端口已被另一个程序占用"}, other.Log);
    EXPECT_NE(wsListening, other.Link.Server->State);

    Master.Link.Close();
    other.Log.clear();
    other.Link.Open(true);
    EXPECT_EQ(Lines{"loop"}, other.Log);
    EXPECT_EQ(wsListening, other.Link.Server->State);
}

TEST_F(LinkFixture, CloseAfterALossStopsListening)
{
    auto rival = Challenge();
    rival->Link.Close();
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("closed"); }));
    ASSERT_FALSE(Master.Link.Active);
    Master.Link.Close();
    EXPECT_EQ(wsIdle, Master.Link.Server->State);
    EXPECT_EQ(-1, ConnectPlain(Port));
}

TEST_F(LinkFixture, AHandlerMayCloseTheLinkInsideAMessage)
{
    const int peer = PlainChallenger();
    Master.Link.OnNetPlay = [&](int, int) {
        Master.Log.push_back("play");
        Master.Link.Close();
    };
    ASSERT_TRUE(WriteAll(peer, std::string("/PL\x07"
                                           "aa")
                                   + "/MS\x07lost"));
    ASSERT_TRUE(WaitUntil([&] { return Master.Has("play"); }));
    RunEventsFor(20);
    EXPECT_EQ(Lines{"play"}, Master.Log);
    EXPECT_EQ("", ReadExactly(peer, 1)) << "the peer sees the end of the link";
    ::close(peer);
}

TEST(NetGo, DestroyingALinkRaisesNothing)
{
    // A ring master that never reads, so that what the challenger sends stays queued.
    const int listening = ListenPlain();
    ASSERT_GE(listening, 0);
    const int port = BoundPort(listening);
    int errors = 0;
    auto link = std::make_unique<TNetGo>();
    link->SetPort(std::to_string(port));
    link->RivalIPAddress = "127.0.0.1";
    link->OnError = [&](TNetGo*, int, const std::string&) { ++errors; };
    link->Open(false);
    ASSERT_TRUE(WaitUntil([&] { return link->Linked; }));
    const int peer = ::accept(listening, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    link->SendMessage(std::string(7 * 1024 * 1024, 'w'));  // under the bound of 8 MB
    link.reset();
    EXPECT_EQ(0, errors);
    ::close(peer);
    ::close(listening);
}

}  // namespace
