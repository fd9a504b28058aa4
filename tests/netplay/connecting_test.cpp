// The screens before a network game: the wait for a caller ends when the player gives up
// (q, or the window's close), the listening socket goes with it, and waiting sleeps most
// of the time; the client's calls to a server that is not there.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "core/clock.h"
#include "core/options.h"
#include "display/display.h"
#include "display/input.h"
#include "flame/frame_pacer.h"
#include "net/network.h"
#include "netplay/connecting.h"
#include "platform/behaviour.h"
#include "support.h"
#include "fake_router.h"
#include "gateway/port_mapping.h"
#include "private_network.h"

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

TEST(Connecting, AMalformedAddressFailsAtOnceWithItsReason) {
    init_test_display(32);
    FakeClock::install(1000);
    int fd = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(call_server("[::1", 7741, &fd), ConnectOutcome::Failed);
    testing::internal::GetCapturedStdout();
    const uint32_t waited = FakeClock::now - 1000;
    FakeClock::uninstall();
    EXPECT_EQ(waited, 0u);
    ASSERT_NE(error_msg, nullptr);
    EXPECT_NE(std::string(error_msg).find("missing ']'"), std::string::npos) << error_msg;
}

namespace {

uint32_t slept, passes;

// Fake time stands still while the flame runs; the wait's naps are counted and the
// player gives up with q after a few of them.
void counting_delay(uint32_t ms) {
    slept += ms;
    if (++passes == 5) {
        SDL_Event q = key_press(SDLK_q);
        SDL_PushEvent(&q);
    }
}

bool can_listen_on(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);  // as the game does
    const bool ok =
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 1) == 0;
    close(fd);
    return ok;
}

}  // namespace

TEST(Connecting, GivingUpClosesTheListeningSocketAndTheWaitSleeps) {
    init_test_display(32);
    set_default_options();
    Options.flame = 1;
    reset_input();
    const int port = free_loopback_port();
    slept = passes = 0;
    set_clock_hooks({[] { return 1000u; }, counting_delay, nullptr});
    testing::internal::CaptureStdout();
    int fd = -1;
    const ConnectOutcome outcome = await_client(port, &fd);
    testing::internal::GetCapturedStdout();
    reset_clock_hooks();
    ASSERT_EQ(outcome, ConnectOutcome::GaveUp);
    // Every nap of the wait lasts until the next flame frame is due: it never spins.
    EXPECT_GE(slept, passes * (1000 / FLAME_FRAMES_PER_SECOND)) << passes << " passes";

    testing::internal::CaptureStdout();
    EXPECT_EQ(Client_Connect("127.0.0.1", port), -1) << "nobody listens any more";
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(can_listen_on(port)) << "the port is free for another server";
}

// A router that takes the call for its description and never answers holds the asking
// for seconds: meanwhile the server's wait takes its caller as on any other day.
TEST(Connecting, ARouterThatNeverAnswersDoesNotHoldUpTheWait) {
    if (!Platform.asks_router) GTEST_SKIP() << "skipped: the handheld asks no router";
    std::string why;
    if (!enter_private_network("127.0.0.1 localhost\n", &why) ||
        !run_command("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"))
        GTEST_SKIP() << "skipped: " << (why.empty() ? "no multicast on loopback" : why);
    init_test_display(32);
    reset_input();
    FakeRouter router(FakeRouter::Behaviour::SilentDevice);
    ASSERT_TRUE(router.ready());
    PortMappingTimes quick;
    quick.discovery_ms = 300;
    quick.removal_wait_ms = 500;
    PortMapping mapping(7741, quick);
    std::thread caller([] {
        usleep(300 * 1000);
        const int fd = Client_Connect("localhost", 7741);
        usleep(200 * 1000);
        close(fd);
    });
    testing::internal::CaptureStdout();
    int fd = -1;
    const ConnectOutcome outcome = await_client(7741, &fd, &mapping);
    const std::string log = testing::internal::GetCapturedStdout();
    caller.join();
    EXPECT_EQ(outcome, ConnectOutcome::Connected);
    EXPECT_EQ(mapping.report().state, GatewayReport::State::Asking);
    EXPECT_NE(log.find("Asking the router to open port 7741 ..."), std::string::npos) << log;
    if (fd >= 0) close(fd);
}
