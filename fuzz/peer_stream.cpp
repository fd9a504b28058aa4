#include "peer_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "net/socket_io.h"

namespace {

const uint8_t* left_data = nullptr;
size_t left_size = 0;
size_t piece_size = SIZE_MAX;
bool between_pieces = false;

// A piece, then nothing waiting for one call, so the next piece comes in a later read.
long memory_receive(int, uint8_t* into, size_t max, std::string* why) {
    if (left_size == 0) {
        *why = kPeerClosed;
        return -1;
    }
    if (between_pieces) {
        between_pieces = false;
        return 0;
    }
    between_pieces = true;
    const size_t n = std::min({max, left_size, piece_size});
    std::memcpy(into, left_data, n);
    left_data += n;
    left_size -= n;
    return static_cast<long>(n);
}

bool memory_send(int, const uint8_t*, size_t, std::string*) { return true; }

// The readers' waits between pieces pass on a clock of their own, without sleeping.
uint32_t fake_now = 0;
uint32_t fake_ticks() { return fake_now; }
void fake_delay(uint32_t ms) { fake_now += ms; }
long fake_wall_seconds() { return 0; }

}  // namespace

PeerStream::PeerStream(const uint8_t* data, size_t size, size_t piece) {
    left_data = data;
    left_size = size;
    piece_size = std::max<size_t>(piece, 1);
    between_pieces = false;
    set_socket_io({memory_receive, memory_send});
    set_clock_hooks({fake_ticks, fake_delay, fake_wall_seconds});
    conn_ = std::make_unique<PeerConnection>(-1);
}

PeerStream::~PeerStream() {
    conn_.reset();
    reset_socket_io();
    reset_clock_hooks();
}
