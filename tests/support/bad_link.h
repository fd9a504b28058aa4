// A relay between two game instances that behaves like a poor network: every chunk of
// bytes is held back for a while (its order kept), then handed on in pieces cut at random
// places, with a pause between the pieces long enough for the reader to wake and find a
// message only partly there; and once the whole link stalls for some seconds. It serves
// one connection and runs on a thread of its own.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <thread>
#include <vector>

struct LinkPlan {
    int min_delay_ms = 50;
    int max_delay_ms = 150;
    int most_pieces = 4;      // a chunk is cut into 1 to this many pieces ...
    int piece_gap_ms = 15;    // ... handed on this far apart
    int stall_at_chunk = -1;  // the stall starts when this chunk (counted from 0) arrives
    int stall_ms = 5000;
};

class BadLinkRelay {
public:
    // Listens on the loopback port `listen_port`; its one caller is joined to `target_port`.
    BadLinkRelay(int listen_port, int target_port, LinkPlan plan)
        : target_port_(target_port), plan_(plan) {
        listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a = loopback(listen_port);
        if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(listen_fd_, 1) != 0) {
            close(listen_fd_);
            listen_fd_ = -1;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~BadLinkRelay() {
        stop_ = true;
        thread_.join();
        for (int fd : {listen_fd_, ends_[0], ends_[1]})
            if (fd >= 0) close(fd);
    }
    bool listening() const { return listen_fd_ >= 0; }
    bool stalled_once() const { return stalled_; }
    int chunks() const { return chunks_; }
    int chunks_cut() const { return chunks_cut_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        uint8_t byte;
    };

    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    static void no_delay(int fd) {
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }

    bool join() {
        pollfd p{listen_fd_, POLLIN, 0};
        while (!stop_ && poll(&p, 1, 20) <= 0) {
        }
        if (stop_) return false;
        ends_[0] = accept(listen_fd_, nullptr, nullptr);
        if (ends_[0] < 0) return false;
        // The target may not be listening yet: it is called for up to ten seconds.
        sockaddr_in a = loopback(target_port_);
        for (int tries = 0; tries < 100 && !stop_; tries++) {
            ends_[1] = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(ends_[1], reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                for (int fd : ends_) no_delay(fd);
                return true;
            }
            close(ends_[1]);
            ends_[1] = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Takes what end `from` sent into the queue toward the other end.
    bool take(int from) {
        uint8_t chunk[4096];
        ssize_t n = recv(ends_[from], chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        const Clock::time_point now = Clock::now();
        if (chunks_++ == plan_.stall_at_chunk) {
            stall_until_ = now + std::chrono::milliseconds(plan_.stall_ms);
            stalled_ = true;
        }
        std::uniform_int_distribution<int> delay(plan_.min_delay_ms, plan_.max_delay_ms);
        Clock::time_point due = now + std::chrono::milliseconds(delay(random_));
        std::deque<Held>& q = queue_[1 - from];
        if (!q.empty() && q.back().due > due) due = q.back().due;  // never reordered
        // Each byte starts a new piece with the chance that gives the planned number.
        std::uniform_int_distribution<int> cut(1, std::max(1, static_cast<int>(n) - 1));
        const int cuts = std::uniform_int_distribution<int>(0, plan_.most_pieces - 1)(random_);
        std::vector<bool> starts_piece(static_cast<size_t>(n), false);
        for (int c = 0; c < cuts && n > 1; c++)
            starts_piece[static_cast<size_t>(cut(random_))] = true;
        if (cuts > 0 && n > 1) chunks_cut_++;
        for (ssize_t i = 0; i < n; i++) {
            if (starts_piece[static_cast<size_t>(i)])
                due += std::chrono::milliseconds(plan_.piece_gap_ms);
            q.push_back({due, chunk[i]});
        }
        return true;
    }

    // Hands on what is due toward end `to`, a piece per send.
    void deliver(int to) {
        std::deque<Held>& q = queue_[to];
        const Clock::time_point now = Clock::now();
        if (now < stall_until_) return;
        while (!q.empty() && q.front().due <= now) {
            uint8_t bytes[4096];
            size_t n = 0;
            const Clock::time_point piece = q.front().due;
            do {
                bytes[n++] = q.front().byte;
                q.pop_front();
            } while (!q.empty() && q.front().due == piece && n < sizeof bytes);
            if (send(ends_[to], bytes, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) {
                q.clear();
                return;
            }
        }
    }

    void run() {
        if (listen_fd_ < 0 || !join()) return;
        bool open[2] = {true, true};
        while (!stop_ && (open[0] || open[1] || !queue_[0].empty() || !queue_[1].empty())) {
            pollfd p[2] = {{open[0] ? ends_[0] : -1, POLLIN, 0},
                           {open[1] ? ends_[1] : -1, POLLIN, 0}};
            poll(p, 2, 1);
            for (int i = 0; i < 2; i++)
                if (open[i] && (p[i].revents & (POLLIN | POLLHUP)) && !take(i)) open[i] = false;
            for (int i = 0; i < 2; i++) {
                deliver(i);
                // An end that closed is closed toward the other once its bytes are through.
                if (!open[1 - i] && queue_[i].empty()) shutdown(ends_[i], SHUT_WR);
            }
        }
    }

    int listen_fd_ = -1;
    int ends_[2] = {-1, -1};  // the caller, the target
    int target_port_;
    LinkPlan plan_;
    std::deque<Held> queue_[2];  // bytes on their way to end 0 and end 1
    Clock::time_point stall_until_{};
    std::atomic<bool> stop_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<int> chunks_{0};
    std::atomic<int> chunks_cut_{0};
    std::mt19937 random_{7741};
    std::thread thread_;
};
