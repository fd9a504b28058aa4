// The server address a player types: any text is either read (a host of at most a DNS
// name's length and a port from 1 to 65535) or refused with a reason, never anything else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/server_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const ServerAddress a = parse_server_address(typed, 7741);
    if (a.ok == !a.error.empty()) std::abort();
    if (a.ok && (a.host.empty() || a.host.size() > 253 || a.port < 1 || a.port > 65535))
        std::abort();
    return 0;
}
