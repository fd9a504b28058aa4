// Cost of the game menu's demonstration: play-loop passes of a computer player's game
// under the drawn menu, with the menu's input filter reading an event on every pass.
// Run from the build's data directory with SDL_VIDEODRIVER=dummy.
#include <benchmark/benchmark.h>

#include "ai/ai.h"
#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "gamemenu/gamemenu.h"
#include "core/options.h"
#include "play/play.h"
#include "support.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {

piece_styles pieces;
color_styles colors;
sound_styles sounds;
AI_Players* players;

constexpr int PASSES_PER_RUN = 2000;
int passes = 0;

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

// Keeps one neutral event (a mouse movement) pending, so every pass that reaches the
// input step hands exactly one event to the menu, and lets one simulated millisecond
// pass per pass; after PASSES_PER_RUN passes `q` leaves the demonstration.
int counting_handler(SDL_Event* ev) {
    ++passes;
    ++FakeClock::now;
    int r = menu_handler(ev);
    SDL_Event next{};
    if (passes % PASSES_PER_RUN == 0) {
        next.key.type = SDL_KEYDOWN;
        next.key.keysym.sym = SDLK_q;
    } else {
        next.motion.type = SDL_MOUSEMOTION;
    }
    push(next);
    return r;
}

void BM_MenuDemoPass(benchmark::State& state) {
    init_test_display(32);
    pieces = load_piece_styles();
    colors = load_color_styles(screen);
    sounds = load_sound_styles(0);
    players = AI_Players_Setup();
    set_default_options();
    FakeClock::install(1000);
    gametype = GAME_DEMO;
    build_game_menu(&pieces, &colors, &sounds);
    Grid grids[2] = {};
    int levels[2] = {10, 10};
    AI_Player* ai[2] = {&players->player[1], nullptr};  // Rovoveder
    const char* names[2] = {ai[0]->name, ai[0]->name};
    color_style* cs[2] = {colors.style[0], colors.style[0]};
    sound_style* ss[2] = {sounds.style[0], sounds.style[0]};
    passes = 0;
    for (auto _ : state) {
        SeedRandom(3);
        gametype = GAME_DEMO;
        release_grid(&grids[0]);
        grids[0] = generate_board(10, 20, levels[0]);
        int results[3] = {0, 1, 2};
        draw_background(screen, cs[0]->tile_w, grids, levels, results, nullptr, names);
        for (int i = 0; i < game_menu.wrg.num_wr(); ++i)
            draw_radio(&game_menu.wrg.wr[i], i == game_menu.wrg.focus);
        int adjust[2];
        int time_left = 300;
        SDL_Event first{};
        first.motion.type = SDL_MOUSEMOTION;
        push(first);
        GameSetup game;
        game.screen = screen;
        game.ps = pieces.style[0];
        game.cs[0] = game.cs[1] = cs[0];
        game.ss[0] = game.ss[1] = ss[0];
        game.kind[0] = KIND_COMPUTER;
        game.ai[0] = ai[0];
        game.grids = grids;
        game.levels = levels;
        game.time_left = &time_left;
        game.timed = 1;
        game.adjust = adjust;
        game.handle = counting_handler;
        game.seed = 42;
        event_loop(game);
        SDL_Event left;
        while (SDL_PollEvent(&left)) {
        }
    }
    state.SetItemsProcessed(passes);
    state.counters["passes_per_run"] =
        benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
    release_grid(&grids[0]);
    FakeClock::uninstall();
}
BENCHMARK(BM_MenuDemoPass)->Unit(benchmark::kMillisecond);

}  // namespace
