// The in-game messages as a peer may send them during a game (boards, scores, attacks,
// pauses, its result), read by the game's own receiver in the passes of the play loop.
// Boards and garbage are applied to real boards, as the play loop applies them.
#include <cstdint>

#include "board/grid.h"
#include "fuzz_support.h"
#include "netplay/socket_peer.h"
#include "peer_stream.h"
#include "play/play.h"

namespace {

constexpr int NUM_COLOR = 7;

struct BoardEvents : PeerEvents {
    Grid ours = generate_board(10, 20, 5);
    Grid theirs = generate_board(10, 20, 5);
    int results = 0;
    ~BoardEvents() override {
        release_grid(&ours);
        release_grid(&theirs);
    }
    bool board(const uint8_t* cells, size_t count) override {
        if (count != static_cast<size_t>(theirs.w * theirs.h)) __builtin_trap();
        if (!opponent_cells_valid(cells, count, NUM_COLOR)) return false;
        take_opponent_board(&theirs, cells);
        return true;
    }
    void blank() override {}
    void garbage() override { add_garbage(&ours); }
    void score(int32_t) override {}
    void pause() override {}
    void result(int result) override {
        if (result < 0 || result > 2) __builtin_trap();
        results++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PeerStream peer(data, size);
    BoardEvents events;
    SocketPeer link(peer.connection(), static_cast<size_t>(events.theirs.w * events.theirs.h));
    // Pass after pass until the peer has gone or sent its result; every pass either takes
    // bytes or ends, so a few more passes than bytes is always enough.
    for (size_t pass = 0; pass <= size + 2; pass++) {
        if (!link.receive_all(events) || events.results > 0) break;
        if (pass == size + 2) __builtin_trap();  // the receiver stopped making progress
    }
    if (events.results > 1) __builtin_trap();
    return 0;
}
