/*
 * Exercises the address helpers in three ways: choosing which interface addresses to report,
 * classifying address text, and splitting typed text into host and port. The choice runs on a
 * hand-built list, so its expected result is the same on every machine. The test over
 * LocalAddresses checks properties of whatever that call returns, and an empty list passes.
 */
#include "net/Addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace {

TInterfaceAddress Address(const char* text, bool loopback = false)
{
    TInterfaceAddress a;
    a.Loopback = loopback;
    // inet_pton returns 1 on success, so text that does not parse as IPv4, such as "::1", falls
    // through to the IPv6 attempt below.
    a.Family = inet_pton(AF_INET, text, a.Bytes.data()) == 1 ? AF_INET : AF_INET6;
    if (a.Family == AF_INET6) {
        EXPECT_EQ(1, inet_pton(AF_INET6, text, a.Bytes.data())) << text;
    }
    return a;
}

}  // namespace

TEST(Addresses, ReachableAddressesPutIPv4FirstAndLeaveOutLoopbackAndLocalIPv6)
{
    const std::vector<TInterfaceAddress> interfaces = {
        Address("127.0.0.1", true), Address("::1", true),    Address("fe80::1c2:3ff:fe04:506"),
        Address("2001:db8::42"),    Address("192.168.1.20"), Address("fd12:3456::1"),
        Address("127.0.1.1"),       Address("10.0.0.7"),     Address("192.168.1.20"),
    };
    // IPv4 keeps its input order rather than being sorted.
    const std::vector<std::string> expected = {"192.168.1.20", "10.0.0.7", "2001:db8::42"};
    EXPECT_EQ(expected, ReachableAddresses(interfaces));
    EXPECT_TRUE(ReachableAddresses({Address("127.0.0.1", true), Address("::1", true)}).empty());
}

TEST(Addresses, TheMachinesOwnAddressesAreNeverLoopback)
{
    for (const std::string& address : LocalAddresses()) {
        EXPECT_FALSE(IsLoopbackAddress(address)) << address;
        EXPECT_TRUE(IsNumericAddress(address)) << address;
    }
}

TEST(Addresses, LoopbackAndNumericForms)
{
    EXPECT_TRUE(IsLoopbackAddress("127.0.0.1"));
    EXPECT_TRUE(IsLoopbackAddress("127.0.1.1"));
    EXPECT_TRUE(IsLoopbackAddress("::1"));
    EXPECT_FALSE(IsLoopbackAddress("10.0.0.1"));
    EXPECT_FALSE(IsLoopbackAddress("localhost"));
    EXPECT_TRUE(IsNumericAddress("10.1.2.3"));
    EXPECT_TRUE(IsNumericAddress("fe80::1"));
    EXPECT_FALSE(IsNumericAddress("go.example.org"));
    EXPECT_FALSE(IsNumericAddress(""));
}

TEST(Addresses, TypedRivalAddressesSplitIntoHostAndPort)
{
    struct Case {
        const char* typed;
        const char* host;
        const char* port;
    };
    // Several colons without brackets mean a bare IPv6 host, so the 42 in "2001:db8::42" is not a
    // port. "host:" gives an empty port, not the default.
    const Case cases[] = {
        {"192.168.1.20", "192.168.1.20", "800"},
        {" 192.168.1.20:8000 ", "192.168.1.20", "8000"},
        {"go.example.org", "go.example.org", "800"},
        {"go.example.org:9000", "go.example.org", "9000"},
        {"fe80::1", "fe80::1", "800"},
        {"2001:db8::42", "2001:db8::42", "800"},
        {"[fe80::1]:800", "fe80::1", "800"},
        {"[2001:db8::42]:1234", "2001:db8::42", "1234"},
        {"[::1]", "::1", "800"},
        {"host:", "host", ""},
        {"", "", "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const THostPort split = SplitHostPort(c.typed, "800");
        EXPECT_EQ(c.host, split.Host);
        EXPECT_EQ(c.port, split.Port);
    }
}
