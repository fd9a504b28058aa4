// The screens before a network game: the wait for a caller ends when the player gives up
// (q, or the window's close); the client's calls to a server that is not there.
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

// Five calls a second apart: four waits of a second between them, then the failure.
TEST(Connecting, TheClientCallsFiveTimesASecondApartThenFails) {
    init_test_display(32);
    const int port = free_loopback_port();
    FakeClock::install(1000);
    int fd = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(call_server("127.0.0.1", port, &fd), ConnectOutcome::Failed);
    testing::internal::GetCapturedStdout();
    const uint32_t waited = FakeClock::now - 1000;
    FakeClock::uninstall();
    EXPECT_GE(waited, 4000u);
    EXPECT_LT(waited, 5000u);
}
