// One side of a network series for the home router's test (home_router.sh), played by
// the scripted person of scripted_side.h:
//   router_player server          waits for a caller, the router forwarding the port
//   router_player client HOST     calls the server at HOST
// Exits with the local player's level after the series.
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "core/options.h"
#include "net/wire.h"
#include "netplay/connecting.h"
#include "scripted_side.h"

int main(int argc, char** argv) {
    const bool server = argc == 2 && std::strcmp(argv[1], "server") == 0;
    const bool client = argc == 3 && std::strcmp(argv[1], "client") == 0;
    if (!server && !client) {
        std::fprintf(stderr, "usage: router_player server | router_player client HOST\n");
        return 100;
    }
    set_default_options();
    std::unique_ptr<PortMapping> router = server ? ask_router_to_forward(NETWORK_PORT) : nullptr;
    const int level = play_scripted_side(server ? nullptr : argv[2], NETWORK_PORT, router.get());
    router.reset();  // the forwarding ends with the series
    std::fflush(stdout);
    _exit(level);  // the styles die with the process
}
