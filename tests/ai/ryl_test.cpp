// Simple Robot and Rovoveder: the board weight, the search order and budget, the moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "ai/ryl.h"
#include "support.h"

namespace {

struct Board {
    Grid g = generate_board(10, 20, 0);
    ~Board() { release_grid(&g); }
};

TEST(WeightBoard, HeightsHolesAndSameColourNeighbours) {
    struct Case {
        std::vector<std::string> rows;
        int weight;
    } cases[] = {
        {{"g........."}, 4},  // 2*1*7/3 at the wall column
        {{".........g"}, 4},  // the right wall weighs the same
        // A colour block high over four empty cells: 4 + 30 + 2 * 3*5*10*4.
        {{".....3....", "..........", "..........", "..........", "g........."}, 1234},
        {{"gg........"}, 10},               // 4 + 6: column 1 is not compared with column 0
        {{".gg......."}, 16},               // 6 + 6 + 4 for the same-colour pair
        {{"..........", "3333333333"}, 0},  // no garbage: perfect
        {{"g.........", ".........."}, 9},  // holes under garbage cost nothing
    };
    for (const Case& c : cases) {
        Board b;
        fill_bottom(&b.g, c.rows);
        EXPECT_EQ(weight_board(&b.g), c.weight) << c.rows.back();
    }
}

// Clock whose every reading is one millisecond later: each budgeted think call then
// does exactly one step.
uint32_t stepping_now;
uint32_t stepping_ticks() { return stepping_now++; }

class RylSearch : public ::testing::Test {
protected:
    Board b;
    piece_shape square = shape_of({{"##", "##"}});
    play_piece piece = piece_of(square);
    void* state = nullptr;

    void SetUp() override { FakeClock::install(4000); }
    void TearDown() override {
        ryl_ai_release(state);
        FakeClock::uninstall();
    }
    ryl_state& s() { return *static_cast<ryl_state*>(state); }
    int move(int x, int rot) { return ryl_ai_move(state, &b.g, &piece, &piece, x, 0, rot); }
    // Simple Robot calls at 4-millisecond steps until the search ends; returns the calls.
    int beginner_calls_until_done(int y) {
        int calls = 0;
        while (!s().done && calls < 1000) {
            beginner_ai_think(state, &b.g, &piece, &piece, 0, y, 0);
            FakeClock::now += 4;
            ++calls;
        }
        return calls;
    }
};

TEST_F(RylSearch, ResetAimsAtTheMiddleUntilATrialSucceeds) {
    state = ryl_ai_reset(nullptr, &b.g);
    EXPECT_EQ(s().best_x, 5);
    EXPECT_EQ(s().best_rot, 0);
    EXPECT_EQ(move(2, 0), 2);  // right
    EXPECT_EQ(move(7, 0), 1);  // left
    EXPECT_EQ(move(5, 1), 3);  // rotate first
    EXPECT_EQ(move(5, 0), 0);  // there, waiting for the search
}

TEST_F(RylSearch, APieceThatFitsNowhereEndsAfterFortyFourTrials) {
    fill_bottom(&b.g, std::vector<std::string>(20, "g.g.g.g.g."));
    state = ryl_ai_reset(nullptr, &b.g);
    EXPECT_EQ(beginner_calls_until_done(0), 44);
    EXPECT_EQ(s().best_x, 5);
    EXPECT_EQ(s().best_rot, 0);
    EXPECT_EQ(move(5, 0), 4);
}

TEST_F(RylSearch, SimpleRobotThinksOnlyOnEveryFourthMillisecond) {
    fill_bottom(&b.g, {"g........."});
    state = ryl_ai_reset(nullptr, &b.g);
    for (uint32_t t = 4001; t <= 4003; ++t) {
        FakeClock::now = t;
        beginner_ai_think(state, &b.g, &piece, &piece, 0, 0, 0);
    }
    EXPECT_EQ(s().x, -4) << "no trial off the 4-millisecond beat";
    FakeClock::now = 4004;
    beginner_ai_think(state, &b.g, &piece, &piece, 0, 0, 0);
    EXPECT_EQ(s().x, -3);
}

TEST_F(RylSearch, FindsTheLowestWeightAndKeepsTheEarlierOfTies) {
    // Garbage in the left corner keeps the weight from dropping to 0; the square fits
    // lowest in the gap at columns 7 and 8 over the garbage row.
    fill_bottom(&b.g, {"g.....3..3", "g.....3..3", "gggggggggg"});
    state = ryl_ai_reset(nullptr, &b.g);
    ryl_ai_think(state, &b.g, &piece, &piece, 0, 0, 0);  // the frozen clock runs it all
    EXPECT_TRUE(s().done);
    EXPECT_EQ(s().best_x, 1);  // squares at 1..4 weigh the same; the first one found wins
    EXPECT_EQ(s().best_rot, 0);
}

TEST_F(RylSearch, RovovederStopsWhenTheMillisecondChanges) {
    fill_bottom(&b.g, {"g........."});
    state = ryl_ai_reset(nullptr, &b.g);
    stepping_now = 100;
    set_clock_hooks({stepping_ticks, nullptr, nullptr});
    ryl_ai_think(state, &b.g, &piece, &piece, 0, 0, 0);
    EXPECT_EQ(s().x, -3) << "one trial per millisecond";
    FakeClock::install(4000);
}

TEST_F(RylSearch, APlacementThatLeavesNoGarbageEndsTheSearchAtOnce) {
    fill_bottom(&b.g, {"gggggggg..", "gggggggg.."});
    state = ryl_ai_reset(nullptr, &b.g);
    ryl_ai_think(state, &b.g, &piece, &piece, 0, 0, 0);
    EXPECT_TRUE(s().done);
    EXPECT_EQ(s().best, 0);
    EXPECT_EQ(s().best_x, 8);
    EXPECT_EQ(s().rot, 0) << "the search stopped in its first rotation";
    EXPECT_EQ(move(8, 0), 4);
}

}  // namespace
