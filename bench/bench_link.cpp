// The one-way delay of the game's own message pattern through a network link of 50 ms:
// a board, then at once a one-byte message (a landing that blanks the opponent, a game
// that ends with its result), timed from the board's send to the one-byte message's
// arrival at the peer, with TCP_NODELAY on the sender (as the game sets it) and without.
//
// The link is real to TCP: two network namespaces of their own, each with a TUN device,
// and a thread that carries every IP packet from one device to the other 50 ms later, in
// both directions. The acknowledgements take 50 ms too, which is what Nagle's algorithm
// waits for: a relay between two loopback sockets acknowledges at once and hides it.
// Needs root (CAP_NET_ADMIN) and /dev/net/tun; without them the benchmark is skipped.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "net/connection.h"
#include "net/wire.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto LINK_DELAY = std::chrono::milliseconds(50);
constexpr int PORT = NETWORK_PORT;

// A TUN device in the calling thread's network namespace, up, with a point-to-point
// address; -1 when that cannot be done.
int open_tun(const char* name, const char* local, const char* remote) {
    int fd = open("/dev/net/tun", O_RDWR);
    if (fd < 0) return -1;
    ifreq ifr{};
    ifr.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::strncpy(ifr.ifr_name, name, IFNAMSIZ - 1);
    const std::string up = std::string("ip link set lo up && ip addr add ") + local + " peer " +
                           remote + " dev " + name + " && ip link set " + name + " up";
    if (ioctl(fd, TUNSETIFF, &ifr) != 0 || std::system(up.c_str()) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Two namespaces joined by a 50 ms link; `near` is this thread's end, `far` the other's,
// where a socket listens on PORT.
struct SlowLink {
    int tun[2] = {-1, -1};
    int listener = -1;
    std::atomic<bool> stop{false};
    std::thread carrier;

    bool open() {
        if (unshare(CLONE_NEWNET) != 0) return false;
        tun[0] = open_tun("obrixa", "10.77.0.1", "10.77.0.2");
        // The far end is made by a thread of its own in a namespace of its own; its
        // devices and sockets stay there when the thread has gone.
        std::thread far([this] {
            if (unshare(CLONE_NEWNET) != 0) return;
            tun[1] = open_tun("obrixb", "10.77.0.2", "10.77.0.1");
            listener = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = address("10.77.0.2");
            if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
                listen(listener, 1) != 0) {
                close(listener);
                listener = -1;
            }
        });
        far.join();
        if (tun[0] < 0 || tun[1] < 0 || listener < 0) return false;
        carrier = std::thread([this] { carry(); });
        return true;
    }

    ~SlowLink() {
        stop = true;
        if (carrier.joinable()) carrier.join();
        for (int fd : {tun[0], tun[1], listener})
            if (fd >= 0) close(fd);
    }

    static sockaddr_in address(const char* ip) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(PORT);
        inet_pton(AF_INET, ip, &a.sin_addr);
        return a;
    }

    struct Packet {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
    };

    // Every packet leaves the other device LINK_DELAY after it entered one.
    void carry() {
        std::deque<Packet> queue[2];  // toward tun[0], toward tun[1]
        while (!stop) {
            pollfd p[2] = {{tun[0], POLLIN, 0}, {tun[1], POLLIN, 0}};
            poll(p, 2, 1);
            for (int i = 0; i < 2; i++) {
                if (!(p[i].revents & POLLIN)) continue;
                std::vector<uint8_t> packet(65536);
                ssize_t n = read(tun[i], packet.data(), packet.size());
                if (n <= 0) continue;
                packet.resize(static_cast<size_t>(n));
                queue[1 - i].push_back({Clock::now() + LINK_DELAY, std::move(packet)});
            }
            for (int i = 0; i < 2; i++) {
                while (!queue[i].empty() && queue[i].front().due <= Clock::now()) {
                    const std::vector<uint8_t>& b = queue[i].front().bytes;
                    if (write(tun[i], b.data(), b.size()) < 0) {
                    }
                    queue[i].pop_front();
                }
            }
        }
    }
};

void set_no_delay(int fd, int on) { setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); }

// state.range(0): 1 with TCP_NODELAY on the sender, 0 without.
void BM_BoardThenOneByteThroughA50msLink(benchmark::State& state) {
    SlowLink link;
    if (!link.open()) {
        state.SkipWithError("needs root and /dev/net/tun for a link of its own");
        return;
    }
    int sender_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in far = SlowLink::address("10.77.0.2");
    if (connect(sender_fd, reinterpret_cast<sockaddr*>(&far), sizeof far) != 0) {
        state.SkipWithError("cannot connect through the link");
        close(sender_fd);
        return;
    }
    int receiver_fd = accept(link.listener, nullptr, nullptr);
    // The receiver is the game on the other side: it sets TCP_NODELAY as the game does.
    set_no_delay(receiver_fd, 1);
    set_no_delay(sender_fd, static_cast<int>(state.range(0)));
    PeerConnection sender(sender_fd), receiver(receiver_fd);
    std::vector<uint8_t> cells(200, 2);
    const std::vector<uint8_t> board = encode_board(cells.data(), cells.size());
    const std::vector<uint8_t> blank = encode_code(MSG_BLANK);
    std::vector<uint8_t> got(board.size() + blank.size());
    for (auto _ : state) {
        const auto sent = Clock::now();
        sender.send_bytes(board);
        sender.send_bytes(blank);
        if (receiver.read_bytes(got.data(), got.size(), 5000) != PeerConnection::Wait::Done) {
            state.SkipWithError("the messages did not arrive");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - sent).count());
        // The game's messages come a landing apart: the link is quiet before the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}
BENCHMARK(BM_BoardThenOneByteThroughA50msLink)
    ->ArgName("nodelay")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
