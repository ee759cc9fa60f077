#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Addresses of this machine and of the rival as the network panel shows and takes them.

// One address of a network interface: AF_INET (4 bytes used) or AF_INET6 (16 bytes).
struct TInterfaceAddress {
    int Family = 0;
    std::array<std::uint8_t, 16> Bytes{};
    // The interface is the loopback interface.
    bool Loopback = false;
};

// The addresses a rival can reach this machine at, in text form: the IPv4 addresses first, then
// the global IPv6 ones (2000::/3), each once, in the interfaces' order. Loopback addresses
// (127.x.x.x, ::1), link-local and private IPv6 ones are left out.
std::vector<std::string> ReachableAddresses(const std::vector<TInterfaceAddress>& interfaces);

// ReachableAddresses of the interfaces that are up now (getifaddrs); empty when they cannot be read.
// Never asks a name service, so it may run on the window's thread.
std::vector<std::string> LocalAddresses();

// A loopback address in text form: 127.x.x.x or ::1.
bool IsLoopbackAddress(const std::string& address);

// An address in numeric IPv4 or IPv6 form (an IPv6 one may carry a %zone).
bool IsNumericAddress(const std::string& host);

// The host and port of what the user typed as the rival's address: an IPv4 address, an IPv6
// address or a host name, optionally followed by ":port"; an IPv6 address with a port stands in
// brackets ("[fe80::1]:800"). Without a port the port is defaultPort. Blanks around are ignored.
struct THostPort {
    std::string Host;
    std::string Port;
};
THostPort SplitHostPort(const std::string& text, const std::string& defaultPort);
