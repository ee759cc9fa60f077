#pragma once

#include <cstdint>
#include <string>
#include <sys/socket.h>

// A socket address of either family and its length.
struct TSocketAddress {
    sockaddr_storage Storage{};
    socklen_t Length = 0;
};

// Host as an address into out: numeric only, or looked up, which may wait on a name service and
// so never runs on the window's thread. An IPv4 answer is taken before an IPv6 one. Returns the
// getaddrinfo() outcome (0 when out holds the address).
int ResolveAddress(const std::string& host, bool numericOnly, TSocketAddress& out);

// Sets the port (in network order) of an IPv4 or IPv6 address.
void SetAddressPort(TSocketAddress& address, std::uint16_t netPort);

// The wildcard address of family (AF_INET6 or AF_INET) with the port in network order.
TSocketAddress WildcardAddress(int family, std::uint16_t netPort);
