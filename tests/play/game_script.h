// The play loop driven through whole games by a fake clock and scripted input: presses
// and releases at given fake times, a watcher on every sleep, and a fixture that loads
// the installed styles once and lays out the screen per game type.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "display/display.h"
#include "play/drivers.h"
#include "core/fastrand.h"
#include "display/input.h"
#include "core/options.h"
#include "play/play.h"
#include "sound/sound.h"
#include "support.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

// Buttons pressed or released at given fake times, and a watcher called on every sleep.
// Jumps: at the first sleep at or after a time the clock leaps on by the given amount, as
// after a stalled machine, so a test reaches the end of a long clock in a few passes.
struct Script {
    std::multimap<uint32_t, SDL_Event> events;
    std::map<uint32_t, uint32_t> jumps;
    std::function<void()> on_sleep;
    uint32_t give_up_at = 0;
};
inline Script script;

inline void push_due_events() {
    while (!script.events.empty() && script.events.begin()->first <= FakeClock::now) {
        SDL_Event ev = script.events.begin()->second;
        script.events.erase(script.events.begin());
        SDL_PushEvent(&ev);
    }
    if (script.give_up_at && FakeClock::now > script.give_up_at) {
        SDL_Event quit;
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        script.give_up_at = 0;
    }
}

inline void scripted_delay(uint32_t ms) {
    FakeClock::now += ms;
    while (!script.jumps.empty() && script.jumps.begin()->first <= FakeClock::now) {
        FakeClock::now += script.jumps.begin()->second;
        script.jumps.erase(script.jumps.begin());
    }
    if (script.on_sleep) script.on_sleep();
    push_due_events();
}

inline std::vector<int> clock_sounds;
// "levelup" and "leveldown" in the order asked for: each game's outcome.
inline std::vector<int> outcome_sounds;

struct Notice {
    std::string message;  // "(none)" for a notice without a message
    int offer_quit;
    bool operator==(const Notice& o) const {
        return message == o.message && offer_quit == o.offer_quit;
    }
};
inline std::vector<Notice> notices;

// The set-up the play loop was given for the game it started last.
inline GameSetup started_game;

class EventLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { load_installed_styles(&pieces, &colors, &sounds); }

    static void TearDownTestSuite() {
        release_installed_styles(&pieces, &colors, &sounds);
        release_distraction_pictures();
    }

    void SetUp() override {
        set_default_options();
        FakeClock::install(5000);
        set_clock_hooks(
            {[]() { return FakeClock::now; }, scripted_delay, []() { return FakeClock::wall; }});
        script = Script{};
        script.give_up_at = FakeClock::now + 3600 * 1000;  // never hang a test
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        set_quit_requested(false);
        clock_sounds.clear();
        outcome_sounds.clear();
        set_sound_observer([](const sound_style*, int k, int) {
            if (k == SOUND_CLOCK) clock_sounds.push_back(0);
            if (k == SOUND_LEVELUP || k == SOUND_LEVELDOWN) outcome_sounds.push_back(k);
        });
        notices.clear();
        set_notice_observer([](const char* message, int offer_quit) {
            notices.push_back({message ? message : "(none)", offer_quit});
        });
        Score[0] = Score[1] = 0;
        started_game = GameSetup{};
        set_game_start_observer([](const GameSetup& game) { started_game = game; });
    }

    void TearDown() override {
        set_game_start_observer(nullptr);
        set_sound_observer(nullptr);
        set_notice_observer(nullptr);
        FakeClock::uninstall();
        for (Grid& g : grids) release_grid(&g);
    }

    // Lays out the screen for the game type and creates boards at the given levels.
    void prepare(int type, int level1, int level2, uint32_t board_seed = 77) {
        gametype = type;
        SeedRandom(board_seed);
        grids[0] = generate_board(10, 20, level1);
        SeedRandom(board_seed);
        grids[1] = generate_board(10, 20, level2);
        levels[0] = level1;
        levels[1] = level2;
        int adj[3] = {-1, -1, -1};
        const char* names[2] = {"One", "Two"};
        bool two = type == GAME_TWO_PLAYERS || type == GAME_SINGLE_VS_AI || type == GAME_AI_VS_AI ||
                   type == GAME_NETWORK;
        draw_background(screen, 20, grids, levels, adj, two ? adj : nullptr, names);
        cs[0] = cs[1] = colors.style[colors.choice];
        ss[0] = ss[1] = sounds.style[0];
    }

    int run(int* time_left, int timed, int kind1, int kind2, uint32_t seed = 1234,
            AI_Player** ai = nullptr, event_handler handle = nullptr) {
        GameSetup game = setup(kind1, kind2, ai);
        game.time_left = time_left;
        game.timed = timed;
        game.handle = handle;
        game.seed = seed;
        game.presenter = presenter;
        return event_loop(game);
    }

    // A game of these kinds on the fixture's boards, styles and levels.
    GameSetup setup(int kind1, int kind2, AI_Player** ai = nullptr) {
        GameSetup game;
        game.screen = screen;
        game.type = gametype;
        game.ps = pieces.style[pieces.choice];
        for (int i = 0; i < 2; i++) {
            game.cs[i] = cs[i];
            game.ss[i] = ss[i];
            game.ai[i] = ai ? ai[i] : nullptr;
        }
        game.kind[0] = kind1;
        game.kind[1] = kind2;
        game.grids = grids;
        game.levels = levels;
        game.adjust = adjust;
        return game;
    }

    void at(uint32_t offset, int code, bool pressed) {
        script.events.emplace(FakeClock::now + offset, joy_button(code, pressed));
    }
    void jump_at(uint32_t offset, uint32_t by) {
        script.jumps.emplace(FakeClock::now + offset, by);
    }

    // Both pieces' x at the first sleep, before any input moved them.
    void remember_start_x(int* x0) {
        script.on_sleep = [x0]() {
            if (!x0[0]) {
                x0[0] = pos[0].x;
                x0[1] = pos[1].x;
            }
        };
    }

    // A key held from `from` to `release` as SDL reports it with the game's default
    // key_repeat of 8: a press, then SDL's own repeats 62 ms later and every 15 ms until
    // `repeats_end` (SDL repeats only the key pressed last), then the release.
    void hold(SDLKey sym, uint32_t from, uint32_t release, uint32_t repeats_end = UINT32_MAX) {
        script.events.emplace(FakeClock::now + from, key_event(sym, true));
        for (uint32_t t = from + 62; t < release && t < repeats_end; t += 15)
            script.events.emplace(FakeClock::now + t, key_event(sym, true));
        script.events.emplace(FakeClock::now + release, key_event(sym, false));
    }

    static inline piece_styles pieces;
    static inline color_styles colors;
    static inline sound_styles sounds;
    Grid grids[2] = {};
    int levels[2] = {0, 0};
    color_style* cs[2] = {};
    sound_style* ss[2] = {};
    int adjust[2] = {-7, -7};
    Presenter* presenter = nullptr;  // what run() reports to; null: the screen
};
