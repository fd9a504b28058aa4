/*
 * Tests a seeded generator with a 32-bit state that draws numbers below a 16-bit range. Fixed
 * seeds pin the exact sequence and state. Other tests cover ranges 0 and 1, a state whose low half
 * makes every draw zero, reseeding, ranges wider than 16 bits, and a zero seed taken from the wall
 * clock through srandom and random. The last test checks a draw counter and AdvanceRandom against
 * plain drawing.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/fastrand.h"
#include "support.h"

TEST(FastRandom, KnownSequenceFromStateOne) {
    SeedRandom(1);
    EXPECT_EQ(FastRandom(100), 25);
    EXPECT_EQ(GetRandSeed(), 2147500456u);
    for (int expected : {74, 64, 37, 13}) EXPECT_EQ(FastRandom(100), expected);
}

TEST(FastRandom, DegenerateRanges) {
    SeedRandom(1);
    EXPECT_EQ(FastRandom(0), 0);
    EXPECT_EQ(GetRandSeed(), 2147500456u) << "range 0 still advances the state";
    for (int i = 0; i < 1000; i++) EXPECT_EQ(FastRandom(1), 0);
}

TEST(FastRandom, LowHalf0x8000YieldsZeroForEveryRange) {
    // Search a state whose successor has low half 0x8000; the multiplier is invertible,
    // so step through states until one turns up.
    SeedRandom(12345);
    // before keeps the state ahead of the draw, so reseeding with it repeats the draw that lands
    // on low half 0x8000.
    uint32_t before = 0;
    for (int i = 0; i < 5000000; i++) {
        before = GetRandSeed();
        FastRandom(1);
        if ((GetRandSeed() & 0xFFFF) == 0x8000) break;
    }
    ASSERT_EQ(GetRandSeed() & 0xFFFF, 0x8000u);
    // Ranges 2, 100 and 65535 all give 0 from that state.
    for (uint16_t range : {2, 100, 65535}) {
        SeedRandom(before);
        EXPECT_EQ(FastRandom(range), 0) << range;
        EXPECT_EQ(GetRandSeed() & 0xFFFF, 0x8000u) << "state keeps 0x8000";
    }
}

TEST(FastRandom, SeedMakesSequenceRepeatable) {
    SeedRandom(7);
    uint16_t a[5];
    for (auto& v : a) v = FastRandom(1000);
    SeedRandom(99);
    // A draw under another seed in between must not change what seed 7 replays.
    FastRandom(10);
    SeedRandom(7);
    for (auto v : a) EXPECT_EQ(FastRandom(1000), v);
}

TEST(FastRandom, RangeIsCutToSixteenBits) {
    // Wider ranges arrive as plain ints, the way callers pass them.
    struct Case {
        int wide;
        uint16_t same_as;
    } cases[] = {{65536 + 100, 100}, {3 * 65536 + 7, 7}, {65536, 0}};
    for (const Case& c : cases) {
        SeedRandom(7);
        uint16_t narrow = FastRandom(c.same_as);
        SeedRandom(7);
        EXPECT_EQ(FastRandom(c.wide), narrow) << c.wide;
    }
}

TEST(SeedRandom, ZeroPicksTimeBasedSeedFromTwoValues) {
    FakeClock::install();
    FakeClock::wall = 424242;
    srandom(424242);
    uint32_t a = static_cast<uint32_t>(random());
    uint32_t b = static_cast<uint32_t>(random());
    SeedRandom(0);
    // The fake wall clock seeds srandom. The two random values, each reduced mod 65535, become the
    // high and low halves of the state.
    EXPECT_EQ(GetRandSeed(), (a % 65535u) * 65536u + (b % 65535u));
    FakeClock::uninstall();
}

TEST(FastRandom, AdvancingMatchesDrawingWhateverTheRanges) {
    SeedRandom(4242);
    const uint64_t before = RandomDraws();
    for (uint16_t range : {5, 300, 0, 1, 65535}) FastRandom(range);
    // Range 0 counts as a draw too, so five calls add five to the counter.
    EXPECT_EQ(RandomDraws() - before, 5u);
    const uint32_t drawn = GetRandSeed();
    SeedRandom(4242);
    AdvanceRandom(5);
    EXPECT_EQ(GetRandSeed(), drawn);
    AdvanceRandom(0);
    EXPECT_EQ(GetRandSeed(), drawn);
}
