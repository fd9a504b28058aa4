// Raw input events as a journal keeps them: every kind the game reads comes back from the
// journal's bytes as it went in, so a recorded game replays the same input.
#include <gtest/gtest.h>

#include <vector>

#include "display/buttons.h"
#include "journal/stream.h"
#include "replay/event_record.h"
#include "support.h"

namespace {

SDL_Event focus_event(Uint8 gain, Uint8 state) {
    SDL_Event ev{};
    ev.active.type = SDL_ACTIVEEVENT;
    ev.active.gain = gain;
    ev.active.state = state;
    return ev;
}

// The fields the input layer reads of each kind of event, as one comparable list.
std::vector<int> read_fields(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return {ev.type, ev.key.state, ev.key.keysym.sym, ev.key.keysym.mod,
                    ev.key.keysym.unicode};
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            return {ev.type, ev.jbutton.state, ev.jbutton.which, ev.jbutton.button};
        case SDL_JOYHATMOTION: return {ev.type, ev.jhat.which, ev.jhat.hat, ev.jhat.value};
        case SDL_JOYAXISMOTION: return {ev.type, ev.jaxis.which, ev.jaxis.axis, ev.jaxis.value};
        case SDL_ACTIVEEVENT: return {ev.type, ev.active.gain, ev.active.state};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return {ev.type, ev.button.state, ev.button.button, ev.button.x, ev.button.y};
        default: return {ev.type};
    }
}

}  // namespace

TEST(EventRecord, EveryEventTheGameReadsComesBackFromTheJournal) {
    const SDL_Event events[] = {
        key_event(SDLK_LEFT, true, KMOD_LCTRL),
        key_event(SDLK_WORLD_68, false, KMOD_NONE, 0xE9),
        pad_press(1, 7, true),
        pad_press(0, 0, false),
        pad_hat(1, SDL_HAT_LEFTDOWN),
        pad_hat(0, SDL_HAT_CENTERED),
        pad_axis(1, 0, -32768),
        pad_axis(0, 1, 32767),
        pad_axis(0, 3, -1),
        focus_event(0, SDL_APPINPUTFOCUS),
        SDL_Event{SDL_QUIT},
    };
    StreamWriter writer;
    for (const SDL_Event& ev : events) {
        const InputRecord r = record_of(ev);
        writer.poll(&r);
    }
    const std::vector<uint8_t> bytes = writer.finish();
    ASSERT_TRUE(stream_well_formed(bytes));
    StreamReader reader(bytes);
    for (const SDL_Event& ev : events) {
        InputRecord r;
        bool got = false;
        ASSERT_TRUE(reader.poll(&r, &got));
        ASSERT_TRUE(got);
        EXPECT_EQ(read_fields(event_of(r)), read_fields(ev)) << static_cast<int>(ev.type);
    }
    EXPECT_TRUE(reader.finished());
}

// A journal may come from anyone: a key no keyboard sends reads as no key, and modifier
// bits SDL does not have are dropped.
TEST(EventRecord, KeysNoKeyboardSendsReadAsNoKey) {
    struct Case {
        uint32_t sym, mod;
        SDLKey want_sym;
        int want_mod;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu, SDLK_UNKNOWN, 0xFFC3},
        {SDLK_LAST, KMOD_LCTRL, SDLK_UNKNOWN, KMOD_LCTRL},
        {SDLK_LAST - 1, 0x30, static_cast<SDLKey>(SDLK_LAST - 1), 0},
    };
    for (const Case& c : cases) {
        InputRecord r;
        r.type = SDL_KEYDOWN;
        r.a = c.sym;
        r.b = c.mod;
        const SDL_Event ev = event_of(r);
        EXPECT_EQ(static_cast<uint32_t>(ev.key.keysym.sym), static_cast<uint32_t>(c.want_sym))
            << c.sym;
        EXPECT_EQ(static_cast<int>(ev.key.keysym.mod), c.want_mod) << c.mod;
    }
}

// A journal of actions keeps what the game reads of each event the input layer hands it,
// and of a key only the character it typed; from anyone's journal, a type SDL has not
// is no event.
TEST(EventRecord, WhatTheGameWasHandedComesBackWithoutTheKeys) {
    SDL_Event click = mouse_press(639, 479);
    click.button.button = SDL_BUTTON_RIGHT;
    SDL_Event repeat = joy_button(BUTTON_P1_LEFT, true);
    repeat.jbutton.which = 0xFF;
    const SDL_Event events[] = {
        joy_button(BUTTON_HELP, true),
        joy_button(BUTTON_A, false),
        repeat,
        pad_press(1, BUTTON_LEFT, true),
        click,
        focus_event(1, SDL_APPACTIVE),
        SDL_Event{SDL_QUIT},
        SDL_Event{},
    };
    for (const SDL_Event& ev : events)
        EXPECT_EQ(read_fields(action_event_of(action_record_of(ev))), read_fields(ev))
            << static_cast<int>(ev.type);
    const SDL_Event typed = action_event_of(action_record_of(key_press(SDLK_e, KMOD_LSHIFT, 'E')));
    EXPECT_EQ(read_fields(typed), read_fields(key_press(SDLK_UNKNOWN, KMOD_NONE, 'E')));
    InputRecord strange;
    strange.type = SDL_NUMEVENTS;
    strange.a = 1;
    EXPECT_EQ(action_event_of(strange).type, SDL_NOEVENT);
}
