/*
 * Tests the blanking attack on a two-player board. blank_board starts or lengthens a player's
 * blanking, and ScreenPresenter::board_blanked greys the board on screen. While the board stays
 * hidden, blank_progress paints one row of a distraction picture per call, and at the deadline it
 * brings the board back unless the game is paused. do_pause moves every pending deadline on by the
 * pause's length. setup_distraction makes the pictures from the game's seed. The fixture places
 * two 10x20 boards of 20-pixel cells at x 40 and 340, uses solid tiles whose colour follows their
 * index, and starts the fake clock at 10000.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "core/options.h"
#include "play/play.h"
#include "play/screen_presenter.h"
#include "support.h"
#include "display/color_style.h"

namespace {

class PauseBlank : public ::testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        set_default_options();
        gametype = GAME_TWO_PLAYERS;
        // The start time sets the deadlines the tests expect: a first attack ends at 10000 + 1000
        // = 11000.
        FakeClock::install(10000);
        for (int i = 0; i < 2; i++) {
            grids[i] = generate_board(10, 20, 0);
            grids[i].board = make_rect(40 + 300 * i, 40, 200, 400);
            State[i] = PlayState{};
            State[i].visible = 1;
        }
        style.num_color = 8;
        style.tile_w = style.tile_h = 20;
        // Nine tiles, indexes 0 to num_color inclusive; tile_pixel(c) rebuilds the same colour so
        // a cell's pixel shows which tile was drawn.
        for (int c = 0; c <= 8; c++) {
            SDL_Surface* tile = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 32, 0, 0, 0, 0);
            SDL_FillRect(tile, nullptr, SDL_MapRGB(tile->format, 30 * c, 200, 100));
            style.color.push_back(tile);
        }
        cs[0] = cs[1] = &style;
        install_plain_edges();
        quiet.name = "No Sound";
        ss[0] = ss[1] = &quiet;
        // Seed 99 is the one DistractionPicturesComeFromTheGameSeed replays to predict both
        // pictures.
        setup_distraction(grids, cs, 99, 2);
    }

    void TearDown() override {
        for (SDL_Surface* s : style.color) SDL_FreeSurface(s);
        release_edges();
        for (Grid& g : grids) release_grid(&g);
        release_distraction_pictures();
        FakeClock::uninstall();
    }

    // Rows of player p's board that show anything but the grey of the blanking, judged at
    // the middle of each cell.
    std::vector<int> painted_rows(int p) {
        const SDL_Rect& b = grids[p].board;
        const Uint32 grey = SDL_MapRGB(screen->format, 32, 32, 32);
        std::vector<int> rows;
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 10; x++) {
                // Each row is sampled at the centre of each of its cells, and the scan breaks at
                // the first non-grey cell, so a row is listed at most once and in order.
                if (pixel_at(screen, b.x + 20 * x + 10, b.y + 20 * y + 10) != grey) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    // An attack blanks player p's board, shown as the play loop shows it.
    void blank(int p) {
        GameSetup game;
        game.screen = screen;
        game.ss[0] = ss[0];
        game.ss[1] = ss[1];
        game.grids = grids;
        // Visibility is taken from blank_board's return because the call itself hides the board,
        // as the first test checks.
        const bool was_visible = blank_board(p);
        ScreenPresenter(game, 2).board_blanked(p, was_visible);
    }
    Uint32 tile_pixel(int c) { return SDL_MapRGB(screen->format, 30 * c, 200, 100); }

    Grid grids[2] = {};
    color_style style;
    sound_style quiet;
    color_style* cs[2];
    sound_style* ss[2];
};

}  // namespace

TEST_F(PauseBlank, AttackGreysTheBoardAndASecondOneLengthensIt) {
    blank(1);
    EXPECT_EQ(State[1].visible, 0);
    // A second attack at 10100 moves the end from 11000 to 12000, which is 1000 past the old end
    // and not 1000 past the new time.
    EXPECT_EQ(State[1].blank_end, 11000u);
    EXPECT_EQ(State[1].blank_length, 1000);
    Uint8 r, g, b;
    // (400, 300) lies inside player 1's board, which spans x 340 to 540 and y 40 to 440.
    rgb_at(screen, 400, 300, &r, &g, &b);
    EXPECT_EQ(r, 32);
    EXPECT_EQ(g, 32);
    EXPECT_EQ(b, 32);
    FakeClock::now += 100;
    blank(1);
    EXPECT_EQ(State[1].blank_end, 12000u);
    EXPECT_EQ(State[1].blank_length, 2000);
    EXPECT_EQ(State[0].visible, 1) << "only the victim is blanked";
}

// With h rows and M = h * remaining / length, the blanking paints row h - M - 1 of the
// picture (kept on the board), and only that row: the grey fill stays everywhere else.
TEST_F(PauseBlank, PictureRowFollowsTheTimeLeft) {
    struct Case {
        uint32_t remaining;
        int row;
    } cases[] = {{1000, 0}, {950, 0}, {949, 1}, {500, 9}, {451, 10}, {50, 18}, {1, 19}};
    // With a length of 1000 ms, 949 ms left gives M = 20 * 949 / 1000 = 18 and row 20 - 18 - 1 =
    // 1. With 451 ms left, M = 9 and the row is 10.
    for (const Case& c : cases) {
        blank(0);
        blank_progress(screen, cs, grids, 0, State[0].blank_end - c.remaining, 0);
        EXPECT_EQ(painted_rows(0), std::vector<int>{c.row}) << c.remaining << " ms left";
        // Making the board visible again lets the next case's blank(0) start a fresh 1000 ms
        // blanking, which the expected rows assume. Without this, the attack would lengthen the
        // old blanking.
        State[0].visible = 1;
    }
}

TEST_F(PauseBlank, BoardReturnsWhenDueAndThePictureIsErased) {
    // A block of colour 4 at (3,19) must come back once the blanking ends, both on screen and in
    // the grid.
    set_contents(&grids[0], 3, 19, 4);
    blank(0);
    const uint32_t end = State[0].blank_end;
    // Calls are made with 1000, 950 and so on down to 50 ms left. The call at 1 ms left then
    // paints the last row, so the whole picture shows before the deadline.
    for (uint32_t left = 1000; left > 0; left = left > 50 ? left - 50 : 0)
        blank_progress(screen, cs, grids, 0, end - left, 0);
    blank_progress(screen, cs, grids, 0, end - 1, 0);
    ASSERT_EQ(painted_rows(0).size(), 20u) << "the whole picture, row by row";
    EXPECT_EQ(State[0].visible, 0);
    // A true last argument holds the blanking at the deadline; only the unpaused call at the same
    // time brings the board back.
    blank_progress(screen, cs, grids, 0, end, 1);
    EXPECT_EQ(State[0].visible, 0) << "a paused game keeps the blanking";
    blank_progress(screen, cs, grids, 0, end, 0);
    EXPECT_EQ(State[0].visible, 1);
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 10; x++) {
            const bool block = x == 3 && y == 19;
            const Uint32 px = pixel_at(screen, 40 + 20 * x + 10, 40 + 20 * y + 10);
            // Once the board is back, the picture is gone: empty cells are black and only the kept
            // block shows tile 4.
            EXPECT_EQ(px, block ? tile_pixel(4) : int_solid_black) << x << "," << y;
        }
    }
    EXPECT_EQ(grids[0].contents[cell_index(grids[0], 3, 19)], 4);
}

TEST_F(PauseBlank, PauseShiftsEveryPendingDeadline) {
    blank(0);
    State[0].blank_end = 10400;  // 400 ms of blanking left
    State[0].settle_deadline = 10300;
    State[1].settle_deadline = 0;
    State[1].next_fall = 10050;
    uint32_t pause_start = 0;
    uint32_t end_time = 100000;
    layout.pause_box = make_rect(60, 300, 100, 30);
    // The pause runs from 10000 to 20000, so every set deadline moves on by 10000: 10300 to 20300,
    // 10050 to 20050, and the game end 100000 to 110000. A zero deadline stays zero.
    do_pause(1, 10000, &pause_start, &end_time);
    do_pause(0, 20000, &pause_start, &end_time);
    EXPECT_EQ(State[0].blank_end - 20000, 400u);
    EXPECT_EQ(State[0].settle_deadline, 20300u);
    EXPECT_EQ(State[1].settle_deadline, 0u) << "an unset deadline stays unset";
    EXPECT_EQ(State[1].next_fall, 20050u);
    EXPECT_EQ(end_time, 110000u);
}

// From the game's seed, two draws per cell, columns outer and rows inner, the second
// the cell; the second picture's board is made and filled going on with the same
// sequence, not from the seed again.
TEST_F(PauseBlank, DistractionPicturesComeFromTheGameSeed) {
    // The expected pictures are made by replaying the random sequence from seed 99.
    SeedRandom(99);
    std::vector<uint8_t> expected[2];
    for (auto& picture : expected) {
        // The board made here, 10x20 at level 18, only uses up draws, so that the second picture
        // starts where setup_distraction is expected to start it.
        if (&picture == &expected[1]) {
            Grid second = generate_board(10, 20, 18);
            release_grid(&second);
        }
        picture.assign(200, 0);
        for (int x = 0; x < 10; x++) {
            for (int y = 0; y < 20; y++) {
                // The first draw of each pair is thrown away; the second is the cell, stored at x
                // + 10 * y.
                FastRandom(8);
                picture[x + 10 * y] = static_cast<uint8_t>(FastRandom(8));
            }
        }
    }
    // Moving the generator to another state first shows that setup_distraction starts again from
    // the seed it is given rather than going on from the current sequence.
    SeedRandom(5);  // whatever was drawn before
    FastRandom(7);
    setup_distraction(grids, cs, 99, 2);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(std::vector<uint8_t>(distraction_picture(i).contents,
                                       distraction_picture(i).contents + 200),
                  expected[i])
            << "picture " << i + 1;
}
