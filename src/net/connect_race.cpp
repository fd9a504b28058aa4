/*
 * Opens a TCP connection to whichever of several addresses answers first, racing non-blocking
 * connects. interleave_families orders the addresses. connect_first then starts them one by one,
 * each after the one before has had head_start_ms. It polls all pending sockets until one
 * connects, all fail, or the overall timeout passes. The winner goes back to blocking mode and
 * every other socket is closed.
 */
#include "net/connect_race.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

struct Attempt {
    int fd;
    size_t index;
};

// Starts a non-blocking connect; fd -1 with *error set when it failed at once.
int start_connect(const Endpoint& e, bool* done, int* error) {
    *done = false;
    int fd = socket(e.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    // A connect can finish at once with 0, and any errno other than EINPROGRESS is an immediate
    // failure.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&e.address), e.length) == 0) {
        *done = true;
        return fd;
    }
    if (errno == EINPROGRESS) return fd;
    *error = errno;
    close(fd);
    return -1;
}

// Once poll reports a pending connect, SO_ERROR holds its result: 0 when connected, otherwise the
// errno it failed with.
int socket_error(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return errno;
    return err;
}

bool make_blocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

std::vector<Endpoint> interleave_families(const std::vector<Endpoint>& resolved) {
    std::vector<Endpoint> v6, v4;
    for (const Endpoint& e : resolved) (e.address.ss_family == AF_INET6 ? v6 : v4).push_back(e);
    std::vector<Endpoint> out;
    for (size_t i = 0; i < v6.size() || i < v4.size(); i++) {
        if (i < v6.size()) out.push_back(v6[i]);
        if (i < v4.size()) out.push_back(v4[i]);
    }
    return out;
}

RaceOutcome connect_first(const std::vector<Endpoint>& endpoints, int timeout_ms,
                          int head_start_ms) {
    RaceOutcome out;
    out.error = ETIMEDOUT;
    const Clock::time_point start = Clock::now();
    std::vector<Attempt> pending;
    size_t next = 0;
    int next_at_ms = 0;  // when the next endpoint may start
    while (out.fd < 0) {
        const int now_ms = elapsed_ms(start);
        if (now_ms >= timeout_ms) {
            out.error = ETIMEDOUT;
            break;
        }
        // A new attempt starts when its head start is over, or at once when nothing is pending, so
        // an immediate failure moves straight on. With head_start_ms 250, the second address
        // starts at 250 ms unless the first fails earlier.
        if (next < endpoints.size() && (now_ms >= next_at_ms || pending.empty())) {
            bool done = false;
            int fd = start_connect(endpoints[next], &done, &out.error);
            if (done) {
                out.fd = fd;
                out.winner = next;
            } else if (fd >= 0) {
                pending.push_back({fd, next});
                next_at_ms = now_ms + head_start_ms;
            }
            next++;
            continue;
        }
        if (pending.empty()) break;  // every endpoint failed
        int wait_ms = timeout_ms - now_ms;
        // The poll sleeps only until the overall deadline or the next start time, whichever comes
        // first.
        if (next < endpoints.size() && next_at_ms - now_ms < wait_ms) wait_ms = next_at_ms - now_ms;
        std::vector<pollfd> polled;
        for (const Attempt& a : pending) polled.push_back({a.fd, POLLOUT, 0});
        if (poll(polled.data(), polled.size(), wait_ms < 0 ? 0 : wait_ms) < 0 && errno != EINTR) {
            out.error = errno;
            break;
        }
        // Walking backwards keeps polled and pending aligned while entries are erased. A second
        // socket that connects in the same round finds out.fd already set, so it is closed.
        for (size_t i = polled.size(); i-- > 0;) {
            if (!polled[i].revents) continue;
            const int err = socket_error(pending[i].fd);
            if (err == 0 && out.fd < 0) {
                out.fd = pending[i].fd;
                out.winner = pending[i].index;
            } else {
                if (err) out.error = err;
                close(pending[i].fd);
                // A refusal hands the turn to the next address at once.
                next_at_ms = elapsed_ms(start);
            }
            pending.erase(pending.begin() + static_cast<long>(i));
        }
    }
    for (const Attempt& a : pending) close(a.fd);
    if (out.fd >= 0 && !make_blocking(out.fd)) {
        out.error = errno;
        close(out.fd);
        out.fd = -1;
    }
    return out;
}
