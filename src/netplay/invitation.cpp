/*
 * Builds the text for the waiting screen's invitation. The router's external address comes first
 * when the router opened the port, then local addresses up to MAX_ADDRESSES, localhost last, and
 * one sentence on the router. Each address is tagged with where it can be reached from.
 */
#include "netplay/invitation.h"

namespace {

// Room on the screen for this many addresses; the internet's come first.
constexpr size_t MAX_ADDRESSES = 5;

std::string with_reach(const std::string& address, const char* where) {
    return address + "  (" + where + ")";
}

std::string router_sentence(const GatewayReport* router, int port) {
    const std::string p = std::to_string(port);
    // A null router means the asking was turned off, not that it failed.
    if (!router) return "Opening the router's port is off (Special Options).";
    switch (router->state) {
        case GatewayReport::State::Asking: return "Asking the router to open port " + p + " ...";
        case GatewayReport::State::Opened:
            return "The router forwards port " + p + " to this machine.";
        case GatewayReport::State::NoGateway:
            return "No router opened port " + p + ": from the internet, forward it by hand.";
        case GatewayReport::State::Refused:
            // The router's own reason is appended as given.
            return "The router did not open port " + p + ": " + router->reason + ".";
    }
    // Reached only for a state outside the values listed above.
    return "";
}

}  // namespace

Invitation make_invitation(const GatewayReport* router,
                           const std::vector<ReachableAddress>& addresses, int port) {
    Invitation out;
    // The external address is shown only when the router reports Opened and supplied one.
    if (router && router->state == GatewayReport::State::Opened &&
        !router->external_address.empty()) {
        // A router whose own outside is a private network is behind another router.
        const bool public_side = reach_of_text(router->external_address) == Reach::Internet;
        out.addresses.push_back(
            with_reach(router->external_address,
                       public_side ? "from the internet" : "beyond the router only"));
    }
    for (const ReachableAddress& a : addresses) {
        // The router's entry counts toward the limit, so at most four local addresses follow it;
        // localhost is added past the limit, for six lines at most.
        if (out.addresses.size() == MAX_ADDRESSES) break;
        const bool internet = a.reach == Reach::Internet;
        out.addresses.push_back(
            with_reach(a.text, internet ? "from the internet" : "on this network"));
    }
    out.addresses.push_back(with_reach("localhost", "on this machine"));
    out.router = router_sentence(router, port);
    return out;
}
