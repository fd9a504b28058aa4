/*
 * Sorts addresses by who can use them. IPv4 addresses are checked against prefix blocks. IPv6
 * addresses are checked by address kind, and an IPv4-mapped IPv6 address is judged as its IPv4
 * part. local_addresses walks the interface list from getifaddrs and keeps each address that gets
 * a reach and has a text form. It drops repeats by their text and finally moves the
 * internet-reachable ones to the front.
 */
#include "gateway/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdint>

namespace {

bool in_block(uint32_t address, uint32_t block, int prefix) {
    // A prefix of 0 is handled on its own because shifting a 32-bit value by 32 is undefined.
    // Otherwise the top `prefix` bits are set: 8 gives 0xff000000 and 12 gives 0xfff00000.
    const uint32_t mask = prefix == 0 ? 0 : ~uint32_t{0} << (32 - prefix);
    return (address & mask) == (block & mask);
}

std::optional<Reach> reach_of_ipv4(const in_addr& a) {
    // The blocks below are written in host order, so the address is turned from network order
    // first.
    const uint32_t x = ntohl(a.s_addr);
    if (in_block(x, 0x00000000, 8) || in_block(x, 0x7f000000, 8) ||  // this host, loopback
        in_block(x, 0xa9fe0000, 16) || in_block(x, 0xe0000000, 3))   // link-local, multicast+
        return std::nullopt;
    // Home networks, and the carrier's shared space a router may be given in turn.
    if (in_block(x, 0x0a000000, 8) || in_block(x, 0xac100000, 12) || in_block(x, 0xc0a80000, 16) ||
        in_block(x, 0x64400000, 10))
        return Reach::ThisNetwork;
    return Reach::Internet;
}

std::optional<Reach> reach_of_ipv6(const in6_addr& a) {
    if (IN6_IS_ADDR_V4MAPPED(&a)) {
        in_addr v4;
        // The last four bytes of a mapped address are the IPv4 address in network order, which is
        // also the order `s_addr` keeps.
        std::copy(a.s6_addr + 12, a.s6_addr + 16, reinterpret_cast<uint8_t*>(&v4.s_addr));
        return reach_of_ipv4(v4);
    }
    if (IN6_IS_ADDR_UNSPECIFIED(&a) || IN6_IS_ADDR_LOOPBACK(&a) || IN6_IS_ADDR_LINKLOCAL(&a) ||
        IN6_IS_ADDR_MULTICAST(&a) || IN6_IS_ADDR_SITELOCAL(&a))
        return std::nullopt;
    if ((a.s6_addr[0] & 0xfe) == 0xfc) return Reach::ThisNetwork;  // unique local
    if ((a.s6_addr[0] & 0xe0) == 0x20) return Reach::Internet;     // global unicast
    return std::nullopt;
}

std::string address_text(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    const void* raw =
        address->sa_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr)
            : &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    // A failed conversion gives an empty text, which local_addresses skips.
    return inet_ntop(address->sa_family, raw, text, sizeof text) ? text : "";
}

}  // namespace

std::optional<Reach> reach_of(const sockaddr* address) {
    if (!address) return std::nullopt;
    if (address->sa_family == AF_INET)
        return reach_of_ipv4(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    if (address->sa_family == AF_INET6)
        return reach_of_ipv6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return std::nullopt;
}

std::optional<Reach> reach_of_text(const std::string& address) {
    in_addr v4;
    in6_addr v6;
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return reach_of_ipv4(v4);
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) return reach_of_ipv6(v6);
    return std::nullopt;
}

std::vector<ReachableAddress> local_addresses() {
    std::vector<ReachableAddress> found;
    ifaddrs* list = nullptr;
    // When the interface list cannot be read, the result is an empty list.
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const std::optional<Reach> reach = reach_of(i->ifa_addr);
        // An entry without an address reaches reach_of as null and is skipped here.
        if (!reach) continue;
        const std::string text = address_text(i->ifa_addr);
        const bool seen = std::any_of(found.begin(), found.end(),
                                      [&](const ReachableAddress& a) { return a.text == text; });
        if (!text.empty() && !seen) found.push_back({text, *reach});
    }
    freeifaddrs(list);
    // The partition is stable, so within each reach the interfaces keep the order the system
    // listed them in.
    std::stable_partition(found.begin(), found.end(),
                          [](const ReachableAddress& a) { return a.reach == Reach::Internet; });
    return found;
}
