#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/bindings.h"
#include "core/clock.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "display/input.h"
#include "display/pad_family.h"
#include "support.h"

namespace {

// The button a key becomes in a context, or NO_BUTTON when it stays a key event.
int translated(SDL_Event ev, InputContext ctx) {
    Uint8 type = ev.type;
    translate_input(&ev, ctx);
    if (ev.type == SDL_JOYBUTTONDOWN || ev.type == SDL_JOYBUTTONUP) {
        EXPECT_EQ(ev.type == SDL_JOYBUTTONDOWN, type == SDL_KEYDOWN);
        return ev.jbutton.button;
    }
    EXPECT_EQ(ev.type, type);
    return NO_BUTTON;
}

}  // namespace

TEST(Input, KeysBecomeButtonsByContext) {
    struct Case {
        InputContext ctx;
        SDLKey sym;
        SDLMod mod;
        int button;
    } cases[] = {
        {InputContext::Game, SDLK_LEFT, KMOD_NONE, BUTTON_LEFT},
        {InputContext::Game, SDLK_RIGHT, KMOD_NONE, BUTTON_RIGHT},
        {InputContext::Game, SDLK_DOWN, KMOD_NONE, BUTTON_DOWN},
        {InputContext::Game, SDLK_UP, KMOD_NONE, BUTTON_A},
        {InputContext::Game, SDLK_a, KMOD_NONE, BUTTON_P1_LEFT},
        {InputContext::Game, SDLK_d, KMOD_NONE, BUTTON_P1_RIGHT},
        {InputContext::Game, SDLK_s, KMOD_NONE, BUTTON_P1_DROP},
        {InputContext::Game, SDLK_w, KMOD_LSHIFT, BUTTON_P1_ROTATE},
        {InputContext::Game, SDLK_p, KMOD_NONE, BUTTON_PAUSE},
        {InputContext::Game, SDLK_ESCAPE, KMOD_NONE, BUTTON_START},
        {InputContext::Game, SDLK_RETURN, KMOD_LCTRL, BUTTON_B},
        {InputContext::Game, SDLK_RETURN, KMOD_NONE, NO_BUTTON},
        {InputContext::Game, SDLK_q, KMOD_NONE, NO_BUTTON},
        {InputContext::Menu, SDLK_UP, KMOD_NONE, BUTTON_UP},
        {InputContext::Menu, SDLK_DOWN, KMOD_NONE, BUTTON_DOWN},
        {InputContext::Menu, SDLK_LEFT, KMOD_NONE, BUTTON_LEFT},
        {InputContext::Menu, SDLK_RIGHT, KMOD_NONE, BUTTON_RIGHT},
        {InputContext::Menu, SDLK_RETURN, KMOD_NONE, BUTTON_B},
        {InputContext::Menu, SDLK_SPACE, KMOD_NONE, BUTTON_B},
        {InputContext::Menu, SDLK_RETURN, KMOD_RCTRL, NO_BUTTON},  // choosers ignore it
        {InputContext::Menu, SDLK_q, KMOD_NONE, NO_BUTTON},
        {InputContext::Menu, SDLK_ESCAPE, KMOD_NONE, BUTTON_CANCEL},
        {InputContext::GameMenu, SDLK_ESCAPE, KMOD_NONE, BUTTON_CANCEL},
        {InputContext::GameMenu, SDLK_UP, KMOD_NONE, BUTTON_UP},
        {InputContext::GameMenu, SDLK_RETURN, KMOD_NONE, BUTTON_B},
        {InputContext::GameMenu, SDLK_SPACE, KMOD_LCTRL, BUTTON_B},
        {InputContext::GameMenu, SDLK_RETURN, KMOD_RCTRL, BUTTON_FULL_SCREEN},
        {InputContext::GameMenu, SDLK_q, KMOD_NONE, BUTTON_QUIT},
        {InputContext::Notice, SDLK_RETURN, KMOD_NONE, BUTTON_A},
        {InputContext::Notice, SDLK_RETURN, KMOD_LCTRL, BUTTON_B},
        {InputContext::Notice, SDLK_SPACE, KMOD_NONE, BUTTON_A},
        {InputContext::Notice, SDLK_ESCAPE, KMOD_NONE, BUTTON_START},
        {InputContext::Notice, SDLK_LEFT, KMOD_NONE, NO_BUTTON},
        {InputContext::TextEntry, SDLK_BACKSPACE, KMOD_NONE, BUTTON_A},
        {InputContext::TextEntry, SDLK_RETURN, KMOD_NONE, BUTTON_X},
        {InputContext::TextEntry, SDLK_KP_ENTER, KMOD_LCTRL, BUTTON_X},
        {InputContext::Connecting, SDLK_q, KMOD_NONE, BUTTON_QUIT},
        {InputContext::Connecting, SDLK_RETURN, KMOD_NONE, NO_BUTTON},
    };
    for (const Case& c : cases) {
        for (bool pressed : {true, false})
            EXPECT_EQ(translated(key_event(c.sym, pressed, c.mod), c.ctx), c.button)
                << static_cast<int>(c.ctx) << " key " << c.sym << " pressed " << pressed;
    }
}

// The desktop's own keys: Escape cancels, F1 (h in the game menu) asks for help. The
// handheld's tables keep them plain keys.
TEST(Input, DesktopKeysCancelAndAskForHelp) {
    struct Case {
        InputContext ctx;
        SDLKey sym;
        int button;
    } cases[] = {
        {InputContext::TextEntry, SDLK_ESCAPE, BUTTON_CANCEL},
        {InputContext::Connecting, SDLK_ESCAPE, BUTTON_QUIT},
        {InputContext::Game, SDLK_F1, BUTTON_HELP},
        {InputContext::Menu, SDLK_F1, BUTTON_HELP},
        {InputContext::GameMenu, SDLK_F1, BUTTON_HELP},
        {InputContext::GameMenu, SDLK_h, BUTTON_HELP},
        {InputContext::Notice, SDLK_F1, BUTTON_HELP},
        {InputContext::TextEntry, SDLK_F1, BUTTON_HELP},
        {InputContext::Menu, SDLK_h, NO_BUTTON},  // only the game menu has a use for h
    };
    for (const Case& c : cases) {
        const int expected = Platform.desktop_keys ? c.button : NO_BUTTON;
        EXPECT_EQ(translated(key_event(c.sym, true), c.ctx), expected)
            << static_cast<int>(c.ctx) << " key " << c.sym;
    }
    // Escape stays the give-up button in a game and at a notice.
    EXPECT_EQ(translated(key_event(SDLK_ESCAPE, true), InputContext::Game), BUTTON_START);
    EXPECT_EQ(translated(key_event(SDLK_ESCAPE, true), InputContext::Notice), BUTTON_START);
}

// A key bound by the player replaces the action's keys: in a game the new key makes the
// action's code and the old one nothing; elsewhere the new key keeps its own meaning.
TEST(Input, KeysThePlayerBoundMakeTheirActions) {
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    ASSERT_EQ(mine.bind(Action::GiveUp, key_trigger(SDLK_END)), "");
    use_bindings(mine);
    const struct {
        InputContext ctx;
        SDLKey sym;
        int button;
    } cases[] = {
        {InputContext::Game, SDLK_SPACE, BUTTON_P1_ROTATE},
        {InputContext::Game, SDLK_w, NO_BUTTON},
        {InputContext::Game, SDLK_END, BUTTON_START},
        {InputContext::Game, SDLK_ESCAPE, NO_BUTTON},
        {InputContext::Notice, SDLK_END, BUTTON_START},
        {InputContext::Menu, SDLK_SPACE, BUTTON_B},
        {InputContext::Menu, SDLK_ESCAPE, BUTTON_CANCEL},
    };
    for (const auto& c : cases)
        for (bool pressed : {true, false})
            EXPECT_EQ(translated(key_event(c.sym, pressed), c.ctx), c.button)
                << static_cast<int>(c.ctx) << " key " << c.sym;
    use_bindings(Bindings());
}

// A stray number key must not decide a board: on the desktop the keys 1 to 4 count only
// with --debug-keys; the handheld keeps them.
TEST(Input, NumberKeysDecideABoardOnlyWithDebugKeys) {
    const struct {
        SDLKey sym;
        int button;
    } keys[] = {{SDLK_1, BUTTON_P1_WINS},
                {SDLK_2, BUTTON_P1_LOSES},
                {SDLK_3, BUTTON_P2_WINS},
                {SDLK_4, BUTTON_P2_LOSES}};
    for (bool wanted : {false, true}) {
        debug_keys = wanted;
        for (const auto& k : keys) {
            const int expected = wanted || Platform.number_keys_end_boards ? k.button : NO_BUTTON;
            for (bool pressed : {true, false})
                EXPECT_EQ(translated(key_event(k.sym, pressed), InputContext::Game), expected)
                    << "debug keys " << wanted << " key " << k.sym << " pressed " << pressed;
        }
    }
    debug_keys = false;
}

// The handheld's typed characters are presses carrying their codes; a desktop's key
// presses stay key events, which the entry reads with their whole Unicode character.
TEST(Input, TextEntryCarriesTypedCharacters) {
    const auto typed = [](int c) { return Platform.letters_of_any_script ? NO_BUTTON : c; };
    EXPECT_EQ(translated(key_event(SDLK_b, true, KMOD_LSHIFT, 'B'), InputContext::TextEntry),
              typed('B'));
    EXPECT_EQ(translated(key_event(SDLK_SPACE, true, KMOD_NONE, ' '), InputContext::TextEntry),
              typed(' '));
    EXPECT_EQ(translated(key_event(SDLK_WORLD_68, true, KMOD_NONE, 0xE9), InputContext::TextEntry),
              typed(0xE9));
    // Keys that type nothing, characters beyond one byte, and releases stay key events.
    EXPECT_EQ(translated(key_event(SDLK_LSHIFT, true), InputContext::TextEntry), NO_BUTTON);
    EXPECT_EQ(translated(key_event(SDLK_a, true, KMOD_NONE, 0x263A), InputContext::TextEntry),
              NO_BUTTON);
    EXPECT_EQ(translated(key_event(SDLK_a, false, KMOD_NONE, 'a'), InputContext::TextEntry),
              NO_BUTTON);
    // Editing keys are buttons on both.
    EXPECT_EQ(translated(key_event(SDLK_BACKSPACE, true, KMOD_NONE, 8), InputContext::TextEntry),
              BUTTON_A);
    for (Uint16 c : {0x20, 0xEB, 0x5C0F}) EXPECT_TRUE(text_entry_character(c)) << c;
    for (Uint16 c : {0x00, 0x1F, 0x7F, 0x85, 0xD800, 0xDFFF})
        EXPECT_FALSE(text_entry_character(c)) << c;
}

TEST(Input, TheHandheldsButtonsAndQuitPassThrough) {
    read_joysticks_as_gamepads(false);
    for (int code : {BUTTON_A, BUTTON_START, BUTTON_STICK_CLICK}) {
        SDL_Event ev = joy_button(code, true);
        translate_input(&ev, InputContext::Menu);
        EXPECT_EQ(ev.type, SDL_JOYBUTTONDOWN);
        EXPECT_EQ(ev.jbutton.button, code);
    }

    set_quit_requested(false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translate_input(&quit, InputContext::Game);
    EXPECT_EQ(quit.type, SDL_QUIT);
    EXPECT_TRUE(quit_requested());
    set_quit_requested(false);
}

// ---- held keys during a game ---------------------------------------------------------

namespace {

struct Timed {
    uint32_t at;  // ms from the start
    SDL_Event ev;
};

SDL_Event focus_lost() {
    SDL_Event ev{};
    ev.type = SDL_ACTIVEEVENT;
    ev.active.gain = 0;
    ev.active.state = SDL_APPINPUTFOCUS;
    return ev;
}

// A button as the expectations below write it: a keyboard-only button by its key.
std::string label(int button) {
    switch (button) {
        case BUTTON_UP: return "Up";
        case BUTTON_LEFT: return "Left";
        case BUTTON_RIGHT: return "Right";
        case BUTTON_DOWN: return "Down";
        case BUTTON_START: return "Start";
        case BUTTON_A: return "A";
        case BUTTON_B: return "B";
        default: return std::string(1, static_cast<char>(button));
    }
}

// Plays the events at their times through poll_input in a game (or `ctx`), polling every
// millisecond until `end`. Returns what the game saw: "t+b" a press of button b, "t*b" a
// held key's repeat, "t-b" a release, "t key" a key event left alone.
std::vector<std::string> play_keys(int repeat_delay, const std::vector<Timed>& events, uint32_t end,
                                   InputContext ctx = InputContext::Game) {
    FakeClock::install(1000);
    start_game_keys(repeat_delay, 15);
    std::vector<std::string> seen;
    size_t next = 0;
    for (uint32_t t = 0; t <= end; ++t, ++FakeClock::now) {
        for (; next < events.size() && events[next].at == t; ++next) {
            SDL_Event ev = events[next].ev;
            SDL_PushEvent(&ev);
        }
        SDL_Event ev;
        while (poll_input(&ev, ctx)) {
            std::string when = std::to_string(t);
            if (ev.type == SDL_JOYBUTTONDOWN)
                seen.push_back(when + (is_key_repeat(ev) ? "*" : "+") + label(ev.jbutton.button));
            else if (ev.type == SDL_JOYBUTTONUP)
                seen.push_back(when + "-" + label(ev.jbutton.button));
            else if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP)
                seen.push_back(when + " key");
        }
    }
    FakeClock::uninstall();
    return seen;
}

using Seen = std::vector<std::string>;

class GameKeys : public testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);  // the event queue
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
    }
    void TearDown() override { start_game_keys(0, 15); }
};

}  // namespace

TEST_F(GameKeys, APressCountsOnceAndSDLsRepeatsAreSwallowed) {
    for (SDLKey sym : {SDLK_DOWN, SDLK_UP, SDLK_s, SDLK_w, SDLK_p, SDLK_ESCAPE}) {
        // SDL repeats a held key as further presses; only the physical ones count.
        Seen seen = play_keys(62,
                              {{0, key_event(sym, true)},
                               {62, key_event(sym, true)},
                               {77, key_event(sym, true)},
                               {1000, key_event(sym, false)},
                               {1010, key_event(sym, true)},
                               {1020, key_event(sym, false)}},
                              1100);
        int b = translated(key_event(sym, true), InputContext::Game);
        std::string n = label(b);
        EXPECT_EQ(seen, (Seen{"0+" + n, "62 key", "77 key", "1000-" + n, "1010+" + n, "1020-" + n}))
            << "key " << sym;
    }
    // Control+Return toggles full screen once however long it is held.
    Seen seen = play_keys(62,
                          {{0, key_event(SDLK_RETURN, true, KMOD_LCTRL)},
                           {62, key_event(SDLK_RETURN, true, KMOD_LCTRL)}},
                          100);
    EXPECT_EQ(seen, (Seen{"0+B", "62 key"}));
}

TEST_F(GameKeys, AHeldMoveKeyRepeatsOnItsOwnTimer) {
    struct Case {
        int repeat_delay;  // 500 / key_repeat
        uint32_t first;
    } cases[] = {{500, 500}, {62, 150}, {150, 150}, {15, 150}};
    for (const Case& c : cases) {
        uint32_t f = c.first;
        auto at = [&](uint32_t t, const char* what) { return std::to_string(t) + what; };
        // Right held, with SDL's own repeats swallowed; the release ends the repeats.
        Seen seen = play_keys(c.repeat_delay,
                              {{0, key_event(SDLK_RIGHT, true)},
                               {62, key_event(SDLK_RIGHT, true)},
                               {f + 40, key_event(SDLK_RIGHT, false)}},
                              f + 200);
        EXPECT_EQ(seen, (Seen{"0+Right", "62 key", at(f, "*Right"), at(f + 15, "*Right"),
                              at(f + 30, "*Right"), at(f + 40, "-Right")}))
            << c.repeat_delay;
    }
    // A 100 ms tap is one move.
    EXPECT_EQ(play_keys(62,
                        {{0, key_event(SDLK_d, true)},
                         {62, key_event(SDLK_d, true)},
                         {77, key_event(SDLK_d, true)},
                         {100, key_event(SDLK_d, false)}},
                        400),
              (Seen{"0+d", "62 key", "77 key", "100-d"}));
}

TEST_F(GameKeys, HeldKeysRepeatIndependently) {
    // Player 1 holds a, player 2 holds Left; Up tapped meanwhile (SDL then repeats only Up).
    Seen seen = play_keys(62,
                          {{0, key_event(SDLK_a, true)},
                           {50, key_event(SDLK_LEFT, true)},
                           {100, key_event(SDLK_UP, true)},
                           {162, key_event(SDLK_UP, true)},
                           {170, key_event(SDLK_UP, false)},
                           {210, key_event(SDLK_a, false)},
                           {240, key_event(SDLK_LEFT, false)}},
                          400);
    EXPECT_EQ(seen, (Seen{"0+a", "50+Left", "100+A", "150*a", "162 key", "165*a", "170-A", "180*a",
                          "195*a", "200*Left", "210-a", "215*Left", "230*Left", "240-Left"}));
}

TEST_F(GameKeys, MissedRepeatsAreSkippedAndALostKeyboardReleasesEveryKey) {
    // The game was busy for 40 ms: one repeat, then the timer keeps its 15 ms grid.
    FakeClock::install(1000);
    start_game_keys(62, 15);
    SDL_Event ev = key_event(SDLK_a, true);
    SDL_PushEvent(&ev);
    ASSERT_TRUE(poll_input(&ev, InputContext::Game));
    FakeClock::now += 150 + 40;
    ASSERT_TRUE(poll_input(&ev, InputContext::Game));
    EXPECT_TRUE(is_key_repeat(ev));
    EXPECT_FALSE(poll_input(&ev, InputContext::Game));
    FakeClock::now += 4;
    EXPECT_FALSE(poll_input(&ev, InputContext::Game));
    FakeClock::now += 1;
    EXPECT_TRUE(poll_input(&ev, InputContext::Game));
    FakeClock::uninstall();

    // Focus goes to another window while a is held: its release never arrives here.
    Seen seen = play_keys(
        62, {{0, key_event(SDLK_a, true)}, {10, focus_lost()}, {300, key_event(SDLK_a, true)}},
        320);
    EXPECT_EQ(seen, (Seen{"0+a", "300+a"}));
}

TEST_F(GameKeys, OnlyAGameTracksHeldKeys) {
    // Between games every press passes (a notice's repeat setting decides about repeats).
    FakeClock::install(1000);
    start_game_keys(62, 15);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(translated(key_event(SDLK_RETURN, true), InputContext::Notice), BUTTON_A);
        EXPECT_EQ(translated(key_event(SDLK_LEFT, true), InputContext::Menu), BUTTON_LEFT);
    }
    FakeClock::now += 1000;
    SDL_Event ev;
    EXPECT_FALSE(poll_input(&ev, InputContext::Game)) << "Left held in a menu does not repeat";
    FakeClock::uninstall();
}

// ---- gamepads ------------------------------------------------------------------------

namespace {

class Gamepads : public GameKeys {
protected:
    void SetUp() override {
        GameKeys::SetUp();
        read_joysticks_as_gamepads(true);
    }
    void TearDown() override {
        read_joysticks_as_gamepads(false);
        GameKeys::TearDown();
    }
};

// A common pad's button numbers.
constexpr int kSouth = 0, kEast = 1, kBack = 6, kStart = 7, kGuide = 8;

}  // namespace

TEST_F(Gamepads, ButtonsAndDirectionsByPadAndContext) {
    using C = InputContext;
    struct Case {
        C ctx;
        SDL_Event press;
        SDL_Event release;
        const char* button;  // "" when the pad's input has no use there
    } cases[] = {
        // In a game the first pad is player 1 (w, a, s, d), the second player 2.
        {C::Game, pad_hat(0, SDL_HAT_LEFT), pad_hat(0, SDL_HAT_CENTERED), "a"},
        {C::Game, pad_hat(0, SDL_HAT_RIGHT), pad_hat(0, SDL_HAT_CENTERED), "d"},
        {C::Game, pad_hat(0, SDL_HAT_DOWN), pad_hat(0, SDL_HAT_CENTERED), "s"},
        {C::Game, pad_hat(0, SDL_HAT_UP), pad_hat(0, SDL_HAT_CENTERED), "w"},
        {C::Game, pad_press(0, kSouth, true), pad_press(0, kSouth, false), "w"},
        {C::Game, pad_hat(1, SDL_HAT_LEFT), pad_hat(1, SDL_HAT_CENTERED), "Left"},
        {C::Game, pad_hat(1, SDL_HAT_RIGHT), pad_hat(1, SDL_HAT_CENTERED), "Right"},
        {C::Game, pad_hat(1, SDL_HAT_DOWN), pad_hat(1, SDL_HAT_CENTERED), "Down"},
        {C::Game, pad_hat(1, SDL_HAT_UP), pad_hat(1, SDL_HAT_CENTERED), "A"},
        {C::Game, pad_press(1, kSouth, true), pad_press(1, kSouth, false), "A"},
        {C::Game, pad_press(0, kEast, true), pad_press(0, kEast, false), "B"},
        {C::Game, pad_press(1, kStart, true), pad_press(1, kStart, false), "Start"},
        // The handheld's Start is button 8; a pad's 8 (and its other buttons) mean nothing.
        {C::Game, pad_press(0, kGuide, true), pad_press(0, kGuide, false), ""},
        {C::Game, pad_press(0, kBack, true), pad_press(0, kBack, false), ""},
        {C::Game, pad_press(0, BUTTON_A, true), pad_press(0, BUTTON_A, false), ""},
        {C::Game, pad_press(2, kSouth, true), pad_press(2, kSouth, false), ""},
        {C::Game, pad_hat(2, SDL_HAT_LEFT), pad_hat(2, SDL_HAT_CENTERED), ""},
        // Menus: the directions, and both face buttons choose.
        {C::Menu, pad_hat(0, SDL_HAT_UP), pad_hat(0, SDL_HAT_CENTERED), "Up"},
        {C::GameMenu, pad_hat(1, SDL_HAT_LEFT), pad_hat(1, SDL_HAT_CENTERED), "Left"},
        {C::Menu, pad_press(0, kSouth, true), pad_press(0, kSouth, false), "B"},
        {C::GameMenu, pad_press(1, kEast, true), pad_press(1, kEast, false), "B"},
        // Notices: south goes on (A), Start quits.
        {C::Notice, pad_press(0, kSouth, true), pad_press(0, kSouth, false), "A"},
        {C::Notice, pad_press(1, kStart, true), pad_press(1, kStart, false), "Start"},
        {C::Notice, pad_hat(0, SDL_HAT_DOWN), pad_hat(0, SDL_HAT_CENTERED), "Down"},
        {C::Notice, pad_press(0, kGuide, true), pad_press(0, kGuide, false), ""},
    };
    for (const Case& c : cases) {
        Seen want;
        if (*c.button) want = {std::string("0+") + c.button, std::string("10-") + c.button};
        EXPECT_EQ(play_keys(62, {{0, c.press}, {10, c.release}}, 20, c.ctx), want)
            << static_cast<int>(c.ctx) << " " << c.button;
    }
}

// Pad inputs the player bound: choosing with South alone leaves East nothing to do in
// menus, and a game keeps it for full screen; an input another action has where both are
// read is refused, and no action is left with nothing.
TEST_F(Gamepads, PadInputsThePlayerBoundMakeTheirActions) {
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::FullScreen, pad_trigger(PAD_START)), "already used by Give Up");
    ASSERT_EQ(mine.bind_all(Action::FullScreen, Trigger::Kind::Pad, {}),
              "it would be left with nothing");
    ASSERT_EQ(mine.bind(Action::P1Rotate, pad_trigger(PAD_EAST)), "already used by Full Screen");
    ASSERT_EQ(mine.bind(Action::Choose, pad_trigger(PAD_SOUTH)), "");
    use_bindings(mine);
    const struct {
        InputContext ctx;
        SDL_Event press, release;
        const char* button;
    } cases[] = {
        {InputContext::Menu, pad_press(0, kSouth, true), pad_press(0, kSouth, false), "B"},
        {InputContext::Menu, pad_press(0, kEast, true), pad_press(0, kEast, false), ""},
        {InputContext::Game, pad_press(0, kEast, true), pad_press(0, kEast, false), "B"},
    };
    for (const auto& c : cases) {
        Seen want;
        if (*c.button) want = {std::string("0+") + c.button, std::string("10-") + c.button};
        EXPECT_EQ(play_keys(62, {{0, c.press}, {10, c.release}}, 20, c.ctx), want) << c.button;
    }
    use_bindings(Bindings());
}

TEST_F(Gamepads, TheHatAndTheStickHoldDirectionsTogether) {
    // A hat rolled from left to right, a diagonal, and back to the centre.
    EXPECT_EQ(play_keys(62,
                        {{0, pad_hat(0, SDL_HAT_LEFT)},
                         {10, pad_hat(0, SDL_HAT_RIGHT)},
                         {20, pad_hat(0, SDL_HAT_RIGHTDOWN)},
                         {30, pad_hat(0, SDL_HAT_UP)},
                         {40, pad_hat(0, SDL_HAT_CENTERED)}},
                        50),
              (Seen{"0+a", "10-a", "10+d", "20+s", "30-d", "30-s", "30+w", "40-w"}));
    // The stick: its dead zone, a gap between coming on and going off, its other axes.
    EXPECT_EQ(play_keys(62,
                        {{0, pad_axis(0, 0, 10000)},
                         {10, pad_axis(0, 0, 20000)},
                         {20, pad_axis(0, 0, 10000)},
                         {30, pad_axis(0, 0, 5000)},
                         {40, pad_axis(0, 0, -32768)},
                         {50, pad_axis(0, 0, 0)},
                         {60, pad_axis(0, 1, 32767)},
                         {70, pad_axis(0, 1, -8000)},
                         {80, pad_axis(0, 2, -32768)},
                         {90, pad_axis(0, 3, 32767)},
                         {100, pad_axis(0, 5, -32768)}},
                        110),
              (Seen{"10+d", "30-d", "40+a", "50-a", "60+s", "70-s"}));
    // Hat and stick both hold left: it goes off when neither does.
    EXPECT_EQ(play_keys(62,
                        {{0, pad_hat(1, SDL_HAT_LEFT)},
                         {10, pad_axis(1, 0, -30000)},
                         {20, pad_hat(1, SDL_HAT_CENTERED)},
                         {30, pad_axis(1, 0, 0)}},
                        40),
              (Seen{"0+Left", "30-Left"}));
}

TEST_F(Gamepads, AHeldDirectionRepeatsAsAHeldKeyDoes) {
    // A 100 ms tap is one move; a held direction repeats from 150 ms every 15 ms.
    EXPECT_EQ(
        play_keys(62, {{0, pad_hat(0, SDL_HAT_RIGHT)}, {100, pad_hat(0, SDL_HAT_CENTERED)}}, 300),
        (Seen{"0+d", "100-d"}));
    EXPECT_EQ(play_keys(62, {{0, pad_axis(1, 0, -32000)}, {190, pad_axis(1, 0, 0)}}, 300),
              (Seen{"0+Left", "150*Left", "165*Left", "180*Left", "190-Left"}));
    // A pad player holds left while a keyboard player holds Left and taps Up: neither
    // breaks the other's slide.
    Seen seen = play_keys(62,
                          {{0, pad_hat(0, SDL_HAT_LEFT)},
                           {50, key_event(SDLK_LEFT, true)},
                           {100, key_event(SDLK_UP, true)},
                           {162, key_event(SDLK_UP, true)},
                           {170, key_event(SDLK_UP, false)},
                           {210, pad_hat(0, SDL_HAT_CENTERED)},
                           {240, key_event(SDLK_LEFT, false)}},
                          400);
    EXPECT_EQ(seen, (Seen{"0+a", "50+Left", "100+A", "150*a", "162 key", "165*a", "170-A", "180*a",
                          "195*a", "200*Left", "210-a", "215*Left", "230*Left", "240-Left"}));
    // Between games a held direction does not repeat.
    EXPECT_EQ(play_keys(62, {{0, pad_hat(0, SDL_HAT_DOWN)}}, 400, InputContext::Menu),
              (Seen{"0+Down"}));
}

TEST_F(Gamepads, TheLastPressSaysWhetherAPadOrTheKeyboardIsInUse) {
    struct Step {
        SDL_Event ev;
        bool pad;
    } steps[] = {
        {key_event(SDLK_LEFT, true), false},
        {pad_press(0, kSouth, true), true},
        {key_event(SDLK_LEFT, false), true},  // a release is no new press
        {key_event(SDLK_SPACE, true), false},
        {pad_axis(1, 0, 3000), false},        // a stick resting in its dead zone
        {pad_press(1, kGuide, true), false},  // a button the game does not read
        {pad_hat(1, SDL_HAT_UP), true},
    };
    for (const Step& s : steps) {
        SDL_Event ev = s.ev;
        translate_input(&ev, InputContext::Notice);
        EXPECT_EQ(last_input_from_pad(), s.pad) << static_cast<int>(s.ev.type);
    }
}

// ---- pads of each family --------------------------------------------------------------

namespace {

// A pad as its driver names it, with its button count.
struct NamedPad {
    const char* name;
    int buttons;
};
constexpr NamedPad kXInput = {"Microsoft X-Box 360 pad", 11};
constexpr NamedPad kPs3 = {"Sony PLAYSTATION(R)3 Controller", 17};
constexpr NamedPad kPs4 = {"Sony Interactive Entertainment Wireless Controller", 13};
constexpr NamedPad kPs5 = {"DualSense Wireless Controller", 13};
constexpr NamedPad kSwitchPro = {"Nintendo Switch Pro Controller", 14};
constexpr NamedPad kGeneric = {"DragonRise Inc.   Generic   USB  Joystick  ", 12};
constexpr NamedPad kUnknown = {"Acme Joypad", 8};

class PadFamilies : public Gamepads {
protected:
    void TearDown() override {
        for (int pad = 0; pad < 2; ++pad)
            set_pad_layout(pad, pad_layout(kXInput.name, kXInput.buttons, nullptr));
        Gamepads::TearDown();
    }
    void plug(int pad, NamedPad p, const PadAnswer* answer = nullptr) {
        set_pad_layout(pad, pad_layout(p.name, p.buttons, answer));
    }
};

}  // namespace

TEST_F(PadFamilies, EachFamilysButtonsMeanWhatTheirLabelsSay) {
    using C = InputContext;
    struct Case {
        NamedPad pad;
        C ctx;
        int number;          // the button as the driver numbers it
        const char* button;  // what the game sees; "" nothing
    } cases[] = {
        {kXInput, C::Game, 0, "w"},
        {kXInput, C::Game, 1, "B"},
        {kXInput, C::Game, 7, "Start"},
        {kXInput, C::Game, 8, ""},
        // Options gives up where Start does; R2, L2, Share and PS do nothing.
        {kPs4, C::Game, 9, "Start"},
        {kPs4, C::Notice, 9, "Start"},
        {kPs4, C::Game, 7, ""},
        {kPs4, C::Game, 6, ""},
        {kPs4, C::Game, 8, ""},
        {kPs4, C::Game, 10, ""},
        {kPs4, C::Game, 0, "w"},
        {kPs4, C::Notice, 0, "A"},
        {kPs4, C::Menu, 1, "B"},
        {kPs4, C::Game, 2, ""},  // triangle
        {kPs5, C::Game, 9, "Start"},
        {kPs5, C::Game, 7, ""},
        {kPs3, C::Game, 9, "Start"},
        {kPs3, C::Game, 7, ""},
        {kPs3, C::Notice, 0, "A"},
        // The third pad's d-pad comes as buttons: they are its directions.
        {kPs3, C::Game, 13, "w"},
        {kPs3, C::Game, 14, "s"},
        {kPs3, C::Game, 15, "a"},
        {kPs3, C::Game, 16, "d"},
        {kPs3, C::Menu, 13, "Up"},
        {kSwitchPro, C::Game, 0, "w"},
        {kSwitchPro, C::Game, 10, "Start"},
        {kSwitchPro, C::Game, 8, ""},
        {kSwitchPro, C::Game, 4, ""},  // Capture
        {kGeneric, C::Game, 2, "w"},
        {kGeneric, C::Game, 9, "Start"},
        {kGeneric, C::Game, 7, ""},
        {kGeneric, C::Game, 0, ""},
        // A pad of no family: its buttons wait for its player's answer.
        {kUnknown, C::Game, 0, ""},
        {kUnknown, C::Menu, 7, ""},
    };
    for (const Case& c : cases) {
        plug(0, c.pad);
        Seen want;
        if (*c.button) want = {std::string("0+") + c.button, std::string("10-") + c.button};
        EXPECT_EQ(
            play_keys(62, {{0, pad_press(0, c.number, true)}, {10, pad_press(0, c.number, false)}},
                      20, c.ctx),
            want)
            << c.pad.name << " button " << c.number << " context " << static_cast<int>(c.ctx);
    }
}

// A notice names the buttons of the pad that pressed last as its family labels them.
TEST_F(PadFamilies, NoticesNameTheButtonsAsThePadLabelsThem) {
    const PadAnswer answer{kUnknown.name, 2, 3};
    struct Case {
        NamedPad pad;
        const PadAnswer* answer;
        const char* quit;
        const char* go_on;
    } cases[] = {
        {kXInput, nullptr, "'Start'", "'A'"},
        {kPs3, nullptr, "'Start'", "'Cross'"},
        {kPs5, nullptr, "'Options'", "'Cross'"},
        {kSwitchPro, nullptr, "'+'", "'B'"},
        {kGeneric, nullptr, "'Start'", "the bottom button"},
        {kUnknown, &answer, "the give-up button", "the choose button"},
    };
    plug(0, kXInput);
    for (const Case& c : cases) {
        plug(1, c.pad, c.answer);
        play_keys(62, {{0, pad_hat(0, SDL_HAT_UP)}, {5, pad_hat(1, SDL_HAT_UP)}}, 10,
                  InputContext::Notice);
        EXPECT_EQ(std::string(last_pad_names().quit), c.quit) << c.pad.name;
        EXPECT_EQ(std::string(last_pad_names().go_on), c.go_on) << c.pad.name;
    }
    // The pad that pressed last is the one named.
    play_keys(62, {{0, pad_hat(1, SDL_HAT_UP)}, {5, pad_hat(0, SDL_HAT_UP)}}, 10,
              InputContext::Notice);
    EXPECT_EQ(std::string(last_pad_names().quit), "'Start'");
}

// The handheld's buttons are its codes as they are, whatever a pad's table would say.
TEST_F(PadFamilies, TheHandheldsButtonsAreNeverRenumbered) {
    plug(0, kPs4);
    read_joysticks_as_gamepads(false);
    for (int code : {BUTTON_UP, BUTTON_START, BUTTON_SELECT, BUTTON_R, BUTTON_A}) {
        const SDL_Event press = joy_button(code, true);
        EXPECT_EQ(play_keys(62, {{0, press}}, 5, InputContext::Notice), Seen{"0+" + label(code)})
            << code;
    }
}

TEST_F(PadFamilies, APadIsKnownByItsNameAndButtonCount) {
    EXPECT_EQ(pad_layout(kPs4.name, 13, nullptr).family, "PlayStation 4/5 (hid-playstation)");
    EXPECT_EQ(pad_layout("Wireless Controller", 13, nullptr).family,
              "PlayStation 4/5 (hid-playstation)");
    EXPECT_EQ(pad_layout("Xbox Wireless Controller", 11, nullptr).family, "XInput (xpad)");
    // A PlayStation 3 pad under an older driver numbered its buttons otherwise (19 of
    // them): it is asked about rather than misread, as is the motion sensors' device,
    // which has no button to answer with.
    EXPECT_TRUE(pad_layout(kPs3.name, 19, nullptr).needs_answer);
    EXPECT_TRUE(pad_layout(kUnknown.name, kUnknown.buttons, nullptr).needs_answer);
    EXPECT_FALSE(pad_layout("Wireless Controller Motion Sensors", 0, nullptr).needs_answer);
    // An answer out of the pad's range, or one button for both, is no answer.
    for (PadAnswer bad : {PadAnswer{kUnknown.name, 8, 1}, PadAnswer{kUnknown.name, 3, 3},
                          PadAnswer{kUnknown.name, -1, 2}})
        EXPECT_TRUE(pad_layout(kUnknown.name, kUnknown.buttons, &bad).needs_answer)
            << bad.choose << " " << bad.give_up;
}

TEST_F(PadFamilies, AnUnknownPadPlaysWithItsDirectionsAndItsPlayersAnswer) {
    plug(1, kUnknown);
    EXPECT_TRUE(gamepad_needs_answer(1));
    EXPECT_EQ(play_keys(62,
                        {{0, pad_hat(1, SDL_HAT_LEFT)},
                         {10, pad_hat(1, SDL_HAT_CENTERED)},
                         {20, pad_axis(1, 1, 32000)},
                         {30, pad_axis(1, 1, 0)},
                         {40, pad_press(1, 5, true)},
                         {50, pad_press(1, 5, false)}},
                        60),
              (Seen{"0+Left", "10-Left", "20+Down", "30-Down"}));
    const PadAnswer answer{kUnknown.name, 5, 6};
    plug(1, kUnknown, &answer);
    EXPECT_FALSE(gamepad_needs_answer(1));
    EXPECT_EQ(play_keys(62,
                        {{0, pad_press(1, 5, true)},
                         {10, pad_press(1, 5, false)},
                         {20, pad_press(1, 6, true)},
                         {30, pad_press(1, 6, false)},
                         {40, pad_press(1, 0, true)},
                         {50, pad_press(1, 0, false)}},
                        60),
              (Seen{"0+A", "10-A", "20+Start", "30-Start"}));
}

namespace {

// What a journal keeps: the events the input source gave, as they came.
std::vector<SDL_Event> kept_events;
InputSource sdl_source;
int keeping_poll(SDL_Event* ev) {
    const int got = sdl_source.poll(ev);
    if (got) kept_events.push_back(*ev);
    return got;
}
std::size_t replayed = 0;
int replaying_poll(SDL_Event* ev) {
    if (replayed == kept_events.size()) return 0;
    *ev = kept_events[replayed++];
    return 1;
}

}  // namespace

// A journal keeps a pad's buttons as the game reads them, so it plays back the same on a
// machine whose pad is of another family (or that has none).
TEST_F(PadFamilies, KeptPadEventsPlayBackTheSameWhateverPadIsPlugged) {
    plug(0, kPs4);
    sdl_source = current_input_source();
    kept_events.clear();
    set_input_source({keeping_poll, nullptr});
    const std::vector<Timed> played = {{0, pad_press(0, 9, true)},  {10, pad_press(0, 9, false)},
                                       {20, pad_press(0, 7, true)}, {30, pad_press(0, 7, false)},
                                       {40, pad_press(0, 0, true)}, {50, pad_press(0, 0, false)}};
    const Seen seen = play_keys(62, played, 60);
    EXPECT_EQ(seen, (Seen{"0+Start", "10-Start", "40+w", "50-w"}));

    plug(0, kGeneric);
    replayed = 0;
    set_input_source({replaying_poll, nullptr});
    // All at once, so without their times.
    EXPECT_EQ(play_keys(62, {}, 60), (Seen{"0+Start", "0-Start", "0+w", "0-w"}));
    reset_input_source();
}
