/*
 * Runs the settle cycle one `tumblor_event` step at a time through a real `ScreenPresenter` on the
 * test display, and checks what each step leaves behind. The checks cover the phase sequence and
 * its intervals, the sounds caught by an observer, the score and attack of one landing, the
 * messages to a fake peer, and the pixels of the falling animation. The fixture lays out a 10x20
 * grid at (220, 40) with 20-pixel tiles. `step` builds a fresh game setup and presenter for each
 * call. `run_cycle` chains steps from `SETTLE_CLEAR` until `SETTLE_NONE`. The globals `State`,
 * `Score` and `sounds` are shared across tests, so `SetUp` resets them.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "display/display.h"
#include "core/options.h"
#include "play/play.h"
#include "play/screen_presenter.h"
#include "support.h"
#include "display/color_style.h"

namespace {

// `operator==` lets `EXPECT_EQ` compare whole vectors of calls, in order, against an expected
// list.
struct SoundCall {
    int k, lead_in;
    bool operator==(const SoundCall& o) const { return k == o.k && lead_in == o.lead_in; }
};
// The sound observer is a plain function pointer, so the calls collect in a global; `SetUp` clears
// it and `TearDown` detaches the observer.
std::vector<SoundCall> sounds;
void record_sound(const sound_style*, int k, int lead_in) { sounds.push_back({k, lead_in}); }

// Counts each message one landing sends, so a test can check that the board and score go out once
// and that garbage and blanks match the attack; `receive_all` succeeds with nothing received.
struct FakePeer : PeerLink {
    int boards = 0, scores = 0, last_score = -1, garbage = 0, blanks = 0;
    void send_board(const Grid*) override { ++boards; }
    void send_score(int s) override {
        ++scores;
        last_score = s;
    }
    void send_garbage() override { ++garbage; }
    void send_blank() override { ++blanks; }
    void send_pause() override {}
    void send_result(int) override {}
    bool receive_all(PeerEvents&) override { return true; }
};

// Cell values that index `cs.color`, so they must stay within 0 to `num_color`.
constexpr uint8_t RED = 2, BLUE = 3, GREEN = 4;

class Settle : public ::testing::Test {
protected:
    Grid g{};
    color_style cs;
    sound_style ss;

    // Each test starts from an empty board, zeroed players and scores, and a fresh sound record,
    // because `State`, `Score` and `sounds` outlive a test.
    void SetUp() override {
        init_test_display(32);
        g = generate_board(10, 20, 0);
        g.board = {220, 40, 200, 400};
        cs.num_color = 8;
        // One surface for each colour index from 0 through `num_color`, so any cell value up to 8
        // can be drawn.
        for (int c = 0; c <= cs.num_color; ++c)
            cs.color.push_back(solid_surface(20, 20, 0x404040 * c));
        cs.tile_w = cs.tile_h = 20;
        install_plain_edges();
        ss.name = "Test";
        State[0] = State[1] = PlayState{};
        Score[0] = Score[1] = 0;
        sounds.clear();
        set_sound_observer(record_sound);
    }
    void TearDown() override {
        set_sound_observer(nullptr);
        release_grid(&g);
        for (SDL_Surface* s : cs.color) SDL_FreeSurface(s);
        release_edges();
    }
    // Marks the block as resting, the state it would have had before the landing that starts the
    // cycle.
    void put(int x, int y, uint8_t v) {
        set_contents(&g, x, y, v);
        set_fall(&g, x, y, FALL_RESTING);
    }
    void fill_row(int y, uint8_t v) {
        for (int x = 0; x < g.w; ++x) put(x, y, v);
    }
    // One step of player 1's cycle; the interval it sets is left in `interval`.
    // Phases are counted through as numbers: the animation's frames are a range.
    SettlePhase step(int phase, int level = 1, PeerLink* peer = nullptr, int visible = 1) {
        // `attack` is zeroed first so it shows only this step's result; the interval is read after
        // the call, from what the step stored in `State[0]`.
        GameSetup game;
        game.screen = screen;
        game.cs[0] = &cs;
        game.ss[0] = &ss;
        game.grids = &g;
        game.levels = &level;
        game.peer = peer;
        State[0].visible = visible;
        attack = Attack{};
        ScreenPresenter shown(game, 1);
        SettlePhase next = tumblor_event(game, 0, static_cast<SettlePhase>(phase), &attack, shown);
        interval = State[0].settle_interval;
        return next;
    }
    // Runs the cycle from a landing to its end; returns the (phase, interval) steps.
    std::vector<std::pair<int, int>> run_cycle(int level, int visible = 1) {
        std::vector<std::pair<int, int>> trace;
        int phase = SETTLE_CLEAR;
        while (phase != SETTLE_NONE && trace.size() < 1000) {
            phase = step(phase, level, nullptr, visible);
            trace.push_back({phase, interval});
        }
        return trace;
    }

    int32_t interval = -1;
    Attack attack;
};

// Clear finds no full row and goes to gravity; gravity finds nothing to move and ends the cycle,
// both with interval 1.
TEST_F(Settle, LandingWithoutFullRowsEndsAfterTwoQuietSteps) {
    put(4, 19, RED);
    const auto trace = run_cycle(5);
    const std::vector<std::pair<int, int>> expected = {{SETTLE_GRAVITY, 1}, {SETTLE_NONE, 1}};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Score[0], 0);
    EXPECT_EQ(State[0].rows_now, 0);
}

// Row 19 clears (interval 1), and gravity finds the blue block unsupported and starts the frames.
// Each frame step up to `SETTLE_DROP` waits 4. Gravity then finds it resting on the floor, and the
// cycle ends. Score 3 is level 3 times one row squared.
TEST_F(Settle, ClearDropAnimateAndLand) {
    fill_row(19, RED);
    put(5, 18, BLUE);  // loses its support when row 19 goes
    const auto trace = run_cycle(3);
    std::vector<std::pair<int, int>> expected = {{SETTLE_GRAVITY, 1}, {SETTLE_FIRST_FRAME, 1}};
    for (int phase = SETTLE_FIRST_FRAME + 1; phase <= SETTLE_DROP; ++phase)
        expected.push_back({phase, 4});
    expected.push_back({SETTLE_GRAVITY, 4});  // the block came to rest on the floor
    expected.push_back({SETTLE_NONE, 4});
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(g.contents[cell_index(g, 5, 19)], BLUE);
    EXPECT_EQ(g.fall[cell_index(g, 5, 19)], 1);
    EXPECT_EQ(g.contents[cell_index(g, 5, 18)], 0);
    const std::vector<SoundCall> expected_sounds = {{SOUND_CLEAR1, 256}, {SOUND_THUD, 0}};
    EXPECT_EQ(sounds, expected_sounds);
    EXPECT_EQ(Score[0], 3);
    EXPECT_EQ(State[0].rows_total, 0);
}

TEST_F(Settle, ClearSoundsDependOnTheRowCount) {
    struct Case {
        int rows;
        std::vector<SoundCall> sounds;
    };
    const Case cases[] = {{0, {}},
                          {1, {{SOUND_CLEAR1, 256}}},
                          {2, {{SOUND_CLEAR1, 256}, {SOUND_CLEAR1, 6400}}},
                          {3, {{SOUND_CLEAR4, 256}}},
                          {5, {{SOUND_CLEAR4, 256}}}};
    for (const Case& c : cases) {
        // Filling every row, with 0 above the bottom `c.rows`, also wipes the previous case's
        // board.
        for (int y = 0; y < g.h; ++y) fill_row(y, y >= 20 - c.rows ? GREEN : 0);
        State[0].rows_total = 0;
        sounds.clear();
        EXPECT_EQ(step(SETTLE_CLEAR), SETTLE_GRAVITY);
        EXPECT_EQ(interval, 1);
        EXPECT_EQ(State[0].rows_now, c.rows);
        EXPECT_EQ(State[0].rows_total, c.rows);
        EXPECT_EQ(sounds, c.sounds) << c.rows;
    }
}

// Row 17 gives one row and the chain step two more, so `rows_total` reaches 3 and the score is 5 *
// 3 * 3 = 45. `rows_total` is back to 0 after scoring.
TEST_F(Settle, ChainOfRowsIsScoredTogether) {
    // Row 17 is full; when it goes, the two blocks on its right end fall into the gaps
    // of rows 18 and 19, which then clear as well.
    for (int x = 0; x < 9; ++x) {
        put(x, 19, RED);
        put(x, 18, RED);
    }
    fill_row(17, GREEN);
    put(9, 16, BLUE);
    put(9, 15, BLUE);
    const auto trace = run_cycle(5);
    EXPECT_EQ(trace.back().first, 0);
    EXPECT_EQ(Score[0], 45);
    EXPECT_EQ(State[0].rows_total, 0);
    EXPECT_EQ(sounds.front(), (SoundCall{SOUND_CLEAR1, 256}));
    const std::vector<SoundCall> tail = {{SOUND_CLEAR1, 256}, {SOUND_CLEAR1, 6400}};
    EXPECT_EQ(std::vector<SoundCall>(sounds.end() - 2, sounds.end()), tail);
    for (int i = 0; i < g.w * g.h; ++i) EXPECT_EQ(g.contents[i], 0) << i;
}

TEST_F(Settle, NothingScoresAtLevelZero) {
    fill_row(19, RED);
    fill_row(18, BLUE);
    run_cycle(0);
    EXPECT_EQ(Score[0], 0);
}

// Gravity with nothing to move ends the cycle and scores the landing: level 2 adds 2 * rows *
// rows. With a peer, the garbage and blanks go out as messages and `attack` stays zero.
TEST_F(Settle, AttacksFollowTheRowsOfOneLanding) {
    struct Row {
        int rows, garbage, blanks;
    };
    const Row table[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 0, 2},
                         {5, 1, 0}, {6, 1, 0}, {7, 1, 1}, {8, 1, 2}};
    for (const Row& r : table) {
        State[0].rows_total = r.rows;
        Score[0] = 10;
        EXPECT_EQ(step(SETTLE_GRAVITY, 2), SETTLE_NONE);
        EXPECT_EQ(Score[0], 10 + 2 * r.rows * r.rows);
        EXPECT_EQ(attack.garbage, r.garbage) << r.rows;
        EXPECT_EQ(attack.blank, r.blanks) << r.rows;
        EXPECT_EQ(State[0].rows_total, 0);

        FakePeer peer;
        State[0].rows_total = r.rows;
        EXPECT_EQ(step(SETTLE_GRAVITY, 2, &peer), SETTLE_NONE);
        EXPECT_EQ(peer.boards, 1);
        EXPECT_EQ(peer.scores, 1);
        EXPECT_EQ(peer.last_score, Score[0]);
        EXPECT_EQ(peer.garbage, r.garbage) << r.rows;
        EXPECT_EQ(peer.blanks, r.blanks) << r.rows;
        EXPECT_EQ(attack.garbage, 0);
        EXPECT_EQ(attack.blank, 0);
    }
}

// Invisible, so nothing is drawn. The floating block loses its resting mark, and the changed flags
// cover its cell and the four cells around it; the block on the floor marks nothing.
TEST_F(Settle, GravityStepMarksChangedSupportAndItsNeighbours) {
    put(5, 10, BLUE);  // floating: loses its resting mark
    put(0, 19, RED);   // on the floor: stays resting
    EXPECT_EQ(step(SETTLE_GRAVITY, 1, nullptr, 0), SETTLE_FIRST_FRAME);
    EXPECT_EQ(g.fall[cell_index(g, 5, 10)], 0);
    for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
            const bool marked = (x == 5 && y >= 9 && y <= 11) || (y == 10 && (x == 4 || x == 6));
            EXPECT_EQ(g.changed[cell_index(g, x, y)], marked ? 1 : 0) << x << "," << y;
        }
    }
}

// An invisible frame still advances the phase and sets interval 4 but draws nothing lower. After
// the visible frames through `SETTLE_LAST_FRAME`, the tile's colour is one full row, 20 pixels,
// lower.
TEST_F(Settle, AnimationFramesDrawOnlyWhenVisible) {
    SDL_FillRect(screen, nullptr, 0);
    put(5, 10, BLUE);
    ASSERT_EQ(step(SETTLE_GRAVITY), SETTLE_FIRST_FRAME);
    const int cx = 220 + 5 * 20 + 10, top = 40 + 10 * 20;
    const Uint32 tile = pixel_at(screen, cx, top + 10);
    EXPECT_EQ(step(SETTLE_FIRST_FRAME, 1, nullptr, 0), SETTLE_FIRST_FRAME + 1);
    EXPECT_EQ(interval, 4);
    EXPECT_NE(pixel_at(screen, cx, top + 20), tile);
    for (int phase = SETTLE_FIRST_FRAME; phase <= SETTLE_LAST_FRAME; ++phase)
        EXPECT_EQ(step(phase), phase + 1);
    EXPECT_EQ(pixel_at(screen, cx, top + 20 + 10), tile);  // one row lower after 20 frames
}

// Frame k draws the falling block k pixels below its row: frames 1 to 20.
TEST_F(Settle, AnimationFramesMoveTheBlockOnePixelEach) {
    const Uint32 background = 0x203040;
    SDL_FillRect(screen, nullptr, background);
    SDL_FillRect(widget_layer, nullptr, background);
    put(5, 10, BLUE);
    ASSERT_EQ(step(SETTLE_GRAVITY), SETTLE_FIRST_FRAME);
    const int cx = 220 + 5 * 20 + 10, top = 40 + 10 * 20;
    auto column = [cx](int from) {
        std::vector<Uint32> px;
        for (int y = from; y < from + 20; ++y) px.push_back(pixel_at(screen, cx, y));
        return px;
    };
    const std::vector<Uint32> block = column(top);
    ASSERT_NE(block.front(), background);
    step(SETTLE_FIRST_FRAME);
    // After frame 1 the 20-pixel column of the block matches the one read before, one pixel down.
    EXPECT_EQ(column(top + 1), block) << "frame 1";
    for (int phase = SETTLE_FIRST_FRAME + 1; phase <= SETTLE_LAST_FRAME; ++phase) step(phase);
    EXPECT_EQ(column(top + 20), block) << "frame 20";
}

// `SETTLE_NONE`, one past `SETTLE_DROP`, and a negative value all end the cycle instead of being
// taken as a frame.
TEST_F(Settle, UnknownPhaseEndsTheCycle) {
    for (int phase : {int{SETTLE_NONE}, SETTLE_DROP + 1, -1}) EXPECT_EQ(step(phase), SETTLE_NONE);
}

}  // namespace
