// Speed of the play loop: a whole fast game second by second, and the settle cycle with
// drawing. Run from the build's data directory with SDL_VIDEODRIVER=dummy.
#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "core/options.h"
#include "play/play.h"
#include "play/screen_presenter.h"
#include "support.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {

piece_styles pieces;
color_styles colors;
sound_styles sounds;

void load_everything() {
    static bool loaded = false;
    if (loaded) return;
    init_test_display(32);
    pieces = load_piece_styles();
    colors = load_color_styles(screen);
    sounds = load_sound_styles(0);
    loaded = true;
}

uint32_t game_end;

// The fake clock jumps by each requested sleep; the game is abandoned at game_end.
void fake_delay(uint32_t ms) {
    FakeClock::now += ms;
    if (FakeClock::now >= game_end) {
        SDL_Event ev{};
        ev.jbutton.type = SDL_JOYBUTTONDOWN;
        ev.jbutton.button = 8;
        SDL_PushEvent(&ev);
        game_end = UINT32_MAX;
    }
}

// One simulated second of a level-29 game (1 ms fall delay) with a piece being dropped
// over and over: real time per simulated second shows how far the loop is from falling
// behind its fastest schedule.
void BM_Level29GameSecond(benchmark::State& state) {
    load_everything();
    set_default_options();
    gametype = GAME_SINGLE;
    FakeClock::install(1000);
    set_clock_hooks({[]() { return FakeClock::now; }, fake_delay, nullptr});
    Grid grids[2] = {};
    int simulated_seconds = 0;
    for (auto _ : state) {
        SeedRandom(5);
        release_grid(&grids[0]);
        grids[0] = generate_board(10, 20, 29);
        int levels[2] = {29, 29};
        int adj[3] = {-1, -1, -1};
        const char* names[2] = {"Bench", "Bench"};
        draw_background(screen, 20, grids, levels, adj, nullptr, names);
        int adjust[2];
        int time_left = 300;
        game_end = FakeClock::now + 1000;
        GameSetup game;
        game.screen = screen;
        game.ps = pieces.style[0];
        game.cs[0] = game.cs[1] = colors.style[0];
        game.ss[0] = game.ss[1] = sounds.style[0];
        game.kind[0] = KIND_PERSON;
        game.grids = grids;
        game.levels = levels;
        game.time_left = &time_left;
        game.timed = 1;
        game.adjust = adjust;
        game.seed = 42;
        event_loop(game);
        simulated_seconds++;
    }
    state.counters["real_time_per_game_ms"] = benchmark::Counter(
        simulated_seconds * 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    release_grid(&grids[0]);
    FakeClock::uninstall();
}
BENCHMARK(BM_Level29GameSecond)->Unit(benchmark::kMillisecond);

// A full settle cycle with drawing on a busy board: rows cleared, blocks falling with
// their animation, chains, until the board rests.
void BM_SettleCycleDrawn(benchmark::State& state) {
    load_everything();
    set_default_options();
    gametype = GAME_SINGLE;
    Grid grids[2] = {};
    int levels[2] = {2, 2};
    int adj[3] = {-1, -1, -1};
    const char* names[2] = {"Bench", "Bench"};
    grids[0] = generate_board(10, 20, 0);
    draw_background(screen, 20, grids, levels, adj, nullptr, names);
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SeedRandom(11);
        for (int y = 4; y < 20; y++)
            for (int x = 0; x < 10; x++)
                set_contents(&grids[0], x, y,
                             (y % 4 == 3) ? 2 : static_cast<uint8_t>(2 + FastRandom(6)));
        for (int x = 0; x < 10; x += 3) set_contents(&grids[0], x, 6, CELL_EMPTY);
        for (int i = 0; i < 200; i++) grids[0].fall[i] = FALL_RESTING;
        state.ResumeTiming();
        GameSetup game;
        game.screen = screen;
        game.cs[0] = colors.style[0];
        game.ss[0] = sounds.style[0];
        game.grids = grids;
        game.levels = levels;
        State[0].visible = 1;
        ScreenPresenter shown(game, 1);
        SettlePhase phase = SETTLE_CLEAR;
        Attack attack;
        while (phase != SETTLE_NONE) {
            phase = tumblor_event(game, 0, phase, &attack, shown);
            steps++;
        }
    }
    state.counters["steps_per_cycle"] =
        benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    release_grid(&grids[0]);
}
BENCHMARK(BM_SettleCycleDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
