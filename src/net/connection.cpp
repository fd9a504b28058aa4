#include "net/connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/clock.h"
#include "net/wire.h"

namespace {

// Far more than any legitimate burst of messages, so a flood is drained within a few
// passes; a flooding peer is still read over several of them.
constexpr size_t RECEIVE_LIMIT_PER_CALL = 1024 * 1024;
constexpr size_t READ_CHUNK = 4096;
const char* const kPeerClosed = "the other player closed the connection";

bool readable_now(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

}  // namespace

PeerConnection::PeerConnection(int fd, int send_timeout_ms) : fd_(fd) {
    timeval tv{send_timeout_ms / 1000, (send_timeout_ms % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

PeerConnection::~PeerConnection() { close(); }

void PeerConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void PeerConnection::fail(const std::string& why) {
    error_ = why;
    close();
}

bool PeerConnection::send_bytes(const void* data, size_t length) {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        if (fd_ < 0) return false;
        // MSG_NOSIGNAL: a peer that has gone is an error here, not a SIGPIPE.
        ssize_t n = ::send(fd_, p, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            fail("the other player stopped reading");
            return false;
        }
        if (n <= 0) {
            fail(errno == EPIPE || errno == ECONNRESET ? kPeerClosed : std::strerror(errno));
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool PeerConnection::send_int32(int32_t value) {
    std::vector<uint8_t> bytes;
    put_int32(&bytes, value);
    return send_bytes(bytes);
}

bool PeerConnection::read_available(size_t limit) {
    size_t taken = 0;
    while (fd_ >= 0 && taken < limit && readable_now(fd_)) {
        uint8_t chunk[READ_CHUNK];
        ssize_t n = ::recv(fd_, chunk, std::min(sizeof chunk, limit - taken), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n == 0) {
            fail(kPeerClosed);
            return false;
        }
        if (n < 0) {
            fail(errno == ECONNRESET ? kPeerClosed : std::strerror(errno));
            return false;
        }
        in_.insert(in_.end(), chunk, chunk + n);
        taken += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

bool PeerConnection::receive_pending() {
    if (fd_ < 0) return false;
    return read_available(RECEIVE_LIMIT_PER_CALL);
}

void PeerConnection::consume(size_t length) {
    start_ += std::min(length, buffered_size());
    // Moving the rest to the front only once it is no more than what was consumed keeps
    // a long run of small messages linear in its bytes.
    if (start_ == in_.size()) {
        in_.clear();
        start_ = 0;
    } else if (start_ >= in_.size() - start_) {
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}

PeerConnection::Wait PeerConnection::read_bytes(void* out, size_t length, uint32_t timeout_ms,
                                                const std::function<bool()>& keep_waiting) {
    uint32_t start = ticks();
    while (buffered_size() < length) {
        if (!read_available(length - buffered_size())) {
            if (error_.empty()) error_ = "the connection is closed";
            return Wait::Failed;
        }
        if (buffered_size() >= length) break;
        if (ticks() - start >= timeout_ms) {
            fail("the other player did not answer");
            return Wait::Failed;
        }
        if (keep_waiting && !keep_waiting()) return Wait::Cancelled;
        delay_ms(1);
    }
    std::memcpy(out, buffered(), length);
    consume(length);
    return Wait::Done;
}

PeerConnection::Wait PeerConnection::read_int32(int32_t* value, uint32_t timeout_ms,
                                                const std::function<bool()>& keep_waiting) {
    uint8_t bytes[4];
    Wait w = read_bytes(bytes, sizeof bytes, timeout_ms, keep_waiting);
    if (w == Wait::Done) *value = get_int32(bytes);
    return w;
}
