// The network game driver: two instances, one person each, play a series of games over
// one TCP connection. Each simulates its own board; the opponent's board is drawn from
// the peer's messages. It sits above the play loop, which it drives through PeerLink.
#pragma once
#include "board/grid.h"
#include "players/identity.h"
#include "board/piece.h"
#include "sound/sound.h"
#include "net/wire.h"
#include "display/color_style.h"

class PortMapping;

// Waits for a caller when host is null, else connects to host; a failure is told to the
// player. True with *fd the connected socket. A waiting server shows what `router` (the
// home router's forwarding, connecting.h; null when not asked for) did.
bool connect_to_peer(const char* host, int port, int* fd, const PortMapping* router = nullptr);

// connect_to_peer, then the series until the server's player stops. Returns the local
// player's level after the series.
int play_NETWORK(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p,
                 const char* host, int port = NETWORK_PORT, const PortMapping* router = nullptr);

// The series over a connected socket, which it takes over and closes.
int play_network_series(int fd, bool server, color_styles* cs, piece_styles* ps, sound_styles* ss,
                        Grid* grids, person* p);
