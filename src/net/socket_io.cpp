/*
 * Implements the real socket pair behind SocketIo and keeps the active pair in file-local state,
 * which connections obtain through current_socket_io. A replacement may swap either function
 * alone, and reset_socket_io restores both real ones.
 */
#include "net/socket_io.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

const char* const kPeerClosed = "the other player closed the connection";

namespace {

long socket_receive(int fd, uint8_t* into, size_t max, std::string* why) {
    for (;;) {
        // MSG_DONTWAIT makes only this call non-blocking, so it returns at once even on a blocking
        // socket.
        ssize_t n = ::recv(fd, into, max, MSG_DONTWAIT);
        if (n > 0) return static_cast<long>(n);
        // Interrupted by a signal: try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        *why = n == 0 || errno == ECONNRESET ? kPeerClosed : std::strerror(errno);
        return -1;
    }
}

bool socket_send(int fd, const uint8_t* data, size_t length, std::string* why) {
    while (length > 0) {
        // MSG_NOSIGNAL: a peer that has gone is an error here, not a SIGPIPE.
        ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // On a blocking socket, EAGAIN means the send timeout ran out with nothing taken.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            *why = "the other player stopped reading";
            return false;
        }
        if (n <= 0) {
            *why = errno == EPIPE || errno == ECONNRESET ? kPeerClosed : std::strerror(errno);
            return false;
        }
        // A partial write advances the data and loops until every byte is out.
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

const SocketIo kReal = {socket_receive, socket_send};
SocketIo io = kReal;

}  // namespace

void set_socket_io(const SocketIo& replacement) {
    io.receive = replacement.receive ? replacement.receive : kReal.receive;
    io.send = replacement.send ? replacement.send : kReal.send;
}

void reset_socket_io() { io = kReal; }

SocketIo current_socket_io() { return io; }
