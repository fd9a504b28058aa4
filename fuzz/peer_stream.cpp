#include "peer_stream.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

PeerStream::PeerStream(const uint8_t* data, size_t size) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
    int buffer = 1 << 20;
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fds[1], data + done, size - done);
        if (n <= 0) std::abort();  // the fuzzer's -max_len keeps inputs far below the buffer
        done += static_cast<size_t>(n);
    }
    shutdown(fds[1], SHUT_WR);
    peer_fd_ = fds[1];
    // A short send timeout: nobody reads what we send.
    conn_ = std::make_unique<PeerConnection>(fds[0], 100);
}

PeerStream::~PeerStream() {
    conn_.reset();
    close(peer_fd_);
}
