// The wait for a network peer ends when the player gives up: q, or the window's close.
#include <gtest/gtest.h>

#include "display/display.h"
#include "display/input.h"
#include "netplay/connecting.h"
#include "support.h"

TEST(Connecting, QOrAClosedWindowGivesUpTheWait) {
    init_test_display(32);
    const int port = free_loopback_port();
    struct Case {
        const char* name;
        SDL_Event ev;
        bool quits;
    } cases[] = {
        {"q", key_press(SDLK_q), false},
        {"window closed", quit_event(), true},
    };
    for (const Case& c : cases) {
        set_quit_requested(false);
        // A window close follows as a safety net: a wait that missed the event ends too.
        SDL_Event events[] = {c.ev, quit_event()};
        for (SDL_Event& ev : events) SDL_PushEvent(&ev);
        int fd = -1;
        EXPECT_EQ(await_client(port, &fd), ConnectOutcome::GaveUp) << c.name;
        EXPECT_EQ(quit_requested(), c.quits) << c.name;
        SDL_Event rest;
        while (SDL_PollEvent(&rest)) {
        }
    }
    set_quit_requested(false);
}
