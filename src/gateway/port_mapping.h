// Asking the home router (an Internet Gateway Device, by UPnP) to forward the game's TCP
// port to this machine while a server waits and plays, so a player on the internet can
// reach it. Only that port and protocol are ever asked for. The asking runs on a thread
// of its own: a slow, silent or hostile router never holds up the game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct GatewayReport {
    enum class State { Asking, Opened, NoGateway, Refused };
    State state = State::Asking;
    std::string external_address;  // Opened: the router's address on the internet side
    std::string reason;            // Refused: the router's reason, in words
};

struct PortMappingTimes {
    // How long the search for a router waits for answers (about this, twice at most).
    int discovery_ms = 1200;
    // The router forgets the forwarding after this if the program dies without removing
    // it; the thread renews it at half time while the game goes on.
    uint32_t lease_seconds = 1200;
    // How long the end of a forwarding waits for the router before leaving it to the lease.
    int removal_wait_ms = 2000;
};

class PortMapping {
public:
    // Starts asking at once; the answer arrives in report().
    explicit PortMapping(int port, PortMappingTimes times = PortMappingTimes());
    // Removes the forwarding, waiting for the router up to removal_wait_ms; while the
    // router is still being searched for, it ends at once and nothing is forwarded.
    ~PortMapping();
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;

    GatewayReport report() const;
    // Grows by one with every change of the report.
    int changes() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    int removal_wait_ms_;
};
