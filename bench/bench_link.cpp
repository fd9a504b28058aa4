// A board message from one game to the other through a link that holds every chunk of
// bytes 50 ms: the time from the sending of a board and the score right after it (as a
// landing that clears rows sends them) to their arrival whole at the peer, which answers
// with a message of its own. Without TCP_NODELAY the score may wait for the
// acknowledgement of the board.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "bad_link.h"
#include "net/connection.h"
#include "net/network.h"
#include "net/wire.h"
#include "support.h"

namespace {

void BM_BoardThroughSlowLink(benchmark::State& state) {
    const int server_port = free_loopback_port();
    int relay_port = free_loopback_port();
    if (relay_port == server_port) relay_port++;
    LinkPlan plan;
    plan.min_delay_ms = plan.max_delay_ms = 50;
    plan.single_bytes = false;
    BadLinkRelay relay(relay_port, server_port, plan);
    Server_AwaitConnection(server_port);  // listens
    const int client_fd = Client_Connect("127.0.0.1", relay_port);
    int server_fd = -1;
    while (server_fd < 0) server_fd = Server_AwaitConnection(server_port);
    PeerConnection sender(server_fd), receiver(client_fd);
    const std::vector<uint8_t> score = encode_score(1200);
    std::vector<uint8_t> cells(200, 2);
    const std::vector<uint8_t> board = encode_board(cells.data(), cells.size());
    std::vector<uint8_t> got(score.size() + board.size());
    for (auto _ : state) {
        const auto sent = std::chrono::steady_clock::now();
        sender.send_bytes(board);
        sender.send_bytes(score);
        if (receiver.read_bytes(got.data(), got.size(), 5000) != PeerConnection::Wait::Done) {
            state.SkipWithError("the board did not arrive");
            break;
        }
        const auto arrived = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(arrived - sent).count());
        receiver.send_bytes(score);
        std::vector<uint8_t> answer(score.size());
        sender.read_bytes(answer.data(), answer.size(), 5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
BENCHMARK(BM_BoardThroughSlowLink)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
