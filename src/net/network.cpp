#include "net/network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/log.h"

const char* error_msg = nullptr;

namespace {

int listening_fd = -1;
std::string error_text;  // owns the text error_msg points at

void set_error(const char* text) {
    error_text = text;
    error_msg = error_text.c_str();
}

// Logs "<what>: <system error>" and keeps the system's text for the player.
int fail(const char* function, const char* what) {
    const char* why = std::strerror(errno);
    log_line(function, "%s: %s\n", what, why);
    set_error(why);
    return -1;
}

bool set_blocking(int fd, bool blocking) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

// A failed set-up leaves no half-made socket behind: the next call starts afresh.
int abandon_listening(const char* what) {
    int r = fail("Server_AwaitConnection", what);
    close(listening_fd);
    listening_fd = -1;
    return r;
}

bool create_listening_socket(int port) {
    const char* fn = "Server_AwaitConnection";
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    listening_fd = socket(AF_INET, SOCK_STREAM, 0);
    error_msg = nullptr;
    if (listening_fd < 0) {
        fail(fn, "unable to create socket");
        return false;
    }
    if (!set_blocking(listening_fd, false)) {
        abandon_listening("unable to make socket non-blocking");
        return false;
    }
    int one = 1;
    if (setsockopt(listening_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0)
        log_line(fn, "WARNING: setsockopt(...,SO_REUSEADDR) failed. You may have to wait a\n"
                     "\tfew minutes before you can try to be the server again.\n");
    if (bind(listening_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
        abandon_listening("unable to bind socket (for listening)");
        return false;
    }
    if (listen(listening_fd, 16) < 0) {
        abandon_listening("unable to listen on socket");
        return false;
    }
    log_line(fn, "accepting connections on port %d, socketfd %d\n", port, listening_fd);
    return true;
}

void log_caller(int fd, const sockaddr_in& from) {
    char name[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&from), sizeof from, name, sizeof name,
                    nullptr, 0, NI_NAMEREQD) == 0)
        log_line("Server_AwaitConnection", "connection from %s, socketfd %d.\n", name, fd);
    else
        log_line("Server_AwaitConnection",
                 "connection from some unresolvable IP address, socketfd %d.\n", fd);
}

// Every message of the game is small and latency is what matters: each goes out at once
// instead of waiting for the acknowledgement of the one before it (Nagle's algorithm).
void send_without_delay(const char* function, int fd) {
    int one = 1;
    if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) < 0)
        log_line(function, "WARNING: setsockopt(...,TCP_NODELAY) failed.\n");
}

// connect() bounded in time: a server that never answers does not freeze the game.
bool connect_within(int fd, const sockaddr_in& addr, int timeout_ms) {
    if (!set_blocking(fd, false)) return false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) < 0) {
        if (errno != EINPROGRESS) return false;
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do {
            ready = poll(&p, 1, timeout_ms);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) errno = ETIMEDOUT;
        if (ready <= 0) return false;
        int err = 0;
        socklen_t len = sizeof err;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return false;
        if (err) {
            errno = err;
            return false;
        }
    }
    return set_blocking(fd, true);
}

}  // namespace

int Network_Init() { return 0; }
void Network_Quit() {}

int Server_AwaitConnection(int port) {
    const char* fn = "Server_AwaitConnection";
    if (listening_fd < 0 && !create_listening_socket(port)) return -1;
    pollfd p{listening_fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return -1;
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    int fd = accept(listening_fd, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (fd < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            fail(fn, "unable to accept on listening socket");
        return -1;
    }
    linger off{0, 0};
    if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off) < 0)
        log_line(fn, "WARNING: setsockopt(...,SO_LINGER) failed. You may have to wait a few\n"
                     "\tminutes before you can try to be the server again.\n");
    set_blocking(fd, true);
    send_without_delay(fn, fd);
    log_caller(fd, from);
    return fd;
}

void Server_StopListening() {
    if (listening_fd < 0) return;
    close(listening_fd);
    listening_fd = -1;
}

int Client_Connect(const char* host, int port) {
    const char* fn = "Client_Connect";
    error_msg = nullptr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
        log_line(fn, "unable to resolve [%s]: unknown hostname\n", host);
        set_error("unknown hostname");
        return -1;
    }
    const char* official = found->ai_canonname ? found->ai_canonname : host;
    log_line(fn, "connecting to %s:%d ...\n", official, port);
    sockaddr_in addr = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string name = official;
    freeaddrinfo(found);

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return fail(fn, "unable to create socket");
    if (!connect_within(fd, addr, CONNECT_TIMEOUT_MS)) {
        fail(fn, "unable to connect");
        close(fd);
        return -1;
    }
    send_without_delay(fn, fd);
    log_line(fn, "connected to %s:%d, socketfd %d.\n", name.c_str(), port, fd);
    return fd;
}
