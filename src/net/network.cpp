/*
 * Opens the game's single TCP connection on POSIX sockets. On the server side, one non-blocking
 * listening socket is kept in file-local state: the first Server_AwaitConnection creates it, every
 * later poll reuses it, and Server_StopListening closes it. Each call checks for a waiting caller
 * without blocking and returns an accepted socket switched to blocking mode. On the client side,
 * the typed address is parsed and resolved to endpoints of both families, and connections are
 * raced through connect_first. Failures are logged and their text kept in error_msg, which lets a
 * polling caller tell "no caller yet" from a real failure.
 */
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
#include <vector>

#include "core/log.h"
#include "net/connect_race.h"
#include "net/server_address.h"

// Null while nothing has failed; create_listening_socket and Client_Connect clear it before they
// try.
const char* error_msg = nullptr;

namespace {

int listening_fd = -1;
std::string error_text;  // owns the text error_msg points at

void set_error(const char* text) {
    error_text = text;
    // error_msg points into error_text, so it stays valid until the next set_error replaces the
    // text.
    error_msg = error_text.c_str();
}

// Logs "<what>: <system error>" and keeps the system's text for the player.
int fail(const char* function, const char* what) {
    // errno is read first, before any further call can overwrite it.
    const char* why = std::strerror(errno);
    log_line(function, "%s: %s\n", what, why);
    set_error(why);
    return -1;
}

bool set_blocking(int fd, bool blocking) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    // Only O_NONBLOCK changes; the other status flags are kept.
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

// One socket for both families: IPv6 with IPv4-mapped callers. A machine without IPv6
// gets an IPv4 socket instead.
int make_listening_socket(int port, socklen_t* length, sockaddr_storage* addr) {
    *addr = sockaddr_storage{};
    int fd = socket(AF_INET6, SOCK_STREAM, 0);
    if (fd >= 0) {
        int off = 0;
        // If IPV6_V6ONLY cannot be turned off, this socket would miss IPv4 callers, so it is
        // closed and the IPv4 path below is taken.
        if (setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0) {
            auto* a6 = reinterpret_cast<sockaddr_in6*>(addr);
            a6->sin6_family = AF_INET6;
            a6->sin6_addr = in6addr_any;
            a6->sin6_port = htons(static_cast<uint16_t>(port));
            *length = sizeof *a6;
            return fd;
        }
        close(fd);
    }
    // Reached when no IPv6 socket could be made or dual-stack could not be enabled; addr was
    // zeroed above, so its unused bytes stay zero.
    auto* a4 = reinterpret_cast<sockaddr_in*>(addr);
    a4->sin_family = AF_INET;
    a4->sin_addr.s_addr = htonl(INADDR_ANY);
    a4->sin_port = htons(static_cast<uint16_t>(port));
    *length = sizeof *a4;
    // A failed socket() here returns -1, which the caller reports.
    return socket(AF_INET, SOCK_STREAM, 0);
}

bool create_listening_socket(int port) {
    const char* fn = "Server_AwaitConnection";
    sockaddr_storage addr;
    socklen_t addr_length = 0;
    listening_fd = make_listening_socket(port, &addr_length, &addr);
    // Cleared before the checks below so that only this set-up's failure is reported.
    error_msg = nullptr;
    if (listening_fd < 0) {
        fail(fn, "unable to create socket");
        return false;
    }
    // Non-blocking, so accept in Server_AwaitConnection returns EAGAIN instead of waiting when no
    // caller has arrived.
    if (!set_blocking(listening_fd, false)) {
        abandon_listening("unable to make socket non-blocking");
        return false;
    }
    int one = 1;
    // Lets bind take a port whose earlier connections are still closing; a failure here is only a
    // warning.
    if (setsockopt(listening_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0)
        log_line(fn,
                 "WARNING: setsockopt(...,SO_REUSEADDR) failed. You may have to wait a\n"
                 "\tfew minutes before you can try to be the server again.\n");
    if (bind(listening_fd, reinterpret_cast<sockaddr*>(&addr), addr_length) < 0) {
        abandon_listening("unable to bind socket (for listening)");
        return false;
    }
    // Up to 16 callers may queue at the kernel; each poll accepts at most one.
    if (listen(listening_fd, 16) < 0) {
        abandon_listening("unable to listen on socket");
        return false;
    }
    log_line(fn, "accepting connections on port %d, socketfd %d\n", port, listening_fd);
    log_line(fn, "takes %s\n",
             addr.ss_family == AF_INET6 ? "IPv6 and IPv4 callers" : "IPv4 callers only");
    return true;
}

void log_caller(int fd, const sockaddr_storage& from, socklen_t length) {
    char name[NI_MAXHOST];
    // NI_NAMEREQD makes the lookup fail, instead of returning the numeric form, when the address
    // has no name; that failure selects the second message.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&from), length, name, sizeof name, nullptr, 0,
                    NI_NAMEREQD) == 0)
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

// The typed server's addresses, both families, in the order to try them.
bool resolve_server(const ServerAddress& server, std::vector<Endpoint>* endpoints,
                    std::string* official) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    // AI_CANONNAME asks for the official name used in the log; the port goes in as text so each
    // result carries it.
    if (getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return false;
    *official = found->ai_canonname ? found->ai_canonname : server.host;
    std::vector<Endpoint> resolved;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        // Only IPv4 and IPv6 results are kept.
        if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
        Endpoint e{};
        std::memcpy(&e.address, a->ai_addr, a->ai_addrlen);
        e.length = a->ai_addrlen;
        resolved.push_back(e);
    }
    // Freed only after the loop, since each endpoint holds its own copy of the address bytes.
    freeaddrinfo(found);
    *endpoints = interleave_families(resolved);
    // Also false when the lookup returned only other families.
    return !endpoints->empty();
}

std::string numeric_address(const Endpoint& e) {
    char text[NI_MAXHOST];
    // Numeric form only, so no reverse lookup is made; "?" when even that fails.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&e.address), e.length, text, sizeof text,
                    nullptr, 0, NI_NUMERICHOST) != 0)
        return "?";
    return text;
}

}  // namespace

int Network_Init() { return 0; }
void Network_Quit() {}

int Server_AwaitConnection(int port) {
    const char* fn = "Server_AwaitConnection";
    // The listening socket is made only when none is open; a failed set-up leaves listening_fd at
    // -1, so the next call tries again.
    if (listening_fd < 0 && !create_listening_socket(port)) return -1;
    pollfd p{listening_fd, POLLIN, 0};
    // A zero timeout returns at once; -1 with error_msg still null means no caller yet.
    if (poll(&p, 1, 0) <= 0) return -1;
    sockaddr_storage from{};
    socklen_t from_len = sizeof from;
    int fd = accept(listening_fd, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (fd < 0) {
        // EAGAIN or EWOULDBLOCK means there was nothing to accept after all, which leaves
        // error_msg unset so that polling continues.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            fail(fn, "unable to accept on listening socket");
        return -1;
    }
    // Linger off: close returns at once, and the normal close sequence runs in the background.
    linger off{0, 0};
    if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off) < 0)
        log_line(fn,
                 "WARNING: setsockopt(...,SO_LINGER) failed. You may have to wait a few\n"
                 "\tminutes before you can try to be the server again.\n");
    // On some systems an accepted socket inherits O_NONBLOCK from the listener, so blocking mode
    // is set explicitly.
    set_blocking(fd, true);
    send_without_delay(fn, fd);
    log_caller(fd, from, from_len);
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
    const ServerAddress server = parse_server_address(host, port);
    if (!server.ok) {
        log_line(fn, "unable to read [%s]: %s\n", host, server.error.c_str());
        // server.error is copied into error_text, so error_msg stays valid after server goes out
        // of scope.
        set_error(server.error.c_str());
        return -1;
    }
    std::vector<Endpoint> endpoints;
    std::string name;
    if (!resolve_server(server, &endpoints, &name)) {
        log_line(fn, "unable to resolve [%s]: unknown hostname\n", server.host.c_str());
        set_error("unknown hostname");
        return -1;
    }
    log_line(fn, "connecting to %s:%d ...\n", name.c_str(), server.port);
    // All endpoints race within CONNECT_TIMEOUT_MS; race.winner indexes endpoints.
    const RaceOutcome race = connect_first(endpoints, CONNECT_TIMEOUT_MS);
    if (race.fd < 0) {
        // errno takes the race's error, so fail logs that reason and keeps it for the player.
        errno = race.error;
        return fail(fn, "unable to connect");
    }
    send_without_delay(fn, race.fd);
    log_line(fn, "answered at %s\n", numeric_address(endpoints[race.winner]).c_str());
    log_line(fn, "connected to %s:%d, socketfd %d.\n", name.c_str(), server.port, race.fd);
    return race.fd;
}
