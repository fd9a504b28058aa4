// Reaching a server that has several addresses (IPv6 and IPv4, say): each address gets a
// short head start over the next, as browsers do, and the first connection made wins.
// An unreachable address costs at most the head start, however long its own failure takes.
#pragma once
#include <sys/socket.h>

#include <vector>

#include "core/rules.h"  // CONNECT_HEAD_START_MS

struct Endpoint {
    sockaddr_storage address;
    socklen_t length;
};

// IPv6 first, then the families alternate; within a family the resolver's order stays.
std::vector<Endpoint> interleave_families(const std::vector<Endpoint>& resolved);

struct RaceOutcome {
    int fd = -1;        // connected, in blocking mode; -1 when none answered
    int error = 0;      // errno of the last failure when fd is -1
    size_t winner = 0;  // index of the address that answered
};

// Tries the endpoints in order within timeout_ms in all.
RaceOutcome connect_first(const std::vector<Endpoint>& endpoints, int timeout_ms,
                          int head_start_ms = CONNECT_HEAD_START_MS);
