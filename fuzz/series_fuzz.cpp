// A network series as the peer may play it, from our side in either role: the seed (the
// client reads the server's), the in-game messages up to the peer's result, the final
// scores, the synchronisation markers and the server's decision (the client reads it),
// game after game until something fails or the server stops. The first input byte picks
// our role and how the peer's bytes are cut into pieces that arrive in separate reads.
#include <cstdint>

#include "board_events.h"
#include "fuzz_support.h"
#include "net/between_games.h"
#include "netplay/socket_peer.h"
#include "peer_stream.h"

namespace {

// One game's messages, pass after pass, until the peer's result; false when the peer has
// gone or broke the protocol. Every pass takes a piece or ends, so the passes are bounded.
bool play_game(PeerConnection& conn, size_t size) {
    BoardEvents events;
    SocketPeer link(conn, events.cells());
    for (size_t pass = 0; pass <= 2 * size + 4; pass++) {
        if (!link.receive_all(events)) return false;
        if (events.results == 1) return true;
        if (events.results > 1) __builtin_trap();
    }
    __builtin_trap();  // the receiver stopped making progress
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool server = data[0] & 1;
    const size_t piece = data[0] >> 1;  // 0: everything that is there at once
    PeerStream peer(data + 1, size - 1, piece ? piece : SIZE_MAX);
    PeerConnection& conn = peer.connection();
    for (int game = 0; game < 64; game++) {
        uint32_t seed = 0;
        if (!agree_on_seed(conn, server, 1234, &seed)) break;
        if (server && seed != 1234) __builtin_trap();
        if (!play_game(conn, size)) break;
        int32_t theirs = 0;
        if (!exchange_scores(conn, 100, &theirs)) break;
        if (synchronise(conn, server) != Sync::Agreed) break;
        if (server) continue;
        const int decision = read_decision(conn, nullptr);
        if (decision != GO_ON && decision != QUIT && decision != -1) __builtin_trap();
        if (decision != GO_ON) break;
    }
    return 0;
}
