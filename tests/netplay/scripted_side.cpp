#include "scripted_side.h"

#include <cstdio>
#include <string>

#include "core/clock.h"
#include "core/options.h"
#include "display/color_style.h"
#include "display/display.h"
#include "netplay/network_game.h"
#include "play/play.h"
#include "support.h"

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
    // A notice sleeps until the flame's next frame (up to 17 ms); the game itself never
    // sleeps 4 ms or more, and the pause after the scores is a whole second.
    if (is_server && State[0].done && ms >= 4 && ms < 1000) {
        push_button(BUTTON_START, true);
        pressed = true;
    }
}

std::string cells_text(const Grid& g) {
    std::string text;
    for (int i = 0; i < g.w * g.h; i++) text += static_cast<char>('a' + g.contents[i] % 26);
    return text;
}

}  // namespace

int play_scripted_side(const char* host, int port, const PortMapping* router) {
    is_server = host == nullptr;
    init_test_display(32);
    set_default_options();
    gametype = GAME_NETWORK;
    piece_styles pieces = load_piece_styles();
    color_styles colors = load_color_styles(screen);
    sound_styles sounds = load_sound_styles(0);
    set_clock_hooks({nullptr, scripted_delay, nullptr});
    Grid grids[2] = {};
    person me{is_server ? "Srv" : "Cli", 2};
    const int level = play_NETWORK(&colors, &pieces, &sounds, grids, &me, host, port, router);
    // Our board and our picture of the peer's, as they were when the game ended.
    std::printf("\nown board [%s]\npeer board [%s]\n", cells_text(grids[0]).c_str(),
                cells_text(grids[1]).c_str());
    std::fflush(stdout);
    return level;  // the styles die with the process
}
