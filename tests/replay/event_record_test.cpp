// Raw input events as a journal keeps them: every kind the game reads comes back from the
// journal's bytes as it went in, so a recorded game replays the same input.
#include <gtest/gtest.h>

#include <vector>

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
