// The flame's frame rate: frames come every 1/60 s however often the wait asks, missed
// frames are skipped, and an idle wait sleeps between frames instead of spinning.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/options.h"
#include "display/display.h"
#include "flame/frame_pacer.h"
#include "flame/xflame.h"
#include "support.h"

namespace {

// Frames granted over `span` ms when the wait asks every `every` ms.
int frames_over(uint32_t span, uint32_t every, uint32_t start = 5000) {
    FramePacer pacer;
    int frames = 0;
    for (uint32_t t = start; t - start < span; t += every)
        frames += pacer.wait_before_frame(t) == 0;
    return frames;
}

TEST(FramePacer, SixtyFramesASecondHoweverOftenItIsAsked) {
    const struct {
        uint32_t every;
        int low, high;
    } cases[] = {{1, 60, 60},
                 {3, 60, 60},
                 {5, 59, 60},
                 {16, 59, 60},
                 // a wait slower than the frame rate gets a frame every time it asks
                 {40, 25, 25}};
    for (const auto& c : cases) {
        const int frames = frames_over(1000, c.every);
        EXPECT_GE(frames, c.low) << c.every;
        EXPECT_LE(frames, c.high) << c.every;
    }
    // The tick counter wrapping round changes nothing.
    EXPECT_EQ(frames_over(1000, 1, 0xFFFFFF00u), 60);
}

TEST(FramePacer, SaysHowLongUntilTheNextFrameAndSkipsMissedOnes) {
    FramePacer pacer;
    EXPECT_EQ(pacer.wait_before_frame(100), 0u);
    EXPECT_EQ(pacer.wait_before_frame(100), 16u);
    EXPECT_EQ(pacer.wait_before_frame(110), 6u);
    EXPECT_EQ(pacer.wait_before_frame(116), 0u);
    // Half a second elsewhere: one frame now, then the ordinary period again, no burst.
    EXPECT_EQ(pacer.wait_before_frame(600), 0u);
    EXPECT_EQ(pacer.wait_before_frame(601), 15u);
}

class FlameIdle : public ::testing::Test {
protected:
    void SetUp() override {
        init_test_display();
        obrix_xflame_setup(flame_layer, widget_layer, screen);
        FakeClock::install();
    }
    void TearDown() override {
        FakeClock::uninstall();
        set_default_options();
    }
    // Idle passes until a second of fake time has gone; how many drew a frame.
    static int frames_in_a_second() {
        const uint32_t start = FakeClock::now;
        int frames = 0;
        while (FakeClock::now - start < 1000) {
            const uint32_t before = FakeClock::now;
            flame_idle();
            frames += FakeClock::now == before;  // a pass that drew did not sleep
            EXPECT_LE(FakeClock::now - before, 17u);
        }
        return frames;
    }
};

TEST_F(FlameIdle, DrawsSixtyFramesASecondAndSleepsBetweenThem) {
    Options.flame = 1;
    const int frames = frames_in_a_second();
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
}

TEST_F(FlameIdle, WithTheFlameOffOnlySleeps) {
    Options.flame = 0;
    EXPECT_EQ(frames_in_a_second(), 0);
}

}  // namespace
