/*
 * Tests the board grid. generate_board allocates the contents, fall and changed arrays for a w×h
 * board and fills bottom rows with garbage according to the level. set_contents and set_fall write
 * one cell and flag it in changed only when the written array's value differs, and
 * mark_neighbours_changed flags the orthogonal neighbours that lie on the board. cleanup_grid
 * turns vacated cells into empty ones and flags them. SetUp restores default options and seeds the
 * generator to 12345, so garbage placement is reproducible and the level-zero test can check that
 * no draw was made.
 */
#include <gtest/gtest.h>

#include "support.h"
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "core/fastrand.h"
#include "board/grid.h"
#include "core/options.h"

namespace {

// Counts the cells of row y holding v, going through cell_index rather than assuming a layout.
int count_value(const Grid& g, int y, uint8_t v) {
    int n = 0;
    for (int x = 0; x < g.w; x++) n += g.contents[cell_index(g, x, y)] == v;
    return n;
}

// Counts non-zero bytes among the first cells entries; callers pass w*h.
int count_flags(const uint8_t* a, int cells) {
    int n = 0;
    for (int i = 0; i < cells; i++) n += a[i] != 0;
    return n;
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_default_options();
        SeedRandom(12345);
    }
};

TEST_F(GridTest, LevelZeroGivesEmptyUnmarkedBoard) {
    Grid g = generate_board(10, 20, 0);
    EXPECT_EQ(g.w, 10);
    EXPECT_EQ(g.h, 20);
    EXPECT_EQ(count_flags(g.contents, 200), 0);
    EXPECT_EQ(count_flags(g.fall, 200), 0);
    EXPECT_EQ(count_flags(g.changed, 200), 0);
    EXPECT_EQ(GetRandSeed(), 12345u);  // no draws for an empty board
    release_grid(&g);
}

struct GarbageCase {
    int w, level, double_difficulty, first_row;
};

TEST_F(GridTest, InitialGarbageRowsAndCounts) {
    const GarbageCase cases[] = {
        {10, 1, 0, 18},  // level 1 halves to 0 but still fills two rows
        {10, 3, 0, 17},  {10, 4, 0, 16}, {10, 4, 1, 14},
        {10, 18, 1, 2},  {10, 17, 1, 2},  // s = 1 is raised to 2
        {10, 40, 0, 2},                   // far beyond the board: at most h - 2 rows
        {10, -5, 0, 19},                  // s >= h falls back to the bottom row
        {7, 4, 0, 16},                    // odd width: three blocks a row
    };
    for (const GarbageCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "w " << c.w << " level " << c.level << " double " << c.double_difficulty);
        Options.double_difficulty = c.double_difficulty;
        Grid g = generate_board(c.w, 20, c.level);
        for (int y = 0; y < 20; y++) {
            // Rows from first_row to the bottom hold w/2 garbage cells each and the rest are
            // empty; for w 7 that is 3 garbage and 4 empty per row.
            int expected = y >= c.first_row ? c.w / 2 : 0;
            EXPECT_EQ(count_value(g, y, CELL_GARBAGE), expected) << "row " << y;
            EXPECT_EQ(count_value(g, y, CELL_EMPTY), c.w - expected) << "row " << y;
        }
        int cells = c.w * 20;
        for (int i = 0; i < cells; i++) {
            // A cell is flagged changed exactly when it holds garbage, and generation leaves every
            // fall value at zero.
            EXPECT_EQ(g.changed[i], g.contents[i] == CELL_GARBAGE ? 1 : 0);
            EXPECT_EQ(g.fall[i], 0);
        }
        release_grid(&g);
    }
}

TEST_F(GridTest, SameSeedSameBoard) {
    Options.double_difficulty = 1;
    SeedRandom(777);
    Grid a = generate_board(10, 20, 12);
    // Reseeding with 777 before each call must give identical boards, so placement depends only on
    // the generator state.
    SeedRandom(777);
    Grid b = generate_board(10, 20, 12);
    for (int i = 0; i < 200; i++) ASSERT_EQ(a.contents[i], b.contents[i]) << "cell " << i;
    release_grid(&a);
    release_grid(&b);
}

TEST_F(GridTest, WriteRuleMarksOnlyRealChanges) {
    Grid g = generate_board(4, 4, 0);
    int i = cell_index(g, 2, 3);
    set_contents(&g, 2, 3, 0);
    set_fall(&g, 2, 3, 0);
    EXPECT_EQ(g.changed[i], 0);
    set_contents(&g, 2, 3, 5);
    EXPECT_EQ(g.contents[i], 5);
    EXPECT_EQ(g.changed[i], 1);
    // Clearing the flag by hand lets the next check see that set_fall alone sets it.
    g.changed[i] = 0;
    set_fall(&g, 2, 3, FALL_RESTING);
    EXPECT_EQ(g.fall[i], FALL_RESTING);
    EXPECT_EQ(g.changed[i], 1);
    set_contents(&g, 2, 3, 5);  // same value: an already set flag stays set
    EXPECT_EQ(g.changed[i], 1);
    // Every write went to cell i, so no other cell may be flagged.
    EXPECT_EQ(count_flags(g.changed, 16), 1);
    release_grid(&g);
}

// contents and fall hold different values here, so a write compared with the wrong
// array marks the wrong cells.
TEST_F(GridTest, WriteRuleComparesWithTheArrayWritten) {
    // Each case writes value with one setter into a cell holding contents 5 and fall 1, then
    // expects marked in changed.
    struct Case {
        void (*write)(Grid*, int, int, uint8_t);
        uint8_t value;
        int marked;
    } cases[] = {
        {set_contents, 5, 0},  // same contents, though not the same as fall
        {set_contents, 1, 1},
        {set_fall, 1, 0},  // same fall, though not the same as contents
        {set_fall, 5, 1},
    };
    for (const Case& c : cases) {
        Grid g = generate_board(4, 4, 0);
        int i = cell_index(g, 1, 2);
        g.contents[i] = 5;
        g.fall[i] = 1;
        c.write(&g, 1, 2, c.value);
        EXPECT_EQ(g.changed[i], c.marked)
            << (c.write == set_fall ? "fall " : "contents ") << int(c.value);
        release_grid(&g);
    }
}

TEST_F(GridTest, NeighbourMarkingReachesEveryEdgeButNotBeyond) {
    struct Case {
        int x, y;
        std::vector<std::pair<int, int>> marked;
    } cases[] = {
        {0, 0, {{1, 0}, {0, 1}}},
        {9, 19, {{8, 19}, {9, 18}}},
        {4, 18, {{3, 18}, {5, 18}, {4, 17}, {4, 19}}},
        {0, 7, {{1, 7}, {0, 6}, {0, 8}}},
        {9, 0, {{8, 0}, {9, 1}}},
    };
    for (const Case& c : cases) {
        Grid g = generate_board(10, 20, 0);
        mark_neighbours_changed(&g, c.x, c.y);
        for (auto [x, y] : c.marked)
            EXPECT_EQ(g.changed[cell_index(g, x, y)], 1)
                << c.x << "," << c.y << ": " << x << "," << y;
        // Matching the count to the list shows that the cell itself and nothing beyond the edges
        // gets flagged: corners give 2, edge cells 3, inner cells 4.
        EXPECT_EQ(count_flags(g.changed, 200), static_cast<int>(c.marked.size()))
            << c.x << "," << c.y;
        release_grid(&g);
    }
}

TEST_F(GridTest, CleanupTurnsVacatedIntoEmpty) {
    Grid g = generate_board(4, 4, 0);
    g.contents[cell_index(g, 0, 3)] = 2;
    g.contents[cell_index(g, 1, 3)] = CELL_GARBAGE;
    cleanup_grid(&g);  // nothing vacated: nothing touched
    EXPECT_EQ(count_flags(g.changed, 16), 0);
    EXPECT_EQ(g.contents[cell_index(g, 0, 3)], 2);

    // One vacated cell is on the bottom row and one in the top right corner; the other non-vacated
    // cell at (0,3) must keep its value.
    g.contents[cell_index(g, 2, 3)] = CELL_VACATED;
    g.contents[cell_index(g, 3, 0)] = CELL_VACATED;
    cleanup_grid(&g);
    EXPECT_EQ(g.contents[cell_index(g, 2, 3)], CELL_EMPTY);
    EXPECT_EQ(g.contents[cell_index(g, 3, 0)], CELL_EMPTY);
    EXPECT_EQ(g.changed[cell_index(g, 2, 3)], 1);
    EXPECT_EQ(g.changed[cell_index(g, 3, 0)], 1);
    EXPECT_EQ(count_flags(g.changed, 16), 2);
    EXPECT_EQ(g.contents[cell_index(g, 0, 3)], 2);
    release_grid(&g);
}

TEST_F(GridTest, CopiesShareTheCellArrays) {
    Grid g = generate_board(10, 20, 0);
    // Plain assignment copies the pointers, so a write through copy shows in g, flag included.
    Grid copy = g;
    set_contents(&copy, 3, 7, 4);
    EXPECT_EQ(g.contents[cell_index(g, 3, 7)], 4);
    EXPECT_EQ(g.changed[cell_index(g, 3, 7)], 1);
    // The board is released once, through g, since both records point at the same arrays.
    release_grid(&g);
}

TEST_F(GridTest, ReleaseZeroesTheRecord) {
    Grid g = generate_board(10, 20, 2);
    // After release the pointers are null and the width is zero, so the record reads as an empty
    // board.
    release_grid(&g);
    EXPECT_EQ(g.contents, nullptr);
    EXPECT_EQ(g.temp, nullptr);
    EXPECT_EQ(g.w, 0);
}

using GridDeathTest = GridTest;

TEST_F(GridDeathTest, RefusesBoardsBeyondTheGravityTables) {
    const int sizes[][2] = {{10, GRID_MAX_H + 1}, {GRID_MAX_W + 1, 20}, {0, 20}, {10, 0}, {-3, 20}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s[0] << "x" << s[1]);
        // The death-test matcher reads stderr, so stdout is sent there first. Height failures
        // expect the same text, so one assertion whose expression begins with the width check
        // covers both dimensions; zero and negative sizes fail it too.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                generate_board(s[0], s[1], 0);
            },
            ::testing::ExitedWithCode(1), "Failed assertion \"w >= 1 && w <= GRID_MAX_W");
    }
}

}  // namespace
