/*
 * Implements PeerConnection. Sends go straight through the current socket I/O functions, while
 * reads fill in_, whose first start_ bytes are already consumed. read_bytes pulls data with
 * read_available until enough is buffered. Between one-millisecond delays it checks its own
 * timeout, the optional total bound and keep_waiting. A failure stores its text in error_ and
 * closes the socket, so later sends and reads fail.
 */
#include "net/connection.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/clock.h"
#include "net/socket_io.h"
#include "net/wire.h"

namespace {

// Far more than any legitimate burst of messages. A flood is taken no further than this
// ahead of its reader: the rest stays in the network, whose flow control slows the sender.
constexpr size_t RECEIVE_BUFFER_LIMIT = 64 * 1024;
constexpr size_t READ_CHUNK = 4096;

}  // namespace

PeerConnection::PeerConnection(int fd, int send_timeout_ms) : fd_(fd) {
    if (fd_ < 0) return;
    // For example, 2500 ms becomes 2 s and 500000 µs; a send blocked longer than that gives up.
    timeval tv{send_timeout_ms / 1000, (send_timeout_ms % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

PeerConnection::~PeerConnection() { close(); }

void PeerConnection::close() {
    // open_ keeps the descriptor from being closed twice; with fd -1 there is none to close.
    if (open_ && fd_ >= 0) ::close(fd_);
    open_ = false;
}

void PeerConnection::fail(const std::string& why) {
    error_ = why;
    close();
}

bool PeerConnection::send_bytes(const void* data, size_t length) {
    if (!open_) return false;
    std::string why;
    if (current_socket_io().send(fd_, static_cast<const uint8_t*>(data), length, &why)) return true;
    fail(why);
    return false;
}

bool PeerConnection::send_int32(int32_t value) {
    std::vector<uint8_t> bytes;
    put_int32(&bytes, value);
    return send_bytes(bytes);
}

bool PeerConnection::read_available(size_t limit) {
    const SocketIo io = current_socket_io();
    size_t taken = 0;
    while (open_ && taken < limit) {
        uint8_t chunk[READ_CHUNK];
        std::string why;
        // Each read takes at most one chunk and never more than the limit left. A return of 0 ends
        // the loop without failing, while a negative one closes the connection with its reason.
        long n = io.receive(fd_, chunk, std::min(sizeof chunk, limit - taken), &why);
        if (n == 0) break;
        if (n < 0) {
            fail(why);
            return false;
        }
        in_.insert(in_.end(), chunk, chunk + n);
        taken += static_cast<size_t>(n);
    }
    return open_;
}

bool PeerConnection::receive_pending() {
    if (!open_) return false;
    // A full buffer still reports an open connection and leaves the rest in the network.
    if (buffered_size() >= RECEIVE_BUFFER_LIMIT) return true;
    return read_available(RECEIVE_BUFFER_LIMIT - buffered_size());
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
    // The total bound's clock starts at the first read after limit_reads_to and keeps running
    // across the reads that follow.
    if (total_ms_ && !total_started_) {
        total_start_ = start;
        total_started_ = true;
    }
    while (buffered_size() < length) {
        if (!read_available(length - buffered_size())) {
            if (error_.empty()) error_ = "the connection is closed";
            return Wait::Failed;
        }
        if (buffered_size() >= length) break;
        const uint32_t now = ticks();
        // Unsigned subtraction keeps elapsed time right across one wraparound of ticks().
        if (now - start >= timeout_ms) {
            fail("the other player did not answer");
            return Wait::Failed;
        }
        if (total_ms_ && now - total_start_ >= total_ms_) {
            fail("the other player's answers came too slowly");
            return Wait::Failed;
        }
        if (keep_waiting && !keep_waiting()) return Wait::Cancelled;
        delay_ms(1);
    }
    std::memcpy(out, buffered(), length);
    consume(length);
    return Wait::Done;
}

void PeerConnection::limit_reads_to(uint32_t total_ms) {
    total_ms_ = total_ms;
    total_started_ = false;
}

PeerConnection::Wait PeerConnection::read_int32(int32_t* value, uint32_t timeout_ms,
                                                const std::function<bool()>& keep_waiting) {
    uint8_t bytes[4];
    Wait w = read_bytes(bytes, sizeof bytes, timeout_ms, keep_waiting);
    if (w == Wait::Done) *value = get_int32(bytes);
    return w;
}
