/*
 * Turns a host string into one socket address, and fills in addresses of either family inside a
 * generic sockaddr_storage. ResolveAddress passes no service, so its result carries port 0 until
 * SetAddressPort writes one; WildcardAddress does both steps itself.
 */
#include "net/SocketAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>

int ResolveAddress(const std::string& host, bool numericOnly, TSocketAddress& out)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    // With AI_NUMERICHOST a host name fails with EAI_NONAME instead of being looked up.
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0)
        return rc;
    // IPv4 answers come first, as older peers listen only there.
    const addrinfo* chosen = nullptr;
    // An IPv6 entry is held only until an IPv4 one replaces it and ends the search: IPv6 A, IPv6
    // B, IPv4 C gives C, and without C it gives A.
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next)
        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) && (chosen == nullptr || a->ai_family == AF_INET)) {
            chosen = a;
            if (a->ai_family == AF_INET)
                break;
        }
    // The chosen entry lives inside the list, so it is copied out before the list is freed; on
    // failure out stays untouched.
    if (chosen == nullptr || chosen->ai_addrlen > sizeof out.Storage) {
        freeaddrinfo(list);
        return EAI_NONAME;
    }
    out = TSocketAddress{};
    std::memcpy(&out.Storage, chosen->ai_addr, chosen->ai_addrlen);
    out.Length = chosen->ai_addrlen;
    freeaddrinfo(list);
    return 0;
}

void SetAddressPort(TSocketAddress& address, std::uint16_t netPort)
{
    if (address.Storage.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address.Storage)->sin6_port = netPort;
    else
        reinterpret_cast<sockaddr_in*>(&address.Storage)->sin_port = netPort;
}

TSocketAddress WildcardAddress(int family, std::uint16_t netPort)
{
    TSocketAddress address;
    if (family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address.Storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_any;
        address.Length = sizeof(sockaddr_in6);
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&address.Storage);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl(INADDR_ANY);
        address.Length = sizeof(sockaddr_in);
    }
    // Must follow the family assignment, which decides where the port is written.
    SetAddressPort(address, netPort);
    return address;
}
