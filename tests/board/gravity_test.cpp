#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fastrand.h"
#include "board/grid.h"
#include "core/options.h"
#include "support.h"

namespace {

// Board pictures: '.' empty, '#' garbage, 'r' red (2), 'b' blue (3), 'x' vacated.
// Rows are listed top to bottom and fill the bottom of a 10x20 board.
uint8_t cell_value(char c) {
    switch (c) {
        case '#': return CELL_GARBAGE;
        case 'r': return 2;
        case 'b': return 3;
        case 'x': return CELL_VACATED;
        default: return CELL_EMPTY;
    }
}

class GravityTest : public ::testing::Test {
protected:
    Grid g{};
    void SetUp() override {
        set_default_options();
        g = generate_board(10, 20, 0);
    }
    void TearDown() override { release_grid(&g); }

    // Clears the board, then places every block resting, as placement leaves it.
    void load(std::initializer_list<const char*> rows) {
        std::memset(g.contents, 0, 200);
        std::memset(g.fall, 0, 200);
        int y = g.h - static_cast<int>(rows.size());
        for (const char* row : rows) {
            ASSERT_EQ(std::strlen(row), 10u);
            for (int x = 0; x < g.w; x++) {
                uint8_t v = cell_value(row[x]);
                at(x, y) = v;
                fall(x, y) = v == CELL_EMPTY ? FALL_FALLING : FALL_RESTING;
            }
            y++;
        }
        std::memset(g.changed, 0, 200);
    }
    uint8_t& at(int x, int y) { return g.contents[cell_index(g, x, y)]; }
    uint8_t& fall(int x, int y) { return g.fall[cell_index(g, x, y)]; }

    // Start of a settle cycle: every block counts as having rested.
    int settle_start() {
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++) set_fall(&g, x, y, FALL_MARKED);
        return run_gravity(&g);
    }
};

TEST_F(GravityTest, FullRowsAreVacatedAndCounted) {
    load({"r........b",    // row 16
          "rrbbrr#bbx",    // row 17: full, a vacated cell counts as filled
          "rr.bbrrbbr",    // row 18
          "##########"});  // row 19
    EXPECT_EQ(check_tumblor(&g), 2);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(at(x, 19), CELL_VACATED);
        EXPECT_EQ(at(x, 17), CELL_VACATED);
        EXPECT_EQ(g.changed[cell_index(g, x, 19)], 1);
    }
    EXPECT_EQ(g.changed[cell_index(g, 9, 17)], 0);  // was 255 already
    EXPECT_EQ(at(0, 18), 2);
    EXPECT_EQ(at(2, 18), CELL_EMPTY);
    EXPECT_EQ(at(0, 16), 2);
    EXPECT_EQ(check_tumblor(&g), 2);  // vacated rows stay full until cleaned up

    cleanup_grid(&g);
    EXPECT_EQ(check_tumblor(&g), 0);
}

TEST_F(GravityTest, FullTopRowIsClearedAndCounted) {
    for (int x = 0; x < 10; x++) at(x, 0) = 2;
    EXPECT_EQ(check_tumblor(&g), 1);
    for (int x = 0; x < 10; x++) EXPECT_EQ(at(x, 0), CELL_VACATED) << x;
}

TEST_F(GravityTest, EmptyBoardHasNothingToDo) {
    EXPECT_EQ(settle_start(), 0);
    EXPECT_EQ(determine_falling(&g), 0);
    for (int i = 0; i < 200; i++) EXPECT_EQ(g.fall[i], FALL_FALLING);
}

TEST_F(GravityTest, LoneBlockFallsToTheFloorOneRowPerStep) {
    at(4, 10) = 2;
    fall(4, 10) = FALL_RESTING;
    EXPECT_EQ(settle_start(), 0);
    EXPECT_EQ(fall(4, 10), FALL_FALLING);
    EXPECT_EQ(determine_falling(&g), 1);
    for (int step = 1; step <= 9; step++) {
        SCOPED_TRACE(step);
        ASSERT_EQ(determine_falling(&g), 1);
        fall_down(&g);
        EXPECT_EQ(at(4, 10 + step), 2);
        EXPECT_EQ(at(4, 9 + step), CELL_VACATED);
        cleanup_grid(&g);
        EXPECT_EQ(run_gravity(&g), step == 9 ? 1 : 0);
    }
    EXPECT_EQ(determine_falling(&g), 0);
    EXPECT_EQ(fall(4, 19), FALL_RESTING);
    int blocks = 0;
    for (int i = 0; i < 200; i++) blocks += g.contents[i] != 0;
    EXPECT_EQ(blocks, 1);
}

TEST_F(GravityTest, GravityMarksRestingBlocksChanged) {
    load({"b.........", "r........."});
    settle_start();
    std::memset(g.changed, 0, 200);
    EXPECT_EQ(run_gravity(&g), 0);
    // Resting blocks pass through the mark and back: their edges get redrawn.
    EXPECT_EQ(g.changed[cell_index(g, 0, 18)], 1);
    EXPECT_EQ(g.changed[cell_index(g, 0, 19)], 1);
    EXPECT_EQ(g.changed[cell_index(g, 1, 19)], 0);
}

TEST_F(GravityTest, SameColourHoldsSidewaysAndBelowOtherColourFalls) {
    load({".rr..bb.b.",    // row 17
          ".r...b..b.",    // row 18
          ".r...b..b."});  // row 19
    // Red and blue hang from their columns on row 17; the blue at (8, 17) stands on
    // its own column; the red at (2, 17) is held sideways by red.
    at(2, 16) = 3;  // blue standing on the held red block: held by stacking
    fall(2, 16) = FALL_RESTING;
    at(7, 16) = 2;  // red on nothing, next to nothing red: falls
    fall(7, 16) = FALL_RESTING;
    settle_start();
    EXPECT_EQ(fall(2, 17), FALL_RESTING);
    EXPECT_EQ(fall(6, 17), FALL_RESTING);
    EXPECT_EQ(fall(2, 16), FALL_RESTING);
    EXPECT_EQ(fall(7, 16), FALL_FALLING);

    // The same place beside red, but blue: nothing holds it.
    load({".rb.......", ".r........", ".r........"});
    settle_start();
    EXPECT_EQ(fall(1, 17), FALL_RESTING);
    EXPECT_EQ(fall(2, 17), FALL_FALLING);
    EXPECT_EQ(determine_falling(&g), 1);
}

// Sideways support reaches the board's first and last columns.
TEST_F(GravityTest, SameColourHoldsSidewaysAtTheEdgeColumns) {
    struct Case {
        int held, holder;
    } cases[] = {{0, 1}, {9, 8}};
    for (const Case& c : cases) {
        load({"..........", "..........", ".........."});
        for (int y = 17; y < 20; y++) {
            at(c.holder, y) = 2;
            fall(c.holder, y) = FALL_RESTING;
        }
        at(c.held, 17) = 2;  // nothing below it
        fall(c.held, 17) = FALL_RESTING;
        settle_start();
        EXPECT_EQ(fall(c.held, 17), FALL_RESTING) << "column " << c.held;
        EXPECT_EQ(determine_falling(&g), 0) << "column " << c.held;
    }
}

TEST_F(GravityTest, RestingBlockDoesNotCatchAFallingOne) {
    load({".r........", ".r........", ".r........", ".r........"});
    at(2, 14) = 2;  // a red block falling past the resting red column
    fall(2, 14) = FALL_FALLING;
    for (int step = 0; step < 5; step++) {
        EXPECT_EQ(run_gravity(&g), 0);
        ASSERT_EQ(fall(2, 14 + step), FALL_FALLING) << "step " << step;
        fall_down(&g);
        cleanup_grid(&g);
    }
    EXPECT_EQ(run_gravity(&g), 1);  // on the floor
    EXPECT_EQ(fall(2, 19), FALL_RESTING);
}

// A red block comes down onto a blue column; two falling reds touch it, one beside it
// and one below that. They are caught only when the touching block lands in this pass.
TEST_F(GravityTest, LandingBlockCatchesFallingSameColourNeighbours) {
    const uint8_t before[] = {FALL_FALLING, FALL_MARKED};
    for (uint8_t landing_fall : before) {
        SCOPED_TRACE(landing_fall);
        load({".rr.......",  // row 14
              ".br.......",  // row 15
              ".b........", ".b........", ".b........", ".b........"});
        fall(1, 14) = landing_fall;
        fall(2, 14) = FALL_FALLING;
        fall(2, 15) = FALL_FALLING;
        for (int y = 15; y < 20; y++) fall(1, y) = FALL_MARKED;
        int landed = run_gravity(&g);
        EXPECT_EQ(fall(1, 14), FALL_RESTING);
        uint8_t expected = landing_fall == FALL_FALLING ? FALL_RESTING : FALL_FALLING;
        EXPECT_EQ(fall(2, 14), expected);
        EXPECT_EQ(fall(2, 15), expected);
        EXPECT_EQ(landed, landing_fall == FALL_FALLING ? 1 : 0);
    }
}

TEST_F(GravityTest, GarbageRestsOnlyInTheBandAboveTheFloor) {
    load({"#.........",  // row 11: on a garbage block that stands on a block
          "#......#..",  // row 12: (0,12) stands on a red block resting on the band
          "r...##..#.",  // row 13: above the gap; (4,13) touches garbage (5,13)
          ".....r....",  // row 14: no garbage at all
          ".....#...#",  // rows 15 to 19: the band
          "..#.......", "#.........", "......#...", "###...####"});
    at(0, 13) = 2;
    at(0, 14) = 3;  // holds the red at (0, 13)
    fall(0, 14) = FALL_RESTING;
    at(0, 15) = 3;
    fall(0, 15) = FALL_RESTING;
    at(0, 16) = 3;
    fall(0, 16) = FALL_RESTING;
    for (int i = 0; i < 200; i++) g.fall[i] = FALL_MARKED;
    fall(4, 13) = FALL_FALLING;  // garbage catches falling garbage too
    run_gravity(&g);
    // In the band a garbage block rests even over a gap: (9, 15) has nothing below.
    EXPECT_EQ(fall(9, 15), FALL_RESTING);
    EXPECT_EQ(fall(2, 16), FALL_RESTING);
    // Above the gap only stacking and touching resting garbage hold garbage.
    EXPECT_EQ(fall(0, 12), FALL_RESTING);
    EXPECT_EQ(fall(0, 11), FALL_RESTING);
    EXPECT_EQ(fall(5, 13), FALL_RESTING);  // on the red at (5, 14)
    EXPECT_EQ(fall(4, 13), FALL_RESTING);  // beside resting garbage
    EXPECT_EQ(fall(8, 13), FALL_FALLING);
    EXPECT_EQ(fall(7, 12), FALL_FALLING);  // the gap breaks the band for every row above
}

TEST_F(GravityTest, FallDownMovesAColumnByOneRow) {
    load({"b.........", "r.........", "..........", "b........."});
    fall(0, 16) = FALL_FALLING;
    fall(0, 17) = FALL_FALLING;
    fall_down(&g);
    EXPECT_EQ(at(0, 16), CELL_VACATED);
    EXPECT_EQ(at(0, 17), 3);
    EXPECT_EQ(at(0, 18), 2);
    EXPECT_EQ(fall(0, 17), FALL_FALLING);
    EXPECT_EQ(fall(0, 18), FALL_FALLING);
    EXPECT_EQ(at(0, 19), 3);
    EXPECT_EQ(fall(0, 19), FALL_RESTING);
    EXPECT_EQ(g.changed[cell_index(g, 0, 16)], 1);
    EXPECT_EQ(g.changed[cell_index(g, 0, 19)], 0);
}

TEST_F(GravityTest, FallingEmptyCellsDoNotCount) {
    // After a pass every empty cell has fall 0; only blocks count as falling.
    load({"r.........", "r........."});
    EXPECT_EQ(settle_start(), 0);
    EXPECT_EQ(fall(5, 5), FALL_FALLING);
    EXPECT_EQ(determine_falling(&g), 0);
}

TEST_F(GravityTest, FallingGarbageCountsAsFalling) {
    at(3, 10) = CELL_GARBAGE;  // no garbage band reaches it, nothing under it
    fall(3, 10) = FALL_RESTING;
    settle_start();
    EXPECT_EQ(fall(3, 10), FALL_FALLING);
    EXPECT_EQ(determine_falling(&g), 1);
}

TEST_F(GravityTest, NewGarbageCellsFollowDrawsUpToFortyNine) {
    struct Case {
        uint16_t draw;
        uint8_t bottom;
    } cases[] = {{49, CELL_GARBAGE}, {50, CELL_VACATED}, {0, CELL_GARBAGE}, {99, CELL_VACATED}};
    for (const Case& c : cases) {
        SeedRandom(seed_giving(0, 100, c.draw));  // the first column's draw
        add_garbage(&g);
        EXPECT_EQ(at(0, 19), c.bottom) << "draw " << c.draw;
    }
}

TEST_F(GravityTest, AddGarbageOnEmptyBoard) {
    SeedRandom(4242);
    add_garbage(&g);
    SeedRandom(4242);
    for (int x = 0; x < 10; x++) {
        uint8_t expected = FastRandom(100) <= 49 ? CELL_GARBAGE : CELL_VACATED;
        EXPECT_EQ(at(x, 19), expected) << "column " << x;
    }
    for (int y = 0; y < 19; y++)
        for (int x = 0; x < 10; x++) EXPECT_EQ(at(x, y), CELL_VACATED);
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(g.fall[i], FALL_RESTING);
        EXPECT_EQ(g.changed[i], 1);
    }
}

TEST_F(GravityTest, AddGarbagePushesUpAndLosesTheTopRow) {
    at(3, 0) = 2;
    at(7, 0) = CELL_GARBAGE;
    for (int x = 0; x < 10; x++) at(x, 19) = 3;  // old bottom row, all blue
    at(4, 18) = 2;
    SeedRandom(99);
    add_garbage(&g);
    SeedRandom(99);
    int garbage = 0;
    for (int x = 0; x < 10; x++) {
        bool new_garbage = FastRandom(100) <= 49;
        garbage += new_garbage;
        // A block above new garbage turns into garbage itself.
        EXPECT_EQ(at(x, 18), new_garbage ? CELL_GARBAGE : 3) << "column " << x;
        EXPECT_EQ(at(x, 19), new_garbage ? CELL_GARBAGE : CELL_VACATED);
    }
    EXPECT_GT(garbage, 0);
    EXPECT_LT(garbage, 10);
    EXPECT_EQ(at(4, 17), 2);
    for (int x = 0; x < 10; x++) EXPECT_EQ(at(x, 0), CELL_VACATED);  // row 1 was empty
}

// A whole settle cycle: a clear drops a stack whose landing fills another row.
TEST_F(GravityTest, ChainReactionThroughTheCycle) {
    load({"....b.....",    // row 16
          "....b.....",    // row 17
          "rrrr.rrrrr",    // row 18: full once the blue lands
          "bbbbbbbbbb"});  // row 19: full
    int cleared = 0;
    for (int n = check_tumblor(&g); n > 0; n = check_tumblor(&g)) {
        cleared += n;
        cleanup_grid(&g);
        settle_start();
        while (determine_falling(&g)) {
            fall_down(&g);
            cleanup_grid(&g);
            run_gravity(&g);
        }
    }
    EXPECT_EQ(cleared, 2);
    int blocks = 0;
    for (int i = 0; i < 200; i++) blocks += g.contents[i] != 0;
    EXPECT_EQ(blocks, 1);  // the lower blue completed the red row and went with it
    EXPECT_EQ(at(4, 19), 3);
}

using GravityDeathTest = GravityTest;

TEST_F(GravityDeathTest, BlockFallingIntoAnOccupiedCellIsFatal) {
    load({"r.........", "b........."});
    fall(0, 18) = FALL_FALLING;
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            fall_down(&g);
        },
        ::testing::ExitedWithCode(1),
        "Failed assertion \"\\(\\(\\*g\\)\\.contents\\[\\(x\\) \\+ "
        "\\(\\(y\\)\\*\\(\\(\\*g\\)\\.w\\)\\)\\]\\) == 0 \\|\\|");
}

}  // namespace
