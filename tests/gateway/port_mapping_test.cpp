// The router's forwarding of the game's port, against a small router of the test's own
// on loopback in a private network namespace: a router that forwards (and is asked to
// stop at the end), one that refuses, and hostile ones (garbage, silence, a flood of
// answers) that leave the player without forwarding but never hold the game up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fake_router.h"
#include "gateway/port_mapping.h"
#include "private_network.h"

namespace {

using Clock = std::chrono::steady_clock;

class PortMappingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        entered = enter_private_network("127.0.0.1 localhost\n", &why) &&
                  run_command("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo");
        if (!entered && why.empty()) why = "cannot route multicast on loopback (ip from iproute2)";
    }
    void SetUp() override {
        if (!entered) GTEST_SKIP() << "skipped: " << why;
    }
    static bool entered;
    static std::string why;
};
bool PortMappingTest::entered = false;
std::string PortMappingTest::why;

// Short waits, so a test of a silent router does not take long.
PortMappingTimes quick_times() {
    PortMappingTimes t;
    t.discovery_ms = 300;
    t.removal_wait_ms = 1000;
    return t;
}

// The report once the asking is over (the thread's own bounds end it within seconds).
GatewayReport settled(const PortMapping& mapping) {
    const Clock::time_point start = Clock::now();
    while (mapping.report().state == GatewayReport::State::Asking &&
           Clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return mapping.report();
}

}  // namespace

TEST_F(PortMappingTest, ARouterForwardsThePortForAWhileAndIsAskedToStopAtTheEnd) {
    FakeRouter router(FakeRouter::Behaviour::Forwards);
    ASSERT_TRUE(router.ready());
    {
        PortMapping mapping(7741, quick_times());
        const GatewayReport report = settled(mapping);
        ASSERT_EQ(report.state, GatewayReport::State::Opened) << report.reason;
        EXPECT_EQ(report.external_address, "192.0.3.1");
        EXPECT_EQ(mapping.changes(), 1);
        const std::string asked = router.forward_request();
        for (const char* field :
             {"<NewExternalPort>7741</NewExternalPort>", "<NewInternalPort>7741</NewInternalPort>",
              "<NewProtocol>TCP</NewProtocol>", "<NewLeaseDuration>1200</NewLeaseDuration>",
              "<NewInternalClient>127.0.0.1</NewInternalClient>"})
            EXPECT_NE(asked.find(field), std::string::npos) << field << " in\n" << asked;
        EXPECT_EQ(router.removals_asked(), 0);
    }
    EXPECT_EQ(router.forwards_asked(), 1);
    EXPECT_EQ(router.removals_asked(), 1);
}

TEST_F(PortMappingTest, ARouterThatRefusesSaysWhyAndIsNotAskedAgain) {
    FakeRouter router(FakeRouter::Behaviour::Refuses);
    ASSERT_TRUE(router.ready());
    {
        PortMapping mapping(7741, quick_times());
        const GatewayReport report = settled(mapping);
        EXPECT_EQ(report.state, GatewayReport::State::Refused);
        EXPECT_EQ(report.reason, "the port is forwarded to another machine");
    }
    EXPECT_EQ(router.forwards_asked(), 1);
    EXPECT_EQ(router.removals_asked(), 0) << "what it refused is not ours to remove";
}

TEST_F(PortMappingTest, NoRouterOrAHostileOneMeansNoForwarding) {
    const FakeRouter::Behaviour hostile[] = {
        FakeRouter::Behaviour::Garbage,
        FakeRouter::Behaviour::GarbageDevice,
        FakeRouter::Behaviour::SilentDevice,
    };
    {
        PortMapping mapping(7741, quick_times());
        EXPECT_EQ(settled(mapping).state, GatewayReport::State::NoGateway) << "no router";
    }
    for (FakeRouter::Behaviour b : hostile) {
        FakeRouter router(b);
        ASSERT_TRUE(router.ready());
        PortMapping mapping(7741, quick_times());
        EXPECT_EQ(settled(mapping).state, GatewayReport::State::NoGateway)
            << "behaviour " << static_cast<int>(b);
    }
}

// A router that answers the search without end keeps the asking thread busy; the end of
// the mapping still comes within its wait, and the report never claims a forwarding.
TEST_F(PortMappingTest, AFloodOfAnswersNeverHoldsUpTheEnd) {
    FakeRouter router(FakeRouter::Behaviour::Flood);
    ASSERT_TRUE(router.ready());
    Clock::time_point ending;
    {
        PortMapping mapping(7741, quick_times());
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        EXPECT_EQ(mapping.report().state, GatewayReport::State::Asking);
        ending = Clock::now();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ending);
    EXPECT_LT(took.count(), 5000);
}

// A player who gives up while the router is still being searched for is not kept
// waiting, and the router is then asked for nothing.
TEST_F(PortMappingTest, GivingUpDuringTheSearchEndsAtOnceAndAsksNothing) {
    FakeRouter router(FakeRouter::Behaviour::Forwards);
    ASSERT_TRUE(router.ready());
    PortMappingTimes slow_search = quick_times();
    slow_search.discovery_ms = 1500;
    Clock::time_point ending;
    {
        PortMapping mapping(7741, slow_search);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ending = Clock::now();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ending);
    EXPECT_LT(took.count(), 500);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // the search is over
    EXPECT_EQ(router.forwards_asked(), 0);
}
