// Velm: the board evaluation, the outward search, the emergency target, slips and moves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support.h"
#include "ai/velm.h"

namespace {

struct Board {
    Grid g = generate_board(10, 20, 0);
    ~Board() { release_grid(&g); }
    void put(int x, int y, uint8_t v = 3) {
        g.contents[cell_index(g, x, y)] = v;
        g.fall[cell_index(g, x, y)] = FALL_RESTING;
    }
};

TEST(EvalBoard, TermsOnSmallBoards) {
    struct Case {
        std::vector<std::string> rows;
        int lines, row;
        double value;
    } cases[] = {
        {{}, 0, 0, 20.0},                           // only the piece's height above the floor
        {{}, 2, 0, 16.0},                           // two rows cleared
        {{}, 0, 5, 15.0},                           // a piece further down
        {{"3........."}, 0, 0, 20 + 0.1 + 1 + 20},  // one block: height 1
        // A block at row 15 over four empty cells: 4 covered holes cost 2*20*4.
        {{".....3....", "..........", "..........", "..........", ".........."},
         0,
         0,
         100 + 0.5 + 5 + 160 + 20},
        // A walled-in empty cell on row 19 is a well worth 19; garbage counts one each.
        {{"g.g......."}, 0, 0, 20 + 0.2 + 1 + 19 + 2 + 20},
        {{".g........"}, 0, 0, 20 + 0.1 + 1 + 19 + 1 + 20},  // the wall closes a well
    };
    for (const Case& c : cases) {
        Board b;
        fill_bottom(&b.g, c.rows);
        EXPECT_DOUBLE_EQ(evalBoard(&b.g, c.lines, c.row), c.value)
            << (c.rows.empty() ? "empty" : c.rows.front());
    }
}

class VelmSearch : public ::testing::Test {
protected:
    Board b;
    piece_shape square = shape_of({{"##", "##"}});
    piece_shape dot = shape_of({{"#"}});
    play_piece piece = piece_of(square);
    void* state = velmReset(nullptr, &b.g);

    ~VelmSearch() override { velmRelease(state); }
    velm_state& s() { return *static_cast<velm_state*>(state); }
    void think(int x, int y) { velmCogitate(state, &b.g, &piece, &piece, x, y, 0); }
    int move(int x, int y, int rot) { return velmMove(state, &b.g, &piece, &piece, x, y, rot); }
};

TEST_F(VelmSearch, StartsAtThePiecesColumnThenGoesLeftThenRight) {
    think(4, 0);
    EXPECT_NE(s().best, -1.0);
    EXPECT_EQ(s().best_x, 4);
    EXPECT_EQ(s().best_rot, 0);
    std::vector<int> columns{4};
    int calls = 1;
    while (!s().done && calls < 100) {
        think(4, 0);
        ++calls;
        if (s().x != columns.back()) columns.push_back(s().x);
    }
    // Left while the square fits, then right of the start up to past the wall.
    EXPECT_EQ(columns, (std::vector<int>{4, 3, 2, 1, 0, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(calls, 44);
    EXPECT_EQ(s().rot, 3);
    const velm_state finished = s();
    think(4, 0);
    EXPECT_EQ(s().x, finished.x) << "a finished search does nothing";
}

TEST_F(VelmSearch, NoPlacementWhileThePieceDoesNotFitAtItsOwnColumn) {
    for (int i = 0; i < 5; ++i) {
        think(9, 0);  // the square sticks out past the right wall
        EXPECT_EQ(s().best, -1.0);
        EXPECT_EQ(s().x, 9);
        EXPECT_EQ(s().rot, 0);
    }
    EXPECT_EQ(move(9, 0, 0), 1) << "a fresh record steers toward column 0";
}

TEST_F(VelmSearch, EmergencyTargetWhenTheCellUnderTheCornerIsTaken) {
    struct Case {
        int x, y, target;
    } cases[] = {{7, 10, 3}, {2, 10, 6}, {-1, 10, 4}, {4, 19, 7}};
    for (const Case& c : cases) {
        Board fresh;
        if (c.y + 1 < 20 && c.x >= 0) fresh.put(c.x, c.y + 1);
        void* st = velmReset(nullptr, &fresh.g);
        for (int call = 0; call < 3; ++call) {
            velmCogitate(st, &fresh.g, &piece, &piece, c.x, c.y, 0);
            EXPECT_EQ(static_cast<velm_state*>(st)->best_x, c.target) << c.x << "," << c.y;
            EXPECT_EQ(static_cast<velm_state*>(st)->best, -1.0) << "nothing evaluated";
        }
        velmRelease(st);
    }
}

// Overhangs held up by same-coloured pillars on one or both sides of column 4; the
// falling dot at row 12 has a covered cavity beside it on those sides.
TEST_F(VelmSearch, SlipChosenOnlyWhenBothSidesWereEvaluated) {
    piece = piece_of(dot);
    struct Case {
        std::vector<std::pair<int, int>> pillar_and_arm;
        int slip;
        const char* said;
        double straight;  // the straight drop's value
    } cases[] = {
        {{{2, 3}}, 0, "Velm: Trying to slip left.\n", 599.1},
        {{{6, 5}}, 0, "Velm: Trying to slip right.\n", 599.1},
        {{}, 0, "", 29.1},  // no cavity on either side
        {{{2, 3}, {6, 5}},
         -1,
         "Velm: Trying to slip left.\nVelm: Trying to slip right.\n: eval = 990.100 left **",
         990.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Board fresh;
        for (auto [pillar, arm] : c.pillar_and_arm) {
            for (int y = 10; y < 20; ++y) fresh.put(pillar, y);
            fresh.put(arm, 10);
        }
        void* st = velmReset(nullptr, &fresh.g);
        testing::internal::CaptureStdout();
        velmCogitate(st, &fresh.g, &piece, &piece, 4, 12, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
        EXPECT_EQ(static_cast<velm_state*>(st)->best_slip, c.slip);
        EXPECT_EQ(static_cast<velm_state*>(st)->best_x, 4);
        EXPECT_DOUBLE_EQ(static_cast<velm_state*>(st)->best, c.straight)
            << "the straight drop's value is kept";
        velmRelease(st);
    }
}

TEST_F(VelmSearch, MovesTurnSteerWaitDropThenSlip) {
    s().best_x = 4;
    s().best_rot = 1;
    EXPECT_EQ(move(4, 5, 0), 3);
    EXPECT_EQ(move(2, 5, 1), 2);
    EXPECT_EQ(move(6, 5, 1), 1);
    EXPECT_EQ(move(4, 5, 1), 0) << "held until the search is done";
    s().done = 1;
    EXPECT_EQ(move(4, 5, 1), 4);
    b.put(4, 6);
    for (auto [slip, request] : {std::pair{-1, 1}, {1, 2}, {0, 4}}) {
        s().best_slip = slip;
        EXPECT_EQ(move(4, 5, 1), request) << slip;
        EXPECT_EQ(move(4, 19, 1), request) << "the floor counts as taken";
    }
}

}  // namespace
