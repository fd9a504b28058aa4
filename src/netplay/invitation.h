// What the server's waiting screen tells its player to pass on: the addresses the other
// player can type, each with where it works, and what the home router did about the port.
#pragma once
#include <string>
#include <vector>

#include "gateway/local_addresses.h"
#include "gateway/port_mapping.h"

struct Invitation {
    std::vector<std::string> addresses;  // "192.168.1.20  (on this network)"
    std::string router;                  // one sentence on the router's forwarding
};

// `router` is null when the player turned the asking off.
Invitation make_invitation(const GatewayReport* router,
                           const std::vector<ReachableAddress>& addresses, int port);
