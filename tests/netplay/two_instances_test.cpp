// Two game processes on loopback, headless on the real clock: the server waits, the
// client calls, they shake hands, play one game (the client clears its board), exchange
// results and scores, agree on the levels, and the server's player stops.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/clock.h"
#include "display/display.h"
#include "netplay/network_game.h"
#include "core/options.h"
#include "play/play.h"
#include "support.h"
#include "display/color_style.h"

namespace {

void push_button(int code, bool pressed) {
    SDL_Event ev = joy_button(code, pressed);
    SDL_PushEvent(&ev);
}

bool is_server;
uint32_t game_seen_at;
bool pressed;

// The person at each instance: the client clears its board soon after the game starts;
// the server's player stops at the first notice after the game.
void scripted_delay(uint32_t ms) {
    SDL_Delay(ms);
    if (pressed) return;
    if (!is_server && State[0].falling) {
        if (!game_seen_at) game_seen_at = SDL_GetTicks();
        if (SDL_GetTicks() - game_seen_at > 800) {
            push_button(BUTTON_P1_WINS, false);
            pressed = true;
        }
    }
    // Notices wait in 5 ms naps; the game itself never sleeps that long.
    if (is_server && State[0].done && ms == 5) {
        push_button(BUTTON_START, true);
        pressed = true;
    }
}

[[noreturn]] void run_instance(bool server, int port, const std::string& log_path) {
    if (!std::freopen(log_path.c_str(), "w", stdout)) _exit(100);
    is_server = server;
    init_test_display(32);
    set_default_options();
    gametype = GAME_NETWORK;
    piece_styles pieces = load_piece_styles();
    color_styles colors = load_color_styles(screen);
    sound_styles sounds = load_sound_styles(0);
    set_clock_hooks({nullptr, scripted_delay, nullptr});
    Grid grids[2] = {};
    person me{server ? "Srv" : "Cli", 2};
    int level = play_NETWORK(&colors, &pieces, &sounds, grids, &me, server ? nullptr : "localhost", port);
    std::fflush(stdout);
    _exit(level);  // the child's styles die with it
}

}  // namespace

TEST(TwoInstances, PlayOneGameOverLoopback) {
    TempDir dir;
    int port = free_loopback_port();
    std::string logs[2] = {dir.file("server.log"), dir.file("client.log")};
    pid_t pids[2];
    for (int i = 0; i < 2; i++) {
        std::fflush(stdout);
        pids[i] = fork();
        ASSERT_GE(pids[i], 0);
        if (pids[i] == 0) run_instance(i == 0, port, logs[i]);
    }
    int status[2] = {-1, -1};
    bool running[2] = {true, true};
    for (int tenth = 0; tenth < 600 && (running[0] || running[1]); tenth++) {
        for (int i = 0; i < 2; i++)
            if (running[i] && waitpid(pids[i], &status[i], WNOHANG) == pids[i]) running[i] = false;
        usleep(100 * 1000);
    }
    for (int i = 0; i < 2; i++) {
        if (!running[i]) continue;
        kill(pids[i], SIGKILL);
        waitpid(pids[i], &status[i], 0);
        ADD_FAILURE() << "instance " << i << " did not finish";
    }
    std::string server_log = read_text_file(logs[0]);
    std::string client_log = read_text_file(logs[1]);
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(WIFEXITED(status[i])) << server_log << client_log;
        EXPECT_EQ(WEXITSTATUS(status[i]), 2) << "one game moves nobody";
    }
    EXPECT_NE(server_log.find("accepting connections on port " + std::to_string(port)), std::string::npos);
    EXPECT_NE(server_log.find("connection from"), std::string::npos) << server_log;
    EXPECT_NE(client_log.find("connected to"), std::string::npos) << client_log;
    // Each side reports its own result first: the client won, the server was neutral.
    EXPECT_NE(server_log.find("results 1 and 0, levels 2 and 2"), std::string::npos) << server_log;
    EXPECT_NE(client_log.find("results 0 and 1, levels 2 and 2"), std::string::npos) << client_log;
}
