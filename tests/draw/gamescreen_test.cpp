// The game screen's layout per game type, scores, the clock, next-piece boxes and pausing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/readable_text.h"
#include "core/options.h"
#include "support.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"
#include "platform/behaviour.h"
#include "draw/viewer_note.h"

namespace {

// Passed to draw_background as the tile size, so a 10 by 20 grid comes out as the 160 by 320
// boards checked below.
constexpr int B = 16;  // tile width

// Each field is checked on its own so that a failure names the wrong coordinate, labelled with
// `what`.
void expect_rect(const SDL_Rect& r, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.w, w) << what;
    EXPECT_EQ(r.h, h) << what;
}

// A game type that leaves a board or widget out keeps its layout rectangle all zero, and the tests
// check for that.
bool is_zero(const SDL_Rect& r) { return r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0; }

// Scans the half-open area from (x0, y0) up to but not including (x1, y1), clipped to the screen,
// and stops at the first pixel that differs from `background`. The clipping lets callers pass
// areas that reach past an edge, such as s.x - 40.
bool any_ink(SDL_Surface* s, int x0, int y0, int x1, int y1, Uint32 background) {
    for (int y = std::max(y0, 0); y < std::min(y1, SCREEN_H); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, SCREEN_W); ++x)
            if (pixel_at(s, x, y) != background) return true;
    return false;
}

// Renders the text and keeps only the height of the surface, which it frees before returning.
int text_height(const char* text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, color_blue);
    int h = s->h;
    SDL_FreeSurface(s);
    return h;
}

// Measures without rendering; a null height pointer asks only for the width.
int text_width(const char* text) {
    int w = 0;
    TTF_SizeUTF8(font, text, &w, nullptr);
    return w;
}

// The widget layer shows `text` in `font` and `colour` with its top-left corner at (x, y),
// as drawn there over black; only the first `rows` rows are compared.
bool layer_shows_text(int x, int y, const char* text, SDL_Color colour, int rows) {
    // The text is rendered as the game code renders it, with the same backing, and then laid onto
    // a surface in the widget layer's own format so the pixel values can be compared directly.
    SDL_Surface* rendered = render_backed_text(font, text, colour, text_backing());
    const SDL_PixelFormat* f = widget_layer->format;
    SDL_Surface* expected =
        SDL_CreateRGBSurface(SDL_SWSURFACE, rendered->w, rendered->h, f->BitsPerPixel, f->Rmask,
                             f->Gmask, f->Bmask, f->Amask);
    // Black goes down before the blit so that blended edges mix with black, as they do on the
    // widget layer that SetUp cleared.
    SDL_FillRect(expected, nullptr, int_black);
    SDL_BlitSurface(rendered, nullptr, expected, nullptr);
    bool same = true;
    // The `rows` limit lets a caller stop before something drawn just below the text.
    // OneBoardLayout passes t - 2 so the clock frame at 94 + t is not compared.
    for (int j = 0; j < std::min(expected->h, rows) && same; ++j)
        for (int i = 0; i < expected->w && same; ++i)
            same = pixel_at(widget_layer, x + i, y + j) == pixel_at(expected, i, j);
    SDL_FreeSurface(rendered);
    SDL_FreeSurface(expected);
    return same;
}

// Widget-layer pixels of `slot` equal the symbol (drawn over black).
bool slot_shows(const SDL_Rect& slot, SDL_Surface* symbol) {
    // Only the symbol's own width and height are compared. This relies on the slot being black
    // underneath, which matches the black colour key that AdjustSymbols checks.
    for (int y = 0; y < symbol->h; ++y)
        for (int x = 0; x < symbol->w; ++x)
            if (pixel_at(widget_layer, slot.x + x, slot.y + y) != pixel_at(symbol, x, y))
                return false;
    return true;
}

bool slot_empty(const SDL_Rect& slot) {
    // True when every pixel of the slot is still the black that SetUp filled in.
    return !any_ink(widget_layer, slot.x, slot.y, slot.x + slot.w, slot.y + slot.h, int_black);
}

// The replay viewer's note: the whole widget layer, and how a note changed it.
std::vector<Uint32> widgets() {
    // The snapshot is row-major, so pixel (x, y) sits at y * SCREEN_W + x, which is the index
    // note_change reads.
    std::vector<Uint32> px;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) px.push_back(pixel_at(widget_layer, x, y));
    return px;
}
// Rows of the column with ink in the widget layer; the count of changed pixels
// outside the column.
void note_change(const std::vector<Uint32>& before, int* inked_rows, int* outside) {
    // The counts are taken against `before`, not against black, so only what the latest note
    // changed is counted.
    const SDL_Rect c = viewer_note_column();
    *inked_rows = *outside = 0;
    for (int y = 0; y < SCREEN_H; ++y) {
        bool inked = false;
        for (int x = 0; x < SCREEN_W; ++x) {
            // Every pixel on the screen is checked, so a note that spills over a frame or a box
            // shows up in `outside`.
            const bool changed = pixel_at(widget_layer, x, y) != before[y * SCREEN_W + x];
            const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            if (changed && !inside) ++*outside;
            if (changed && inside) inked = true;
        }
        *inked_rows += inked;
    }
}

// Draws the game screen through globals (gametype, layout, widget_layer, screen), so each test
// resets them in SetUp and TearDown.
class GameScreen : public testing::Test {
protected:
    Grid g[2] = {};
    // A level for each of the two boards, passed straight to draw_background.
    int level[2] = {3, 7};
    // In the one-board and two-board tests, -1 leaves a slot empty and a value of k shows
    // adjust_symbol(k). For example {0, -1, 2} gives up, empty, down.
    int my_adj[3] = {0, -1, 2};
    // With {-1, 1, -1}, only the second slot of board 1 shows a symbol, adjust_symbol(1), as
    // TwoBoardLayout checks.
    int their_adj[3] = {-1, 1, -1};
    const char* names[2] = {"Ann", "Bob"};

    void SetUp() override {
        // Both layers are cleared to black afterwards, so any_ink with int_black as the background
        // sees only what the test itself draws.
        init_test_display(32);
        for (Grid& grid : g) {
            grid.w = 10;
            grid.h = 20;
        }
        SDL_FillRect(widget_layer, nullptr, int_black);
        SDL_FillRect(screen, nullptr, int_black);
    }
    void TearDown() override {
        // The note, the game type and the layout are globals that would otherwise leak into the
        // next test. The all-zero checks in particular need a fresh Layout.
        set_viewer_note({});
        gametype = GAME_SINGLE;
        layout = Layout{};
        SDL_FillRect(widget_layer, nullptr, int_black);
    }
    void draw(int type) {
        // draw_background reads the global game type to choose its layout, so the type must be set
        // first.
        gametype = type;
        draw_background(screen, B, g, level, my_adj, their_adj, names);
    }
};

TEST_F(GameScreen, OneBoardLayout) {
    // The expected numbers describe the boxed clock only. A platform without it skips the test
    // instead of failing.
    if (!Platform.clock_in_its_box)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    draw(GAME_SINGLE);
    const int t = text_height("Time Left");
    const int sw = adjust_symbol(0)->w, sh = adjust_symbol(0)->h;
    // 240 = (640 - 160) / 2 centres the board. The border lies 2 px outside it on every side, and
    // the name strip runs from 402 down to 480.
    expect_rect(layout.board[0], 240, 80, 160, 320, "board");
    expect_rect(layout.board_border[0], 238, 78, 164, 324, "board border");
    expect_rect(g[0].board, 240, 80, 160, 320, "grid board");
    expect_rect(layout.name[0], 240, 402, 160, 78, "name");
    expect_rect(layout.score[0], 402, 78, 164, 78, "score anchor");
    // The clock's box holds five of its widest digits, and is at least 80 x 28.
    const int cw = layout.clock.w, ch = layout.clock.h;
    EXPECT_GE(cw, std::max(80, 5 * text_width("8")));
    EXPECT_GE(ch, std::max(28, text_height("8")));
    // The caption starts at (64, 96), a tenth of 640 and a fifth of 480, and the clock begins one
    // caption height t below it.
    expect_rect(layout.clock, 64, 96 + t, cw, ch, "clock");
    expect_rect(layout.clock_border, 62, 94 + t, cw + 4, ch + 4, "clock border");
    for (int k = 0; k < 3; ++k)
        expect_rect(layout.adjust_slot[0][k], 402 + 2 * sw, 98 + ch + t + k * sh, sw, sh, "slot");
    expect_rect(layout.next_box[0], 64, 192 + t, 80, 80, "next box");
    expect_rect(layout.next_border[0], 62, 190 + t, 84, 84, "next border");
    // The next border's top (190 + t) plus its 84 px height, then 28 + 2 more, gives the top of
    // the 28 px high pause box.
    expect_rect(layout.pause_box, 62, 190 + t + 84 + 28 + 2, 84, 28, "pause box");
    // With a single board, none of the second board's rectangles is laid out.
    for (const SDL_Rect* r :
         {&layout.board[1], &layout.board_border[1], &layout.name[1], &layout.score[1],
          &layout.next_box[1], &layout.next_border[1], &layout.adjust_slot[1][0]})
        EXPECT_TRUE(is_zero(*r));

    // Marks: up, empty, down.
    EXPECT_TRUE(slot_shows(layout.adjust_slot[0][0], adjust_symbol(0)));
    EXPECT_TRUE(slot_empty(layout.adjust_slot[0][1]));
    EXPECT_TRUE(slot_shows(layout.adjust_slot[0][2], adjust_symbol(2)));

    // The clock's caption at a tenth of the width and a fifth of the height, down to the
    // clock's frame.
    EXPECT_TRUE(layer_shows_text(64, 96, "Time Left", color_blue, t - 2));
    // Caption standing on the frame's corner, name under the frame, all shown on screen.
    EXPECT_TRUE(any_ink(widget_layer, 238, 78 - t, 402, 78, int_black));
    EXPECT_TRUE(any_ink(widget_layer, 240, 402, 400, 402 + t, int_black));
    // These pixels are read from the screen, not the widget layer. Board and next-box interiors
    // are solid black, and the frame column at x = 238 is grey.
    EXPECT_EQ(pixel_at(screen, 300, 200), int_solid_black);           // board interior
    EXPECT_EQ(pixel_at(screen, 238, 200), int_grey);                  // frame
    EXPECT_EQ(pixel_at(screen, 100, 192 + t + 40), int_solid_black);  // next box
}

TEST_F(GameScreen, TwoBoardLayout) {
    draw(GAME_TWO_PLAYERS);
    const int t = text_height("Next Piece");
    const int sw = adjust_symbol(0)->w, sh = adjust_symbol(0)->h;
    // The boards are at 78 and 402. Their borders (76..240 and 400..564) leave 240..400 free for
    // the two 80 px next boxes placed side by side.
    expect_rect(layout.board[0], 78, 80, 160, 320, "board 0");
    expect_rect(layout.board[1], 402, 80, 160, 320, "board 1");
    expect_rect(g[0].board, 78, 80, 160, 320, "grid 0");
    expect_rect(g[1].board, 402, 80, 160, 320, "grid 1");
    // 564 is the right edge of board 1's border, so the score's anchor is that border's top-right
    // corner.
    expect_rect(layout.score[1], 400 + 164, 78, 164, 78, "score anchor 1");
    const int cw = layout.clock.w, ch = layout.clock.h;
    // The clock is centred across the whole width, and its border top is at 76, level with the
    // board borders.
    expect_rect(layout.clock, (640 - cw) / 2, 78, cw, ch, "clock");
    expect_rect(layout.clock_border, (640 - cw) / 2 - 2, 76, cw + 4, ch + 4, "clock border");
    for (int k = 0; k < 3; ++k) {
        // Player 0's column ends at 320 - sw / 2 and player 1's starts at 320 + sw / 2, leaving a
        // gap of one symbol width at the centre.
        expect_rect(layout.adjust_slot[0][k], (640 - 3 * sw) / 2, 80 + ch + k * sh, sw, sh,
                    "slot 0");
        expect_rect(layout.adjust_slot[1][k], 320 + sw / 2, 80 + ch + k * sh, sw, sh, "slot 1");
    }
    // The next boxes start below the three slot rows plus one caption height for "Next Piece".
    const int y = 80 + ch + 3 * sh + t;
    expect_rect(layout.next_box[0], 240, y, 80, 80, "next 0");
    expect_rect(layout.next_box[1], 320, y, 80, 80, "next 1");
    // The pause box is 164 wide and spans both next borders, from 238 to 402.
    expect_rect(layout.pause_box, 238, y - 2 + 84 + 28 + 2, 164, 28, "pause box");

    EXPECT_TRUE(slot_shows(layout.adjust_slot[0][0], adjust_symbol(0)));
    EXPECT_TRUE(slot_empty(layout.adjust_slot[0][1]));
    EXPECT_TRUE(slot_empty(layout.adjust_slot[1][0]));
    EXPECT_TRUE(slot_shows(layout.adjust_slot[1][1], adjust_symbol(1)));
    // "Time Left" stands on the line of the frames' tops.
    EXPECT_TRUE(any_ink(widget_layer, 280, 78 - t, 360, 78, int_black));
}

TEST_F(GameScreen, ComputerAgainstComputerSharesOneColumnWithTallies) {
    // In this mode the first entries are changed to values other than -1, 0, 1 or 2, and the test
    // then expects ink on both sides of each shared slot.
    my_adj[0] = 4;
    their_adj[0] = 5;
    draw(GAME_AI_VS_AI);
    const int sw = adjust_symbol(0)->w, sh = adjust_symbol(0)->h;
    for (int k = 0; k < 3; ++k) {
        const SDL_Rect& s = layout.adjust_slot[0][k];
        // Only one column is laid out for both computers, centred at (640 - sw) / 2. The second
        // player's slots stay zero.
        expect_rect(s, (640 - sw) / 2, 80 + layout.clock.h + k * sh, sw, sh, "shared slot");
        EXPECT_TRUE(slot_shows(s, adjust_symbol(k)));
        EXPECT_TRUE(is_zero(layout.adjust_slot[1][k]));
        // There is text from 40 to 10 px left of the slot and from 10 to 40 px right of it, with
        // nothing in the 9 px next to the slot's left side.
        EXPECT_TRUE(any_ink(widget_layer, s.x - 40, s.y, s.x - 10, s.y + sh, int_black));
        EXPECT_FALSE(any_ink(widget_layer, s.x - 9, s.y, s.x, s.y + sh, int_black));
        EXPECT_TRUE(any_ink(widget_layer, s.x + sw + 10, s.y, s.x + sw + 40, s.y + sh, int_black));
    }
}

TEST_F(GameScreen, MenuDemoDrawsOnlyBoardsCaptionsAndNames) {
    // Grey stands in for old content, so the test can tell which areas draw_background clears.
    SDL_FillRect(widget_layer, nullptr, int_grey);  // stale content in the name strip
    draw(GAME_DEMO);
    expect_rect(layout.board[0], 240, 80, 160, 320, "board");
    expect_rect(layout.score[0], 402, 78, 164, 78, "score anchor");
    for (const SDL_Rect* r : {&layout.clock, &layout.clock_border, &layout.adjust_slot[0][0],
                              &layout.next_box[0], &layout.next_border[0], &layout.pause_box})
        EXPECT_TRUE(is_zero(*r));
    // The name strip was cleared; only the "Demo (Ann)" text remains in it.
    EXPECT_EQ(pixel_at(widget_layer, 240, 470), int_black);
    EXPECT_TRUE(any_ink(widget_layer, 240, 402, 400, 440, int_black));

    // Neither the clock nor the next piece is drawn.
    SDL_FillRect(widget_layer, nullptr, int_grey);
    SDL_FillRect(screen, nullptr, int_grey);
    // After a demo layout, the clock and next-piece calls draw nothing, even with null arguments,
    // and leave every grey pixel on both layers as it was.
    draw_clock(4321);
    draw_next_piece(screen, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(is_zero(layout.clock));
    EXPECT_FALSE(any_ink(widget_layer, 0, 0, SCREEN_W, SCREEN_H, int_grey));
    EXPECT_FALSE(any_ink(screen, 0, 0, SCREEN_W, SCREEN_H, int_grey));
}

// Demonstration names can be wider than the board: the next, shorter one must not leave
// the ends of the previous one standing beside the board.
TEST_F(GameScreen, ShorterDemoNameErasesAWiderOne) {
    names[0] = "A Very Long Computer Player Name";
    draw(GAME_DEMO);
    // The long name must first reach left of the board at x = 240, or the check after the shorter
    // name would prove nothing.
    ASSERT_TRUE(any_ink(screen, 0, 402, 240, 480, int_black)) << "the long name overhangs";
    names[0] = "Al";
    draw(GAME_DEMO);
    // Both layers are checked on each side of the 160 px name strip.
    for (SDL_Surface* s : {screen, widget_layer}) {
        EXPECT_FALSE(any_ink(s, 0, 402, 240, 480, int_black));
        EXPECT_FALSE(any_ink(s, 400, 402, SCREEN_W, 480, int_black));
    }
}

TEST_F(GameScreen, EmptyNameIsSkippedRatherThanFatal) {
    names[0] = "";
    draw(GAME_SINGLE);
    // Nothing may be drawn in the name strip, and the process has to keep running.
    EXPECT_FALSE(any_ink(widget_layer, 240, 402, 400, 480, int_black));
}

// The screen is drawn again after every board; blended text drawn over itself would
// grow bolder each time.
TEST_F(GameScreen, TenthDrawingLooksLikeTheFirst) {
    for (int type : {GAME_SINGLE, GAME_TWO_PLAYERS, GAME_AI_VS_AI, GAME_DEMO}) {
        // Both layers are cleared again for each game type, so the first picture does not depend
        // on the previous type.
        SetUp();
        draw(type);
        // A non-zero score is drawn too, so repeated score text is compared as well. Score is
        // global and is set back to 0 at the end of the loop.
        Score[0] = Score[1] = 987;
        draw_score(screen, 0);
        std::vector<Uint32> first;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) first.push_back(pixel_at(screen, x, y));
        // Nine more redraws (n = 2 through 10) on top of the first.
        for (int n = 2; n <= 10; ++n) {
            draw(type);
            draw_score(screen, 0);
        }
        int differing = 0;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                differing += pixel_at(screen, x, y) != first[y * SCREEN_W + x];
        EXPECT_EQ(differing, 0) << "game type " << type;
        Score[0] = Score[1] = 0;
    }
}

TEST_F(GameScreen, ScoreStandsOnTheFramesTopRightCorner) {
    draw(GAME_TWO_PLAYERS);
    // Grey is filled in after the layout, so the score's erase-and-draw area is the only part that
    // stops being grey.
    SDL_FillRect(widget_layer, nullptr, int_grey);
    Score[1] = 12345;
    // The returned height must equal the rendered text's height.
    const int h = draw_score(screen, 1);
    EXPECT_EQ(h, text_height("12345"));
    // Erased first, so every pixel of its rectangle changed: bottom-right at the anchor.
    EXPECT_NE(pixel_at(widget_layer, 563, 77), int_grey);
    EXPECT_EQ(pixel_at(widget_layer, 564, 77), int_grey);
    EXPECT_EQ(pixel_at(widget_layer, 563, 78), int_grey);
    // Rows 78 - h through 77 are covered, so the area's height is exactly h.
    EXPECT_NE(pixel_at(widget_layer, 563, 78 - h), int_grey);
    EXPECT_EQ(pixel_at(widget_layer, 563, 77 - h), int_grey);
    // Rendering in red here serves only to learn the width. The left edge is at 564 - w, and
    // column 563 - w stays grey.
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "12345", color_red);
    EXPECT_NE(pixel_at(widget_layer, 564 - text->w, 77), int_grey);
    EXPECT_EQ(pixel_at(widget_layer, 563 - text->w, 77), int_grey);
    SDL_FreeSurface(text);
    Score[1] = 0;
}

// The flame in one colour, whatever the layer holds, until the object goes.
class GreenFlame {
public:
    GreenFlame() { set({10, 200, 30, 0}); }
    ~GreenFlame() { set({0, 0, 0, 0}); }
    static bool shows_at(int x, int y) {
        Uint8 r, g, b;
        rgb_at(screen, x, y, &r, &g, &b);
        return r == 10 && g == 200 && b == 30;
    }

private:
    static void set(SDL_Color c) { SDL_SetColors(flame_layer, &c, int_solid_black & 0xff, 1); }
};

// Where the widget layer lets the flame through, the screen shows it: the strip above a
// demonstration board is no black band with its texts on rectangles of flame.
TEST_F(GameScreen, TheStripAboveADemonstrationBoardShowsTheFlameAroundItsTexts) {
    // Without this platform flag, the strip above the demo board is drawn differently and there is
    // nothing to check.
    if (!Platform.flame_around_demo_score)
        GTEST_SKIP() << "the handheld keeps the original screens";
    const GreenFlame flame;
    SDL_FillRect(screen, nullptr, int_black);
    draw(GAME_DEMO);
    Score[0] = 168;
    draw_score(screen, 0);
    Score[0] = 0;
    const SDL_Rect border = layout.board_border[0];
    int hidden = 0, inked = 0;
    // This covers every row above the border across the border's width. A pixel with ink in the
    // widget layer counts as text; a black one must let the green flame through to the screen.
    for (int y = 0; y < border.y; ++y)
        for (int x = border.x; x < border.x + border.w; ++x) {
            if (pixel_at(widget_layer, x, y) != int_black)
                ++inked;
            else if (!GreenFlame::shows_at(x, y))
                ++hidden;
        }
    EXPECT_GT(inked, 0) << "the caption and the score are drawn";
    EXPECT_EQ(hidden, 0) << "pixels of the strip that hide the flame";
}

// A caption over the flame stands on a plate of the texts' dark backing: no flame shows
// between its letters, while the rest of the row keeps the flame.
TEST_F(GameScreen, ACaptionStandsOnAPlateOverTheFlame) {
    if (!Platform.captions_on_plate) GTEST_SKIP() << "the handheld keeps the original screens";
    const GreenFlame flame;
    draw(GAME_TWO_PLAYERS);
    for (int i = 0; i < 2; ++i) {
        // Two captions of different widths, one under each board.
        const char* text = i == 0 ? "Attack!" : "Blanked!";
        draw_board_caption(i, text, color_red);
        const SDL_Rect border = layout.board_border[i];
        const int w = text_width(text), h = text_height(text);
        // The caption is centred under the frame and starts at its bottom edge. For board 0 the
        // centre is 76 + 164 / 2 = 158.
        const int x0 = border.x + border.w / 2 - w / 2, y0 = border.y + border.h;
        int flame_shown = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) flame_shown += GreenFlame::shows_at(x, y);
        EXPECT_EQ(flame_shown, 0) << text;
        // Two pixels in from the frame's left edge, on the same row but beside the plate, the
        // flame must still show.
        EXPECT_TRUE(GreenFlame::shows_at(border.x + 2, y0 + h / 2)) << text;
        // The name comes back without the plate.
        draw_board_name(i);
        // Once the name replaces the caption, the flame shows again at the caption's old left
        // edge.
        EXPECT_TRUE(GreenFlame::shows_at(x0, y0 + h / 2)) << names[i];
    }
}

TEST_F(GameScreen, PauseKeepsTheBoardsInTheWidgetLayerAndGivesThemBack) {
    // This type lays out two boards and next_box[0], which are the areas the pause copies.
    draw(GAME_SINGLE_VS_AI);
    SDL_Color green = {10, 200, 30, 0};
    SDL_SetColors(flame_layer, &green, int_solid_black & 0xff, 1);
    const SDL_Rect b0 = layout.board[0], b1 = layout.board[1], n0 = layout.next_box[0];
    const SDL_Rect box = layout.pause_box;
    // Each area gets its own colour, so the test can tell afterwards which area was copied where.
    SDL_Rect r = b0;
    SDL_FillRect(screen, &r, int_blue);
    r = b1;
    SDL_FillRect(screen, &r, int_white);
    r = n0;
    SDL_FillRect(screen, &r, int_purple);

    // Pausing copies the screen's boards and next box into the widget layer, and puts a
    // grey-framed box with text at pause_box.
    draw_pause(1);
    EXPECT_EQ(pixel_at(widget_layer, b0.x + 5, b0.y + 5), int_blue);
    EXPECT_EQ(pixel_at(widget_layer, b1.x + b1.w - 1, b1.y + b1.h - 1), int_white);
    EXPECT_EQ(pixel_at(widget_layer, n0.x, n0.y), int_purple);
    EXPECT_EQ(pixel_at(widget_layer, box.x, box.y), int_grey);
    EXPECT_TRUE(any_ink(widget_layer, box.x + 2, box.y + 2, box.x + box.w - 2, box.y + box.h - 2,
                        int_solid_black));  // "* Paused *"

    // The flame recomposes over everything meanwhile.
    SDL_FillRect(screen, nullptr, int_black);
    draw_pause(0);
    EXPECT_EQ(pixel_at(screen, b0.x + 5, b0.y + 5), int_blue);
    EXPECT_EQ(pixel_at(screen, b1.x + 5, b1.y + 5), int_white);
    EXPECT_EQ(pixel_at(screen, n0.x + 5, n0.y + 5), int_purple);
    EXPECT_EQ(pixel_at(widget_layer, b0.x + 5, b0.y + 5), int_solid_black);
    EXPECT_EQ(pixel_at(widget_layer, n0.x + 5, n0.y + 5), int_solid_black);
    EXPECT_EQ(pixel_at(widget_layer, box.x, box.y), int_black);
    Uint8 red, grn, blu;
    rgb_at(screen, box.x + 3, box.y + 3, &red, &grn, &blu);
    EXPECT_EQ(grn, 200);
    // The palette entry is set back by hand, because this test uses no GreenFlame object.
    SDL_Color black = {0, 0, 0, 0};
    SDL_SetColors(flame_layer, &black, int_solid_black & 0xff, 1);
}

TEST_F(GameScreen, AFinishedBoardSaysHowItWentInWords) {
    draw(GAME_TWO_PLAYERS);
    // Looks for ink anywhere in the bottom half of board i.
    auto lower_board_ink = [](int i) {
        const SDL_Rect b = layout.board[i];
        return any_ink(widget_layer, b.x, b.y + b.h / 2, b.x + b.w, b.y + b.h, int_solid_black);
    };
    // A result of -1 writes nothing.
    draw_outcome(0, -1);  // an abandoned game says nothing
    EXPECT_FALSE(lower_board_ink(0));
    struct Case {
        int result;
        const char* word;
        SDL_Color colour;
    } cases[] = {{0, "Won", color_white}, {1, "Neutral", color_blue}, {2, "Lost", color_red}};
    for (const Case& c : cases) {
        // The background is redrawn for each case, so earlier words are cleared.
        draw(GAME_TWO_PLAYERS);
        draw_outcome(1, c.result);
        EXPECT_FALSE(lower_board_ink(0));
        EXPECT_TRUE(lower_board_ink(1)) << c.word;
        // The word in large letters, centred on the board.
        int w = 0;
        TTF_SizeUTF8(lfont, c.word, &w, nullptr);
        const SDL_Rect b = layout.board[1];
        // With b.y = 80 and b.h = 320 this is 80 + 240 + 10 = 330. The word's left edge is centred
        // using the width of lfont.
        const int y = b.y + 3 * b.h / 4 + 10;
        // There is ink within 8 px of where the centred word starts, and none from the board's
        // left edge up to 3 px before it.
        EXPECT_TRUE(any_ink(widget_layer, b.x + b.w / 2 - w / 2, y, b.x + b.w / 2 - w / 2 + 8,
                            y + 20, int_solid_black))
            << c.word;
        EXPECT_FALSE(
            any_ink(widget_layer, b.x, y, b.x + b.w / 2 - w / 2 - 3, y + 20, int_solid_black))
            << c.word;
    }
}

// ---- clock -------------------------------------------------------------------------

class Clock : public GameScreen {
protected:
    void SetUp() override {
        GameScreen::SetUp();
        // A single-board layout gives the clock box that every Clock test reads.
        draw(GAME_SINGLE);
    }
    // The columns and rows of the clock box that hold any glyph pixel, and whether the
    // glyphs are blue (digits) and red (':' and '-').
    struct Ink {
        // The sentinels let min and max work on the first glyph pixel. A right of -1 after the
        // scan means nothing was found.
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        bool blue = false, red = false;
    };
    Ink ink() {
        Ink k;
        const SDL_Rect c = layout.clock;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                // Solid black is the empty clock face. Every other pixel counts as ink.
                if (pixel_at(widget_layer, x, y) == int_solid_black) continue;
                Uint8 r, g, b;
                rgb_at(widget_layer, x, y, &r, &g, &b);
                // These rough colour tests tell blue digits from red separators.
                if (b > 200 && r < b) k.blue = true;
                if (r > 200 && b < 100) k.red = true;
                k.left = std::min(k.left, x - c.x);
                k.right = std::max(k.right, x - c.x);
                k.top = std::min(k.top, y - c.y);
                k.bottom = std::max(k.bottom, y - c.y);
            }
        return k;
    }
    // The clock fills its frame's inside, and its text sits centred within it.
    void expect_centred_in_box(const char* text) {
        SCOPED_TRACE(text);
        const SDL_Rect b = layout.clock_border;
        expect_rect(layout.clock, b.x + 2, b.y + 2, b.w - 4, b.h - 4, "clock inside its frame");
        const Ink k = ink();
        ASSERT_GE(k.right, 0) << "something is shown";
        // The empty columns to the right of the rightmost ink, matched against k.left within 4 px.
        const int right_gap = layout.clock.w - 1 - k.right;
        EXPECT_LE(std::abs(k.left - right_gap), 4) << k.left << " left, " << right_gap << " right";
        EXPECT_GE(k.left, 1);
        EXPECT_GE(right_gap, 1);
        // Four rows into the first glyph column, the screen shows the same pixel as the widget
        // layer, so the clock reached the screen too.
        EXPECT_EQ(pixel_at(screen, layout.clock.x + k.left, layout.clock.y + k.top + 4),
                  pixel_at(widget_layer, layout.clock.x + k.left, layout.clock.y + k.top + 4));
    }
};

TEST_F(Clock, DigitsSitCentredInsideTheBoxAndOverlongTimesShowDashes) {
    if (!Platform.clock_in_its_box)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    const int box_w = layout.clock.w, box_h = layout.clock.h;
    EXPECT_GE(box_w, 80);
    EXPECT_GE(box_h, 28);
    // These values render as 59:59, 0:00, 99:59, 1:01 and 5:00. The formatted text serves only as
    // the trace label.
    for (int seconds : {59 * 60 + 59, 0, 5999, 61, 300}) {
        draw_clock(seconds);
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
        expect_centred_in_box(text);
        EXPECT_TRUE(ink().blue);
        EXPECT_TRUE(ink().red) << "the colon";
    }
    // 6000 seconds is 100 minutes, too long for the box, and it shows as "----" in red with no
    // blue digits.
    draw_clock(6000);
    expect_centred_in_box("----");
    EXPECT_FALSE(ink().blue);
    EXPECT_TRUE(ink().red);
}

// A game without a time limit runs past zero: the desktop's clock stays at 0:00.
TEST_F(Clock, NeverShowsANegativeTime) {
    if (!Platform.clock_stops_at_zero)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    // Captures only the pixels of the clock box, row by row.
    const auto picture = [this]() {
        std::vector<Uint32> pixels;
        for (int y = 0; y < layout.clock.h; ++y)
            for (int x = 0; x < layout.clock.w; ++x)
                pixels.push_back(pixel_at(widget_layer, layout.clock.x + x, layout.clock.y + y));
        return pixels;
    };
    draw_clock(0);
    const std::vector<Uint32> zero = picture();
    for (int seconds : {-4, -1, -75}) {
        draw_clock(seconds);
        EXPECT_TRUE(picture() == zero) << seconds;
        // A repeated value draws nothing, so 7 goes in between to make each negative value a real
        // change.
        draw_clock(7);
    }
}

TEST_F(Clock, RepeatedValueDrawsNothingEvenInANewGame) {
    if (!Platform.clock_in_its_box)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    draw_clock(125);
    SDL_Rect r = layout.clock;
    // Grey over the box shows whether the second call with the same value draws anything at all.
    SDL_FillRect(widget_layer, &r, int_grey);
    draw_clock(125);
    EXPECT_EQ(pixel_at(widget_layer, layout.clock.x, layout.clock.y), int_grey);

    // Laying out a new game must keep the clock box the same size. After that, a changed value
    // (124, shown as 2:04) is drawn centred again.
    draw(GAME_SINGLE);  // a new game: the box keeps its size
    const SDL_Rect box = layout.clock;
    draw_clock(125);
    expect_rect(layout.clock, box.x, box.y, box.w, box.h, "unchanged");
    draw_clock(124);
    expect_centred_in_box("2:04");
}

// ---- next piece ----------------------------------------------------------------------

TEST_F(GameScreen, NextPieceIsCentredInItsBoxAndReplacesTheOldOne) {
    draw(GAME_TWO_PLAYERS);
    // Edges are loaded only if they have not been loaded yet.
    if (!edge[0]) load_edges();
    color_style cs;
    cs.num_color = 2;
    cs.tile_w = cs.tile_h = B;
    SDL_Surface* tile = SDL_CreateRGBSurface(SDL_SWSURFACE, B, B, 32, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(tile, nullptr, int_purple);
    // All three surfaces are the same purple tile, so every drawn block looks the same.
    cs.color = {tile, tile, tile};

    // One block in the top-left cell; offsets (5 - dim) * 16 / 2.
    auto one_block = [](int dim) {
        piece_shape s;
        s.dim = dim;
        s.num_blocks = 1;
        // All rotations start empty, and then a single cell, index 0 of the first rotation, is
        // set.
        for (auto& rot : s.bitmap) rot.assign(dim * dim, 0);
        s.bitmap[0][0] = 1;
        return s;
    };
    // The 80 px box is 5 tiles wide. Dim 4 gives (5 - 4) * 16 / 2 = 8, and dim 3 gives 16.
    piece_shape big = one_block(4), small = one_block(3);  // offsets 8 and 16
    play_piece old_piece, new_piece;
    old_piece.base = &big;
    old_piece.colormap[1] = 2;
    new_piece.base = &small;
    new_piece.colormap[1] = 2;

    const SDL_Rect box = layout.next_box[1];
    auto at = [&](int x, int y) { return pixel_at(screen, box.x + x, box.y + y); };
    // No previous piece is passed here. In the next call the old piece is passed before the new
    // one, so its tile is erased.
    draw_next_piece(screen, nullptr, &cs, nullptr, &old_piece, 1);
    EXPECT_EQ(at(16, 16), int_purple);  // centre of the tile at 8..23
    EXPECT_EQ(at(7, 16), int_solid_black);
    EXPECT_EQ(at(24, 16), int_solid_black);

    draw_next_piece(screen, nullptr, &cs, &old_piece, &new_piece, 1);
    EXPECT_EQ(at(24, 24), int_purple);       // centre of the tile at 16..31
    // (10, 10) lay inside the old tile at 8..23, and the four pixels just outside the new tile at
    // 16..31 are black too.
    EXPECT_EQ(at(10, 10), int_solid_black);  // the old tile is gone
    EXPECT_EQ(at(15, 24), int_solid_black);
    EXPECT_EQ(at(32, 24), int_solid_black);
    EXPECT_EQ(at(24, 32), int_solid_black);
    SDL_FreeSurface(tile);
}

// ---- failures ------------------------------------------------------------------------

TEST_F(GameScreen, UnequalBoardsInATwoBoardGameAreFatal) {
    g[1].w = 12;
    // stdout_to_stderr runs first, through the comma operator, inside the death test's process.
    // The assertion message can then be matched on stderr, which is what EXPECT_EXIT checks.
    EXPECT_EXIT((stdout_to_stderr(), draw(GAME_NETWORK)), testing::ExitedWithCode(1),
                "Failed assertion \"g\\[0\\].w == g\\[1\\].w\"");
    // The width is put back so that only the height differs in the second case.
    g[1].w = 10;
    g[1].h = 22;
    EXPECT_EXIT((stdout_to_stderr(), draw(GAME_SINGLE_VS_AI)), testing::ExitedWithCode(1),
                "Failed assertion \"g\\[0\\].h == g\\[1\\].h\"");
}

void save_symbol(const std::string& dir, const char* name, int h) {
    // An 8 px wide, 24-bit, all-green bitmap of height h, saved under dir/graphics.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, h, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(s, nullptr, 0x00ff00);
    SDL_SaveBMP(s, (dir + "/graphics/" + name).c_str());
    SDL_FreeSurface(s);
}

// Under the pause box, beside a single board or between two, never over a frame: a
// second line for "Paused", a long line shortened to the column.
TEST_F(GameScreen, AViewersNoteStandsInTheFreeColumnUnderThePauseBox) {
    // Between types, the note is cleared before SetUp so every run starts from a bare screen.
    for (int type : {GAME_SINGLE, GAME_TWO_PLAYERS, GAME_AI_VS_AI}) {
        set_viewer_note({});
        SetUp();
        draw(type);
        const SDL_Rect c = viewer_note_column();
        const SDL_Rect p = layout.pause_box, b0 = layout.board_border[0];
        ASSERT_GT(c.w, 0) << type;
        // The column lies wholly below the pause box and reaches the bottom of the screen. Its
        // sides touch the frames, and for one board it starts at the left edge of the screen.
        EXPECT_GT(c.y, p.y + p.h) << type;
        EXPECT_EQ(c.y + c.h, SCREEN_H) << type;
        if (type == GAME_SINGLE) {
            EXPECT_EQ(c.x, 0);
            EXPECT_EQ(c.x + c.w, b0.x);
        } else {
            EXPECT_EQ(c.x, b0.x + b0.w) << type;
            EXPECT_EQ(c.x + c.w, layout.board_border[1].x) << type;
        }
        const std::vector<Uint32> before = widgets();
        int one_line = 0, two_lines = 0, long_line = 0, outside = 0;
        // Each set_viewer_note call redraws the note at once, and every change is measured against
        // the same bare picture.
        set_viewer_note({"Replay x8"});
        note_change(before, &one_line, &outside);
        EXPECT_EQ(outside, 0) << type;
        set_viewer_note({"Replay x8", "Paused"});
        note_change(before, &two_lines, &outside);
        EXPECT_EQ(outside, 0) << type;
        // A second line must add more than half as many inked rows again as the first line.
        EXPECT_GT(two_lines, one_line + one_line / 2) << type;
        // A line wider than the column must still show and stay inside the column.
        set_viewer_note({"Replay x8 of a game with a title far too long for the column"});
        note_change(before, &long_line, &outside);
        EXPECT_EQ(outside, 0) << type;
        EXPECT_GT(long_line, 0) << type;
    }
}

// The screen drawn anew for the next game keeps the note; taken away, it leaves the
// column as it was.
TEST_F(GameScreen, AViewersNoteComesBackWithTheScreenAndGoesWhenTakenAway) {
    draw(GAME_TWO_PLAYERS);
    const std::vector<Uint32> bare = widgets();
    set_viewer_note({"Replay x2", "Paused"});
    const std::vector<Uint32> noted = widgets();
    ASSERT_NE(noted, bare);
    // The note is redrawn along with the background.
    draw(GAME_TWO_PLAYERS);
    EXPECT_EQ(widgets(), noted);
    // Taking the note away restores the widget layer exactly, pixel for pixel.
    set_viewer_note({});
    EXPECT_EQ(widgets(), bare);
}

// The menu's demonstration lays out no pause box: no note there.
TEST_F(GameScreen, TheMenusDemonstrationHasNoPlaceForAViewersNote) {
    draw(GAME_DEMO);
    const std::vector<Uint32> before = widgets();
    set_viewer_note({"Replay x1"});
    // With no pause box, the column has zero width and the note leaves every pixel unchanged.
    EXPECT_EQ(viewer_note_column().w, 0);
    EXPECT_EQ(widgets(), before);
}

TEST(AdjustSymbols, LoadedWithABlackColourKey) {
    init_test_display(32);
    for (int k = 0; k < 3; k++) {
        SDL_Surface* s = adjust_symbol(k);
        // The black colour key and the screen's depth let slot_shows compare the symbols directly
        // against the widget layer.
        EXPECT_TRUE(s->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(s->format->colorkey, SDL_MapRGB(screen->format, 0, 0, 0));
        EXPECT_EQ(s->format->BitsPerPixel, screen->format->BitsPerPixel);
    }
}

TEST(AdjustSymbolsDeathTest, MissingFileOrUnequalHeightsAreFatal) {
    init_test_display(32);
    TempDir empty_dir, uneven_dir;
    const std::string& empty = empty_dir.path();
    // chdir runs inside the death test's process, so the test's own working directory stays the
    // same. In the empty directory the first file, Level-Up.bmp, is the one reported missing.
    EXPECT_EXIT((stdout_to_stderr(), (void)chdir(empty.c_str()), load_adjust_symbols()),
                testing::ExitedWithCode(1), "Could not load \\[graphics/Level-Up.bmp\\]");

    const std::string& uneven = uneven_dir.path();
    mkdir((uneven + "/graphics").c_str(), 0700);
    // The first two are 10 px high and the last is 12, so the check between entries 1 and 2 is the
    // one that fails.
    save_symbol(uneven, "Level-Up.bmp", 10);
    save_symbol(uneven, "Level-Medium.bmp", 10);
    save_symbol(uneven, "Level-Down.bmp", 12);
    EXPECT_EXIT((stdout_to_stderr(), (void)chdir(uneven.c_str()), load_adjust_symbols()),
                testing::ExitedWithCode(1),
                "Failed assertion \"adjust_symbols\\[1\\]->h == adjust_symbols\\[2\\]->h\"");
}

}  // namespace
