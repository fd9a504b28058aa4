// A peer's byte stream as the game receives it, served from memory through the
// connection's socket seam (no socket, no system calls): the input comes in pieces of at
// most `piece` bytes, each in a later read than the one before, then the peer has closed
// the connection. What we send is taken and dropped. The readers' waits pass on a fake
// clock while a stream exists. One stream at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/connection.h"

class PeerStream {
public:
    PeerStream(const uint8_t* data, size_t size, size_t piece = SIZE_MAX);
    ~PeerStream();
    PeerStream(const PeerStream&) = delete;
    PeerStream& operator=(const PeerStream&) = delete;
    PeerConnection& connection() { return *conn_; }

private:
    std::unique_ptr<PeerConnection> conn_;
};
