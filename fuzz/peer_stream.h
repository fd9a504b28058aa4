// A peer's byte stream as the game receives it: the input is written into the peer's end
// of a socketpair, which is then shut for writing, and the other end becomes the game's
// connection. Our own sends pile up unread on the peer's end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/connection.h"

class PeerStream {
public:
    PeerStream(const uint8_t* data, size_t size);
    ~PeerStream();
    PeerStream(const PeerStream&) = delete;
    PeerStream& operator=(const PeerStream&) = delete;
    PeerConnection& connection() { return *conn_; }

private:
    int peer_fd_ = -1;
    std::unique_ptr<PeerConnection> conn_;
};
