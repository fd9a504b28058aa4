// The screens before a network game: the server waits for a caller, the client calls
// the server a few times. The player can give up with q, or by closing the window.
#pragma once
#include <memory>

#include "gateway/port_mapping.h"

enum class ConnectOutcome { Connected, GaveUp, Failed };

// The home router's forwarding of the port for a server's wait and series, when the player
// wants it (a desktop's special option); null otherwise. It ends with the object.
std::unique_ptr<PortMapping> ask_router_to_forward(int port);

// On Connected, *fd is the connected socket. The waiting screen shows what the other
// player can type and what `router` (null when not asked) did about the port.
ConnectOutcome await_client(int port, int* fd, const PortMapping* router = nullptr);
ConnectOutcome call_server(const char* host, int port, int* fd);
