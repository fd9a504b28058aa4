#include <gtest/gtest.h>

#include "input.h"

namespace {

SDL_Event key(SDLKey sym, bool pressed, SDLMod mod = KMOD_NONE, Uint16 unicode = 0) {
    SDL_Event ev{};
    ev.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    ev.key.keysym.unicode = unicode;
    return ev;
}

// The button a key becomes in a context, or -1 when it stays a key event.
int translated(SDL_Event ev, InputContext ctx) {
    Uint8 type = ev.type;
    translate_input(&ev, ctx);
    if (ev.type == SDL_JOYBUTTONDOWN || ev.type == SDL_JOYBUTTONUP) {
        EXPECT_EQ(ev.type == SDL_JOYBUTTONDOWN, type == SDL_KEYDOWN);
        return ev.jbutton.button;
    }
    EXPECT_EQ(ev.type, type);
    return -1;
}

}  // namespace

TEST(Input, KeysBecomeButtonsByContext) {
    struct Case {
        InputContext ctx;
        SDLKey sym;
        SDLMod mod;
        int button;
    } cases[] = {
        {InputContext::Game, SDLK_LEFT, KMOD_NONE, 2},
        {InputContext::Game, SDLK_RIGHT, KMOD_NONE, 6},
        {InputContext::Game, SDLK_DOWN, KMOD_NONE, 4},
        {InputContext::Game, SDLK_UP, KMOD_NONE, 12},
        {InputContext::Game, SDLK_a, KMOD_NONE, 97},
        {InputContext::Game, SDLK_d, KMOD_NONE, 100},
        {InputContext::Game, SDLK_s, KMOD_NONE, 115},
        {InputContext::Game, SDLK_w, KMOD_LSHIFT, 119},
        {InputContext::Game, SDLK_p, KMOD_NONE, 112},
        {InputContext::Game, SDLK_1, KMOD_NONE, 49},
        {InputContext::Game, SDLK_4, KMOD_NONE, 52},
        {InputContext::Game, SDLK_ESCAPE, KMOD_NONE, 8},
        {InputContext::Game, SDLK_RETURN, KMOD_LCTRL, 13},
        {InputContext::Game, SDLK_RETURN, KMOD_NONE, -1},
        {InputContext::Game, SDLK_q, KMOD_NONE, -1},
        {InputContext::Menu, SDLK_UP, KMOD_NONE, 0},
        {InputContext::Menu, SDLK_DOWN, KMOD_NONE, 4},
        {InputContext::Menu, SDLK_LEFT, KMOD_NONE, 2},
        {InputContext::Menu, SDLK_RIGHT, KMOD_NONE, 6},
        {InputContext::Menu, SDLK_RETURN, KMOD_NONE, 13},
        {InputContext::Menu, SDLK_SPACE, KMOD_NONE, 13},
        {InputContext::Menu, SDLK_RETURN, KMOD_RCTRL, -1},  // stays a key: full-screen toggle
        {InputContext::Menu, SDLK_q, KMOD_NONE, -1},
        {InputContext::Menu, SDLK_ESCAPE, KMOD_NONE, -1},
        {InputContext::Notice, SDLK_RETURN, KMOD_NONE, 12},
        {InputContext::Notice, SDLK_SPACE, KMOD_NONE, 12},
        {InputContext::Notice, SDLK_ESCAPE, KMOD_NONE, 8},
        {InputContext::Notice, SDLK_LEFT, KMOD_NONE, -1},
        {InputContext::TextEntry, SDLK_BACKSPACE, KMOD_NONE, 12},
        {InputContext::TextEntry, SDLK_RETURN, KMOD_NONE, 14},
    };
    for (const Case& c : cases) {
        for (bool pressed : {true, false})
            EXPECT_EQ(translated(key(c.sym, pressed, c.mod), c.ctx), c.button)
                << static_cast<int>(c.ctx) << " key " << c.sym << " pressed " << pressed;
    }
}

TEST(Input, TextEntryCarriesTypedCharacters) {
    EXPECT_EQ(translated(key(SDLK_b, true, KMOD_LSHIFT, 'B'), InputContext::TextEntry), 'B');
    EXPECT_EQ(translated(key(SDLK_SPACE, true, KMOD_NONE, ' '), InputContext::TextEntry), ' ');
    EXPECT_EQ(translated(key(SDLK_WORLD_68, true, KMOD_NONE, 0xE9), InputContext::TextEntry),
              0xE9);
    // Keys that type nothing, characters beyond one byte, and releases stay key events.
    EXPECT_EQ(translated(key(SDLK_LSHIFT, true), InputContext::TextEntry), -1);
    EXPECT_EQ(translated(key(SDLK_a, true, KMOD_NONE, 0x263A), InputContext::TextEntry), -1);
    EXPECT_EQ(translated(key(SDLK_a, false, KMOD_NONE, 'a'), InputContext::TextEntry), -1);
}

TEST(Input, JoystickAndQuitPassThrough) {
    SDL_Event ev{};
    ev.type = SDL_JOYBUTTONDOWN;
    ev.jbutton.button = 12;
    translate_input(&ev, InputContext::Menu);
    EXPECT_EQ(ev.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(ev.jbutton.button, 12);

    set_quit_requested(false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translate_input(&quit, InputContext::Game);
    EXPECT_EQ(quit.type, SDL_QUIT);
    EXPECT_TRUE(quit_requested());
    set_quit_requested(false);
}
