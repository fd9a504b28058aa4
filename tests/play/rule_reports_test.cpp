// The rule steps with a recording presenter and nothing else: no screen, no sound device,
// no peer. What they report comes in the order it happened, and the rules come out the
// same as when they are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/power.h"
#include "core/options.h"
#include "play/play.h"
#include "recording_presenter.h"
#include "support.h"

namespace {

constexpr int BW = 20;
constexpr int BX = 220, BY = 40;
constexpr uint8_t RED = 2, GREEN = 4, BLUE = 3;

class RuleReports : public ::testing::Test {
protected:
    Grid g{};
    piece_shape shape;
    int level = 5;
    RecordingPresenter shown;

    void SetUp() override {
        g = generate_board(10, 20, 0);
        g.board = {BX, BY, 10 * BW, 20 * BW};
        State[0] = State[1] = PlayState{};
        pos[0] = pos[1] = PiecePos{};
        Score[0] = Score[1] = 0;
        Options.long_settle = 0;
        use_piece(-1);
    }
    void TearDown() override { release_grid(&g); }

    void put(int x, int y, uint8_t v) {
        set_contents(&g, x, y, v);
        set_fall(&g, x, y, FALL_RESTING);
    }
    // A one-block piece of GREEN, a power piece when `special` is one.
    void use_piece(int special) {
        shape = shape_of({{"#"}});
        State[0].piece = play_piece{};
        State[0].piece.base = &shape;
        State[0].piece.special = special;
        State[0].piece.colormap[1] = GREEN;
    }
    // The piece, blocked on (col, row), lands at the next fall tick.
    void land_at(int col, int row) {
        pos[0].x = pos[0].old_x = BX + col * BW;
        pos[0].y = pos[0].old_y = BY + row * BW;
        State[0].falling = State[0].controllable = 1;
        State[0].visible = 1;
        State[0].settle_deadline = 900;
        ASSERT_EQ(fall_step(0, BW, &g, shown, 1000), 1);
    }
    // The settle cycle from the landing to its end.
    void settle() {
        GameSetup game;
        game.grids = &g;
        game.levels = &level;
        Attack attack;
        SettlePhase phase = SETTLE_CLEAR;
        for (int n = 0; phase != SETTLE_NONE && n < 1000; ++n)
            phase = tumblor_event(game, 0, phase, &attack, shown);
        EXPECT_EQ(phase, SETTLE_NONE);
    }
};

// The landing completes row 17; its clear lets the two blue blocks fall into the gaps of
// rows 18 and 19, which clear as a chain. Three rows of one landing blank the opponent.
TEST_F(RuleReports, ALandingThatClearsRowsReportsTheClearAndEachChainStepInOrder) {
    for (int x = 0; x < 9; ++x) {
        put(x, 19, RED);
        put(x, 18, RED);
    }
    for (int x = 1; x < 10; ++x) put(x, 17, GREEN);
    put(9, 16, BLUE);
    put(9, 15, BLUE);
    land_at(0, 17);
    settle();
    const std::vector<std::string> expected = {"landed 0",    "placed 0", "board 0",
                                               "cleared 0 1", "board 0",  "rest 0",
                                               "cleared 0 2", "board 0",  "scored 0 3 0 1"};
    EXPECT_EQ(shown.only({"landed", "placed", "board", "rest", "cleared", "scored"}), expected);
    EXPECT_EQ(Score[0], 3 * 3 * level);
    for (int i = 0; i < g.w * g.h; ++i) EXPECT_EQ(g.contents[i], 0) << i;
}

TEST_F(RuleReports, APowerPieceReportsItsPowerBetweenTheLandingAndTheBoard) {
    struct Case {
        int special;
        std::vector<std::string> said;
    };
    const Case cases[] = {{-1, {"landed 0", "placed 0", "board 0"}},
                          {POWER_BOMB, {"landed 0", "placed 0", "power 0 0", "board 0"}},
                          {POWER_SKULL, {"landed 0", "placed 0", "power 0 3", "board 0"}}};
    for (const Case& c : cases) {
        use_piece(c.special);
        shown.said.clear();
        land_at(4, 19);
        EXPECT_EQ(shown.said, c.said) << c.special;
    }
}

}  // namespace
