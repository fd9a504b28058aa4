// This machine's addresses that another player could type to reach it, each with where
// it works: from anywhere on the internet, or only from the same home network.
#pragma once
#include <sys/socket.h>

#include <optional>
#include <string>
#include <vector>

enum class Reach { Internet, ThisNetwork };

struct ReachableAddress {
    std::string text;
    Reach reach;
};

// Where an address works; none for those no other machine can use (loopback, link-local,
// multicast, unspecified).
std::optional<Reach> reach_of(const sockaddr* address);
// The same for an address in text form (IPv4 or IPv6); none when it is neither.
std::optional<Reach> reach_of_text(const std::string& address);

// The addresses of this machine's interfaces, those that work from the internet first,
// each once.
std::vector<ReachableAddress> local_addresses();
