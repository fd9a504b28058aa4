// The in-game messages as a peer may send them during a game (boards, scores, attacks,
// pauses, its result), read by the game's own receiver in the passes of the play loop.
// Boards and garbage are applied to real boards, as the play loop applies them.
#include <cstdint>

#include "board_events.h"
#include "fuzz_support.h"
#include "netplay/socket_peer.h"
#include "peer_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PeerStream peer(data, size);
    BoardEvents events;
    SocketPeer link(peer.connection(), events.cells());
    // Pass after pass until the peer has gone or sent its result; every pass either takes
    // bytes or ends, so a few more passes than bytes is always enough.
    for (size_t pass = 0; pass <= size + 2; pass++) {
        if (!link.receive_all(events) || events.results > 0) break;
        if (pass == size + 2) __builtin_trap();  // the receiver stopped making progress
    }
    if (events.results > 1) __builtin_trap();
    return 0;
}
