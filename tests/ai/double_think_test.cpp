// Double-Think: the two-piece search, its step count, its scores and its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "ai/double_think.h"
#include "support.h"

namespace {

constexpr int NO_SCORE = 1 << 30;

// Every reading of this clock is a millisecond later, so each think call is one step.
uint32_t stepping_now;
uint32_t stepping_ticks() { return stepping_now++; }

// An 11 x 11 picture with the given cells set: wider than the board when a whole row.
std::vector<std::string> picture(bool whole_row) {
    std::vector<std::string> rows(11, std::string(11, '.'));
    if (whole_row)
        rows[0] = std::string(11, '#');
    else
        rows[0][0] = '#';
    return rows;
}

class DoubleThink : public ::testing::Test {
protected:
    Grid g = generate_board(10, 20, 0);
    piece_shape square = shape_of({{"##", "##"}});
    piece_shape dot = shape_of({{"#"}});
    piece_shape too_wide = shape_of({picture(true)});
    // Too wide in its first two rotations, a single block in the other two.
    piece_shape wide_then_dot = shape_of({picture(true), picture(true), picture(false)});
    void* state = double_ai_reset(nullptr, &g);

    void SetUp() override { set_clock_hooks({stepping_ticks, nullptr, nullptr}); }
    ~DoubleThink() override {
        reset_clock_hooks();
        double_ai_release(state);
        release_grid(&g);
    }
    double_state& s() { return *static_cast<double_state*>(state); }
    // Think calls until the search ends, one step each.
    int steps(const piece_shape& falling, const piece_shape& next) {
        play_piece a = piece_of(falling), b = piece_of(next);
        int n = 0;
        while (!s().done && n < 5000) {
            double_ai_think(state, &g, &a, &b, 0, 0, 0);
            ++n;
        }
        return n;
    }
};

TEST_F(DoubleThink, StepCountsAndTheUntouchedTarget) {
    struct Case {
        const piece_shape& falling;
        const piece_shape& next;
        int steps;
    } cases[] = {
        {too_wide, dot, 56},                 // no placement of the falling piece fits
        {dot, too_wide, 56 + 40 * 28},       // 40 fit, and the next piece never does
        {dot, wide_then_dot, 56 + 40 * 28},  // rotations 2 and 3 of the next are not tried
    };
    fill_bottom(&g, {"gggggggg.."});
    for (const Case& c : cases) {
        state = double_ai_reset(state, &g);
        EXPECT_EQ(steps(c.falling, c.next), c.steps);
        EXPECT_EQ(s().best, NO_SCORE) << "nothing recorded";
        EXPECT_EQ(s().best_x, 5);
        EXPECT_EQ(s().best_rot, 0);
        play_piece p = piece_of(dot);
        EXPECT_EQ(double_ai_move(state, &g, &p, &p, 5, 0, 0), 4);
    }
}

TEST_F(DoubleThink, TwoPieceClearScoresOneAndTiesKeepTheFirst) {
    fill_bottom(&g, {"gggggggg.."});
    steps(dot, dot);
    EXPECT_EQ(s().best, 1);
    EXPECT_EQ(s().best_x, 8);  // 9 then 8 clears as well, but later
    EXPECT_EQ(s().best_rot, 0);
}

TEST_F(DoubleThink, OnePieceClearEndsTheSearchAtOnce) {
    fill_bottom(&g, {"gggggggg..", "gggggggg.."});
    const int n = steps(square, dot);
    EXPECT_EQ(s().best, 0);
    EXPECT_EQ(s().best_x, 8);
    EXPECT_EQ(s().rot1, 0);
    // Columns -4 to 7 first, each fitting one followed by its 28 next-piece steps.
    EXPECT_EQ(n, 12 + 8 * 28 + 1);
}

TEST_F(DoubleThink, MovesTurnSteerAndDropWhenDone) {
    s().best_x = 3;
    s().best_rot = 2;
    play_piece p = piece_of(dot);
    auto move = [&](int x, int rot) { return double_ai_move(state, &g, &p, &p, x, 0, rot); };
    EXPECT_EQ(move(3, 1), 3);
    EXPECT_EQ(move(5, 2), 1);
    EXPECT_EQ(move(1, 2), 2);
    EXPECT_EQ(move(3, 2), 0);
    s().done = 1;
    EXPECT_EQ(move(3, 2), 4);
}

}  // namespace
