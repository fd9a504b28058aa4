#include <gtest/gtest.h>

#include "clock.h"
#include "display.h"
#include "fastrand.h"
#include "options.h"
#include "play.h"
#include "support.h"

namespace {

class PauseBlank : public ::testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        set_default_options();
        gametype = GAME_TWO_PLAYERS;
        FakeClock::install(10000);
        for (int i = 0; i < 2; i++) {
            grids[i] = generate_board(10, 20, 0);
            grids[i].board = make_rect(40 + 300 * i, 40, 200, 400);
            State[i] = PlayState{};
            State[i].visible = 1;
        }
        style.num_color = 8;
        style.tile_w = style.tile_h = 20;
        for (int c = 0; c <= 8; c++) {
            SDL_Surface* tile = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 32, 0, 0, 0, 0);
            SDL_FillRect(tile, nullptr, SDL_MapRGB(tile->format, 30 * c, 200, 100));
            style.color.push_back(tile);
        }
        cs[0] = cs[1] = &style;
        install_plain_edges();
        quiet.name = "No Sound";
        ss[0] = ss[1] = &quiet;
        setup_distraction(grids, cs, 99, 2);
    }

    void TearDown() override {
        for (SDL_Surface* s : style.color) SDL_FreeSurface(s);
        release_edges();
        for (Grid& g : grids) release_grid(&g);
        for (Grid& g : distract_grid) release_grid(&g);
        FakeClock::uninstall();
    }

    Grid grids[2] = {};
    color_style style;
    sound_style quiet;
    color_style* cs[2];
    sound_style* ss[2];
};

}  // namespace

TEST_F(PauseBlank, AttackGreysTheBoardAndASecondOneLengthensIt) {
    do_blank(screen, ss, grids, 1);
    EXPECT_EQ(State[1].visible, 0);
    EXPECT_EQ(State[1].blank_end, 11000u);
    EXPECT_EQ(State[1].blank_length, 1000);
    Uint8 r, g, b;
    rgb_at(screen, 400, 300, &r, &g, &b);
    EXPECT_EQ(r, 32);
    EXPECT_EQ(g, 32);
    EXPECT_EQ(b, 32);
    FakeClock::now += 100;
    do_blank(screen, ss, grids, 1);
    EXPECT_EQ(State[1].blank_end, 12000u);
    EXPECT_EQ(State[1].blank_length, 2000);
    EXPECT_EQ(State[0].visible, 1) << "only the victim is blanked";
}

TEST_F(PauseBlank, PictureFillsFromTheTopAndTheBoardReturnsWhenDue) {
    do_blank(screen, ss, grids, 0);
    FakeClock::now += 100;
    blank_progress(screen, cs, grids, 0, FakeClock::now, 0);
    EXPECT_EQ(State[0].visible, 0);
    FakeClock::now += 899;
    blank_progress(screen, cs, grids, 0, FakeClock::now, 0);
    EXPECT_EQ(State[0].visible, 0);
    FakeClock::now += 1;
    set_contents(&grids[0], 3, 19, 4);
    blank_progress(screen, cs, grids, 0, FakeClock::now, 1);
    EXPECT_EQ(State[0].visible, 0) << "a paused game keeps the blanking";
    blank_progress(screen, cs, grids, 0, FakeClock::now, 0);
    EXPECT_EQ(State[0].visible, 1);
    EXPECT_EQ(grids[0].contents[cell_index(grids[0], 0, 0)], 0) << "empty cells were erased";
    EXPECT_EQ(grids[0].contents[cell_index(grids[0], 3, 19)], 4);
}

TEST_F(PauseBlank, PauseShiftsEveryPendingDeadline) {
    do_blank(screen, ss, grids, 0);
    State[0].blank_end = 10400;  // 400 ms of blanking left
    State[0].settle_deadline = 10300;
    State[1].settle_deadline = 0;
    State[1].next_fall = 10050;
    uint32_t pause_start = 0;
    uint32_t end_time = 100000;
    layout.pause_box = make_rect(60, 300, 100, 30);
    do_pause(1, 10000, &pause_start, &end_time);
    do_pause(0, 20000, &pause_start, &end_time);
    EXPECT_EQ(State[0].blank_end - 20000, 400u);
    EXPECT_EQ(State[0].settle_deadline, 20300u);
    EXPECT_EQ(State[1].settle_deadline, 0u) << "an unset deadline stays unset";
    EXPECT_EQ(State[1].next_fall, 20050u);
    EXPECT_EQ(end_time, 110000u);
}

TEST_F(PauseBlank, DistractionPicturesComeFromTheGameSeed) {
    std::vector<uint8_t> first(distract_grid[1].contents, distract_grid[1].contents + 200);
    SeedRandom(5);
    FastRandom(7);
    setup_distraction(grids, cs, 99, 2);
    std::vector<uint8_t> again(distract_grid[1].contents, distract_grid[1].contents + 200);
    EXPECT_EQ(first, again);
    for (uint8_t v : first) EXPECT_LT(v, 8);
}
