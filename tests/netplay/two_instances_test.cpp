// Two game processes on loopback, headless on the real clock: the server waits, the
// client calls, they shake hands, play one game (the client clears its board), exchange
// results and scores, agree on the levels, and the server's player stops.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bad_link.h"
#include "scripted_side.h"
#include "support.h"

namespace {

[[noreturn]] void run_instance(bool server, int port, const std::string& log_path) {
    if (!std::freopen(log_path.c_str(), "w", stdout)) _exit(100);
    _exit(play_scripted_side(server ? nullptr : "localhost", port));
}

// The text between "<label> [" and "]" in a log.
std::string logged(const std::string& log, const std::string& label) {
    size_t at = log.find(label + " [");
    if (at == std::string::npos) return "";
    at += label.size() + 2;
    return log.substr(at, log.find(']', at) - at);
}

struct Pair {
    int status[2] = {-1, -1};
    std::string log[2];  // server, client
    uint32_t took_ms = 0;
};

// The server listens on server_port, the client calls client_port; both play one game.
Pair play_pair(int server_port, int client_port) {
    TempDir dir;
    const std::string logs[2] = {dir.file("server.log"), dir.file("client.log")};
    const auto start = std::chrono::steady_clock::now();
    pid_t pids[2];
    for (int i = 0; i < 2; i++) {
        std::fflush(stdout);
        pids[i] = fork();
        if (pids[i] < 0) std::abort();
        if (pids[i] == 0) run_instance(i == 0, i == 0 ? server_port : client_port, logs[i]);
    }
    Pair out;
    bool running[2] = {true, true};
    for (int tenth = 0; tenth < 900 && (running[0] || running[1]); tenth++) {
        for (int i = 0; i < 2; i++)
            if (running[i] && waitpid(pids[i], &out.status[i], WNOHANG) == pids[i])
                running[i] = false;
        usleep(100 * 1000);
    }
    for (int i = 0; i < 2; i++) {
        if (!running[i]) continue;
        kill(pids[i], SIGKILL);
        waitpid(pids[i], &out.status[i], 0);
        ADD_FAILURE() << "instance " << i << " did not finish";
    }
    out.took_ms = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    for (int i = 0; i < 2; i++) out.log[i] = read_text_file(logs[i]);
    return out;
}

// Both sides end the one game with the same outcome: the client won, the server was
// neutral, nobody moved, and each side's picture of the other's board is that board.
void expect_one_game_agreed(const Pair& p) {
    const std::string& server_log = p.log[0];
    const std::string& client_log = p.log[1];
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(WIFEXITED(p.status[i])) << server_log << client_log;
        EXPECT_EQ(WEXITSTATUS(p.status[i]), 2) << "one game moves nobody";
    }
    // Each side reports its own result first: the client won, the server was neutral.
    EXPECT_NE(server_log.find("results 1 and 0, levels 2 and 2"), std::string::npos) << server_log;
    EXPECT_NE(client_log.find("results 0 and 1, levels 2 and 2"), std::string::npos) << client_log;
    EXPECT_EQ(logged(server_log, "own board"), logged(client_log, "peer board"));
    EXPECT_EQ(logged(client_log, "own board"), logged(server_log, "peer board"));
    EXPECT_EQ(logged(server_log, "own board").size(), 200u);
}

}  // namespace

TEST(TwoInstances, PlayOneGameOverLoopback) {
    int port = free_loopback_port();
    Pair p = play_pair(port, port);
    expect_one_game_agreed(p);
    EXPECT_NE(p.log[0].find("accepting connections on port " + std::to_string(port)),
              std::string::npos);
    EXPECT_NE(p.log[0].find("connection from"), std::string::npos) << p.log[0];
    EXPECT_NE(p.log[1].find("connected to"), std::string::npos) << p.log[1];
}

// Through a relay that holds every chunk 50 to 150 ms, hands it on in pieces with pauses
// between them (so readers find messages partly there) and once stalls for five seconds
// (during the handshake's last steps), the game ends the same way on both sides, and no
// wait runs into a timeout.
TEST(TwoInstances, PlayOneGameThroughABadLink) {
    const int server_port = free_loopback_port();
    int relay_port = free_loopback_port();
    if (relay_port == server_port) relay_port++;
    LinkPlan plan;
    plan.stall_at_chunk = 6;
    BadLinkRelay relay(relay_port, server_port, plan);
    ASSERT_TRUE(relay.listening());
    Pair p = play_pair(server_port, relay_port);
    expect_one_game_agreed(p);
    EXPECT_TRUE(relay.stalled_once());
    EXPECT_GT(relay.chunks(), 10);
    EXPECT_GT(relay.chunks_cut(), 5);
    for (const std::string& log : p.log)
        EXPECT_EQ(log.find("did not answer"), std::string::npos) << log;
}
