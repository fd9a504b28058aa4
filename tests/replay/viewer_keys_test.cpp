// The replay viewer's keys: what each press asks, and a held key acting once.
#include <gtest/gtest.h>

#include <vector>

#include "replay/viewer_keys.h"
#include "support.h"

namespace {

// A release event for sym; a release is what lets the same key act again.
SDL_Event key_up(SDLKey sym) { return key_event(sym, false); }

TEST(ViewerKeys, EachPressAsksOnceAndAHeldKeyDoesNotRepeat) {
    using A = ViewerAction;
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<A> actions;
    } cases[] = {
        {"p pauses as Space does",
         {key_press(SDLK_p), key_press(SDLK_SPACE)},
         {A::pause, A::pause}},
        {"Right, Escape", {key_press(SDLK_RIGHT), key_press(SDLK_ESCAPE)}, {A::faster, A::stop}},
        {"a held p is one press",
         {key_press(SDLK_p), key_press(SDLK_p), key_press(SDLK_p), key_up(SDLK_p)},
         {A::pause, A::none, A::none, A::none}},
        {"released, then pressed again",
         {key_press(SDLK_RIGHT), key_up(SDLK_RIGHT), key_press(SDLK_RIGHT)},
         {A::faster, A::none, A::faster}},
        {"a held key leaves the others alone",
         {key_press(SDLK_SPACE), key_press(SDLK_RIGHT), key_press(SDLK_SPACE)},
         {A::pause, A::faster, A::none}},
        {"other keys and events", {key_press(SDLK_a), quit_event()}, {A::none, A::none}},
    };
    // A fresh ViewerKeys is made for each case because it remembers which keys are held. Otherwise
    // a held p or Space from one case would silence the next.
    for (const Case& c : cases) {
        ViewerKeys keys;
        std::vector<A> got;
        // take answers one action per event. The first press of a key acts; repeated presses
        // before its release, release events themselves and a quit event give none.
        for (const SDL_Event& ev : c.events) got.push_back(keys.take(ev));
        EXPECT_EQ(got, c.actions) << c.name;
    }
}

}  // namespace
