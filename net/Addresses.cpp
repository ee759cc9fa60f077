/*
 * Finds the addresses to tell a rival and takes apart the address a user types. LocalAddresses
 * copies what the system reports into plain TInterfaceAddress records and hands them to
 * ReachableAddresses, which filters and orders them without any system state of its own. The
 * remaining functions work on text alone and look up no names.
 */
#include "net/Addresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Text made only of blanks gives an empty string.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Family decides how many of the bytes are read; a failed conversion gives an empty text, which
// ReachableAddresses drops.
std::string AddressText(const TInterfaceAddress& a)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (inet_ntop(a.Family, a.Bytes.data(), text, sizeof text) == nullptr)
        return {};
    return text;
}

}  // namespace

std::vector<std::string> ReachableAddresses(const std::vector<TInterfaceAddress>& interfaces)
{
    std::vector<std::string> v4, v6;
    for (const TInterfaceAddress& a : interfaces) {
        if (a.Loopback)
            continue;
        if (a.Family == AF_INET) {
            // The bytes are in network order, so Bytes[0] is the first number of the dotted form.
            // Private IPv4 ranges such as 192.168.x.x are kept.
            if (a.Bytes[0] == 127 || (a.Bytes[0] == 0 && a.Bytes[1] == 0 && a.Bytes[2] == 0 && a.Bytes[3] == 0))
                continue;
            v4.push_back(AddressText(a));
        } else if (a.Family == AF_INET6) {
            // Global unicast only: a rival elsewhere cannot reach a link-local or private address.
            if ((a.Bytes[0] & 0xE0) != 0x20)
                continue;
            // First bytes 0x20 to 0x3F get here; fe80::1 gives 0xFE & 0xE0 = 0xE0 and ::1 gives 0,
            // so both were skipped.
            v6.push_back(AddressText(a));
        }
    }
    std::vector<std::string> result;
    for (const std::vector<std::string>* list : {&v4, &v6})
        for (const std::string& text : *list)
            if (!text.empty() && std::find(result.begin(), result.end(), text) == result.end())
                result.push_back(text);
    return result;
}

std::vector<std::string> LocalAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::vector<TInterfaceAddress> interfaces;
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before the
        // family is read.
        if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_UP) == 0)
            continue;
        TInterfaceAddress a;
        a.Family = i->ifa_addr->sa_family;
        a.Loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        if (a.Family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&in->sin_addr), 4, a.Bytes.begin());
        } else if (a.Family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&in6->sin6_addr), 16, a.Bytes.begin());
        } else {
            continue;
        }
        interfaces.push_back(a);
    }
    // The records hold copies of the bytes, so the list can go before they are used.
    freeifaddrs(list);
    return ReachableAddresses(interfaces);
}

bool IsLoopbackAddress(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool IsNumericAddress(const std::string& host)
{
    if (host.empty())
        return false;
    addrinfo hints{};
    // Makes getaddrinfo refuse a host name instead of looking it up.
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (list != nullptr)
        freeaddrinfo(list);
    return rc == 0;
}

THostPort SplitHostPort(const std::string& text, const std::string& defaultPort)
{
    const std::string typed = Trimmed(text);
    if (typed.starts_with('[')) {
        const std::size_t close = typed.find(']');
        if (close != std::string::npos) {
            const std::string rest = typed.substr(close + 1);
            // The bracket at 0 means close is at least 1, so the length cannot wrap.
            // "[fe80::1]:800" gives host "fe80::1" and rest ":800".
            const std::string host = typed.substr(1, close - 1);
            if (rest.empty())
                return {host, defaultPort};
            if (rest.starts_with(':'))
                return {host, rest.substr(1)};
        }
        // An unclosed bracket, or other text after it, leaves the whole input as the host.
        return {typed, defaultPort};
    }
    const std::size_t colon = typed.find(':');
    // More than one colon without brackets: an IPv6 address, which has no port then.
    if (colon == std::string::npos || typed.find(':', colon + 1) != std::string::npos)
        return {typed, defaultPort};
    return {typed.substr(0, colon), typed.substr(colon + 1)};
}
