// Captions under the boards: what they say, that they leave the boards alone, and that
// the names come back after about a second.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/options.h"
#include "display/display.h"
#include "draw/gamescreen.h"
#include "play/captions.h"
#include "support.h"

namespace {

// Draws the two-player background with Ann and Bob on a 32-bit test display and resets the
// captions, so each test starts with both names shown.
class Captions : public testing::Test {
protected:
    Grid g[2] = {};
    const char* names[2] = {"Ann", "Bob"};

    void SetUp() override {
        init_test_display(32);
        for (Grid& grid : g) {
            grid.w = 10;
            grid.h = 20;
        }
        // Both layers start black, so pixel comparisons see only what the drawing put there.
        SDL_FillRect(widget_layer, nullptr, int_black);
        SDL_FillRect(screen, nullptr, int_black);
        gametype = GAME_TWO_PLAYERS;
        int level[2] = {3, 3}, adj[3] = {-1, -1, -1};
        draw_background(screen, 16, g, level, adj, adj, names);
        reset_captions(false);
    }
    // gametype is shared by everything drawn, so it is put back to GAME_SINGLE after each test.
    void TearDown() override { gametype = GAME_SINGLE; }

    // The screen's pixels of the row under board i (as wide as the screen's half).
    std::vector<Uint32> name_row(int i) {
        // Samples 24 pixel rows below the board's border, 10 pixels wider on each side.
        const SDL_Rect b = layout.board_border[i];
        std::vector<Uint32> px;
        for (int y = b.y + b.h; y < b.y + b.h + 24; ++y)
            for (int x = b.x - 10; x < b.x + b.w + 10; ++x) px.push_back(pixel_at(screen, x, y));
        return px;
    }
    std::vector<Uint32> board(int i) {
        const SDL_Rect b = layout.board_border[i];
        std::vector<Uint32> px;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) px.push_back(pixel_at(screen, x, y));
        return px;
    }
    // What the row shows with exactly this caption.
    std::vector<Uint32> row_with(int i, const char* text, SDL_Color colour) {
        const std::vector<Uint32> before = name_row(i);
        draw_board_caption(i, text, colour);
        std::vector<Uint32> row = name_row(i);
        draw_board_name(i);
        EXPECT_EQ(name_row(i), before);
        return row;
    }
};

TEST_F(Captions, ClearsChainsAndAttacksAreNamedUnderTheirBoard) {
    const std::vector<Uint32> names_shown = name_row(0), other = name_row(1), boards = board(0);
    struct Case {
        const char* expected;
        SDL_Color colour;
        std::function<void()> happen;
    } cases[] = {
        {"3 rows!", color_white, [] { caption_rows_cleared(0, 3, 1000); }},
        {"Chain x2", color_white,
         [] {
             caption_rows_cleared(0, 1, 1000);  // one row alone says nothing
             caption_rows_cleared(0, 1, 1000);
         }},
        {"Attack!", color_red, [] { caption_attack_sent(0, 1000); }},
        {"Garbage!", color_red, [] { caption_garbage_received(0, 1000); }},
        {"Blanked!", color_red, [] { caption_blanked(0, 1000); }},
    };
    // A caption started at 1000 still shows at 1000 + CAPTION_MS - 1 and is gone at exactly 1000 +
    // CAPTION_MS.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::vector<Uint32> want = row_with(0, c.expected, c.colour);
        // Resetting first keeps one case's rows from counting toward the next case's chain.
        reset_captions(false);
        c.happen();
        EXPECT_EQ(name_row(0), want);
        EXPECT_EQ(board(0), boards) << "the board is left alone";
        EXPECT_EQ(name_row(1), other) << "the other board's name stays";
        expire_captions(1000 + CAPTION_MS - 1);
        EXPECT_EQ(name_row(0), want) << "still shown just before a second is up";
        expire_captions(1000 + CAPTION_MS);
        EXPECT_EQ(name_row(0), names_shown) << "the name is back";
    }
}

// A chain needs two multi-row clears within one landing; caption_landing_settled starts the count
// again, so a later single row says nothing.
TEST_F(Captions, OneRowSaysNothingAndASettledLandingStartsCountingAfresh) {
    const std::vector<Uint32> names_shown = name_row(0);
    caption_rows_cleared(0, 1, 1000);
    EXPECT_EQ(name_row(0), names_shown);
    caption_landing_settled(0);
    caption_rows_cleared(0, 1, 1000);
    EXPECT_EQ(name_row(0), names_shown) << "no chain across landings";
    // Two rows would be captioned; clear_captions brings the name back at once without waiting for
    // the time to run out.
    caption_rows_cleared(0, 2, 1000);
    clear_captions();
    EXPECT_EQ(name_row(0), names_shown);

    // With true, every caption is suppressed, so even an attack leaves the name in place.
    reset_captions(true);  // the menu's demonstration shows none
    caption_attack_sent(0, 1000);
    EXPECT_EQ(name_row(0), names_shown);
}

}  // namespace
