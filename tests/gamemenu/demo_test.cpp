// The menu over its demonstration game, driven by scripted input on a fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/clock.h"
#include "display/display.h"
#include "gamemenu/gamemenu.h"
#include "display/input.h"
#include "menu_fixture.h"
#include "core/options.h"
#include "play/play.h"
#include "support.h"

namespace {

// Input that arrives at given fake times; what the demonstration looked like meanwhile.
std::multimap<uint32_t, SDL_Event> script;
std::set<int> gametypes_seen;
std::function<void()> script_watch;

void scripted_delay(uint32_t ms) {
    FakeClock::now += ms;
    gametypes_seen.insert(gametype);
    if (script_watch) script_watch();
    while (!script.empty() && script.begin()->first <= FakeClock::now) {
        SDL_Event ev = script.begin()->second;
        script.erase(script.begin());
        SDL_PushEvent(&ev);
    }
}

// Computer players that let their pieces fall where they come.
int no_move(void*, const Grid*, play_piece*, play_piece*, int, int, int) { return 0; }
void no_thought(void*, const Grid*, play_piece*, play_piece*, int, int, int) {}
void* no_state(void* state, const Grid*) { return state; }
AI_Player players[2] = {
    {"Idle One", "waits", no_move, no_thought, no_state, 0, nullptr, nullptr},
    {"Idle Two", "waits too", no_move, no_thought, no_state, 0, nullptr, nullptr}};

struct MenuDemo : MenuStylesTest {
    void SetUp() override {
        set_default_options();
        set_quit_requested(false);
        FakeClock::install(10000);
        set_clock_hooks(
            {[]() { return FakeClock::now; }, scripted_delay, []() { return FakeClock::wall; }});
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        script.clear();
        gametypes_seen.clear();
        game_menu.wrg = radio_group{};  // the first visit builds the menu
        last = 0;
    }
    void TearDown() override {
        FakeClock::uninstall();
        set_default_options();
    }
    // Input `ms` after the previous scripted input.
    uint32_t last = 0;
    void then(uint32_t ms, const SDL_Event& e) {
        last = (last ? last : FakeClock::now) + ms;
        script.emplace(last, e);
    }
    void run_menu() {
        EXPECT_EQ(choose_gametype(&ps, &cs, &ss, players, 2), 0);
        EXPECT_TRUE(script.empty()) << "the menu ended before all input was read";
    }
};
TEST_F(MenuDemo, PlayStartsThePreviousGameTypeAfterTheDemonstrationRan) {
    gametype = GAME_MARATHON;
    then(3000, joy_button(BUTTON_B, true));  // Play! is selected at first
    run_menu();
    EXPECT_EQ(gametype, GAME_MARATHON);
    EXPECT_EQ(gametypes_seen, std::set<int>{GAME_DEMO});
    // The demonstration board is in the middle third, framed, with the menu on the left.
    EXPECT_GT(layout.board[0].x, SCREEN_W / 3 - 10);
    EXPECT_LT(layout.board[0].x + layout.board[0].w, 2 * SCREEN_W / 3 + 10);
    // The menu and the board are gone when the game starts.
    for (int y = 0; y < SCREEN_H; y += 7)
        for (int x = 0; x < SCREEN_W; x += 7)
            ASSERT_EQ(pixel_at(widget_layer, x, y), int_black) << x << "," << y;
}

// The demonstration plays at level 10, or 5 on double difficulty: its pieces fall at
// that level's pace.
TEST_F(MenuDemo, TheDemonstrationPlaysAtLevelTenOrFiveOnDoubleDifficulty) {
    for (int doubled : {0, 1}) {
        SetUp();
        Options.double_difficulty = doubled;
        gametype = GAME_SINGLE;
        then(2000, joy_button(BUTTON_B, true));
        std::set<int> delays;
        script_watch = [&]() {
            if (gametype == GAME_DEMO && State[0].falling) delays.insert(State[0].fall_delay);
        };
        run_menu();
        script_watch = nullptr;
        EXPECT_EQ(delays, std::set<int>{fall_delay_for_level(doubled ? 5 : 10)})
            << "double difficulty " << doubled;
    }
}

TEST_F(MenuDemo, TheMenuIsDrawnOverTheDemonstration) {
    gametype = GAME_SINGLE;
    then(1000, key_press(SDLK_x));  // a key the menu ignores
    then(1000, joy_button(BUTTON_B, true));
    const SDL_Rect* m = nullptr;
    bool drawn = false;
    // Looks at the screen while the demonstration runs, before the menu is left.
    script_watch = [&]() {
        if (!m && game_menu.wrg.num_wr()) m = &game_menu.wrg.wr[MainMenu].area;
        if (m && FakeClock::now > 10000 + 1500 && !drawn)
            drawn = pixel_at(screen, m->x + 1, m->y + 1) == int_grey;
    };
    run_menu();
    script_watch = nullptr;
    EXPECT_TRUE(drawn);
}

TEST_F(MenuDemo, AChoiceRestartsTheDemonstrationAndPlayTakesTheChosenType) {
    gametype = GAME_SINGLE;
    then(500, joy_button(BUTTON_UP, true));  // Special Options
    then(100, joy_button(BUTTON_UP, true));  // the game-type row
    then(100, joy_button(BUTTON_B, true));   // opens the list
    // From its first item up to the last: Computer vs. Computer.
    then(500, joy_button(BUTTON_UP, true));
    then(100, joy_button(BUTTON_B, true));
    then(500, joy_button(BUTTON_LEFT, true));  // back to the main menu
    then(100, joy_button(BUTTON_DOWN, true));
    then(100, joy_button(BUTTON_DOWN, true));  // Play!
    then(100, joy_button(BUTTON_B, true));
    run_menu();
    EXPECT_EQ(gametype, GAME_AI_VS_AI);
    EXPECT_EQ(game_menu.wrg.wr[MainMenu].label[GameMenu], "Computer vs. Computer");
    EXPECT_FALSE(game_menu.wrg.wr[GameMenu].hidden);
}

TEST_F(MenuDemo, QOrTheWindowsCloseButtonQuits) {
    for (bool close_button : {false, true}) {
        SetUp();
        gametype = GAME_TWO_PLAYERS;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        then(700, close_button ? quit : key_press(SDLK_q));
        run_menu();
        EXPECT_EQ(gametype, GAME_QUIT) << close_button;
    }
    set_quit_requested(false);
}

TEST_F(MenuDemo, AWindowClosedInsideAMenuPromptEndsTheMenu) {
    set_quit_requested(true);
    const uint32_t start = FakeClock::now;
    script.emplace(start + 5000, key_press(SDLK_q));  // only a safety net
    choose_gametype(&ps, &cs, &ss, players, 2);
    set_quit_requested(false);
    EXPECT_EQ(gametype, GAME_QUIT);
    EXPECT_LT(FakeClock::now, start + 5000);
    script.clear();
}

TEST_F(MenuDemo, TheMenuKeepsItsStateForTheNextVisit) {
    gametype = GAME_SINGLE;
    then(500, joy_button(BUTTON_UP, true));
    then(100, joy_button(BUTTON_B, true));  // opens Special Options
    then(500, joy_button(BUTTON_LEFT, true));
    then(100, joy_button(BUTTON_DOWN, true));
    then(100, joy_button(BUTTON_B, true));  // Play!
    run_menu();
    ASSERT_EQ(gametype, GAME_SINGLE);

    last = 0;
    then(500, joy_button(BUTTON_B, true));  // the focus is where it was left: Play! again
    run_menu();
    EXPECT_EQ(gametype, GAME_SINGLE);
    EXPECT_FALSE(game_menu.wrg.wr[OptionsMenu].hidden);
    EXPECT_EQ(game_menu.wrg.focus, MainMenu);
}

}  // namespace
