// The flame: palette and colour table, base flicker, heat rising in place, 2x2 drawing,
// the recomposition of what changed, and the flame switched off or unavailable.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "display/display.h"
#include "core/fastrand.h"
#include "core/options.h"
#include "support.h"
#include "flame/frame_pacer.h"
#include "flame/xflame.h"

namespace {

TEST(Powerof, SmallestPowerOfTwoNotBelow) {
    const struct {
        unsigned n;
        int p;
    } cases[] = {{0, 0},   {1, 0},   {2, 1},    {3, 2},           {4, 2},
                 {320, 9}, {512, 9}, {513, 10}, {0x80000001u, 32}};
    for (const auto& c : cases) EXPECT_EQ(powerof(c.n), c.p) << c.n;
}

TEST(FlamePalette, BlackThroughRedAndYellowToWhite) {
    SDL_Surface* layer = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    ASSERT_TRUE(layer);
    FlameDrawing g;
    g.layer = layer;
    Uint8 table[FLAME_MAX_HEAT];
    SetFlamePalette(&g, table);

    const SDL_Color* pal = layer->format->palette->colors;
    const struct {
        int i, r, g, b;
    } entries[] = {{0, 0, 0, 0},
                   {1, 3, 0, 0},
                   {85, 255, 15, 0},
                   {100, 255, 60, 0},
                   {200, 255, 255, 120},
                   {245, 255, 255, 255},
                   // entries past the flame's range are left as the layer had them
                   {246, 0, 0, 0},
                   {255, 0, 0, 0}};
    for (const auto& e : entries) {
        EXPECT_EQ(pal[e.i].r, e.r) << e.i;
        EXPECT_EQ(pal[e.i].g, e.g) << e.i;
        EXPECT_EQ(pal[e.i].b, e.b) << e.i;
    }
    for (int v = 0; v < FLAME_MAX_HEAT; ++v) EXPECT_EQ(table[v], v <= 245 ? v : 245) << v;
    SDL_FreeSurface(layer);
}

// Seeds the generator so that the next FastRandom(5) gives `draw`.
void seed_for_draw(int draw) {
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if (FastRandom(5) == draw) {
            SeedRandom(seed);
            return;
        }
    }
}

TEST(FlameBase, FlickersByTwoAtMostAndGoesDarkOutOfRange) {
    const struct {
        int before, draw, after;
    } cases[] = {{299, 4, 0},   {298, 4, 300}, {1, 0, 0},   {2, 0, 0},
                 {150, 2, 150}, {0, 1, 0},     {300, 3, 0}, {10, 3, 11}};
    for (const auto& c : cases) {
        int heat[2 * 2] = {0, 0, c.before, 0};  // width 1, stride 2, two rows
        seed_for_draw(c.draw);
        XFModifyFlameBase(heat, 1, 1, 2);
        EXPECT_EQ(heat[2], c.after) << c.before << " with draw " << c.draw;
        EXPECT_EQ(heat[0], 0);
    }
}

TEST(FlameBase, SeedingFillsOnlyTheBaseRowBelowTheCap) {
    std::vector<int> heat(4 << 3, 0);  // 5 wide, stride 8, four rows
    SeedRandom(11);
    XFSetRandomFlameBase(heat.data(), 5, 3, 4);
    int nonzero = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            int v = heat[x + (y << 3)];
            if (y < 3 || x >= 5) {
                EXPECT_EQ(v, 0) << x << "," << y;
            }
            EXPECT_LT(v, FLAME_MAX_HEAT);
            nonzero += v != 0;
        }
    EXPECT_GT(nonzero, 0);
}

// A small heat grid: 7 cells wide (stride 8) and 6 rows, base row 5.
struct SmallGrid {
    static constexpr int width = 7, ws = 3, height = 6;
    std::vector<int> heat = std::vector<int>(height << ws, 0);
    std::vector<int> shown = std::vector<int>(height << ws, 0);
    int& at(int x, int y) { return heat[x + (y << ws)]; }
    int& shown_at(int x, int y) { return shown[x + (y << ws)]; }
    void process() { XFProcessFlame(heat.data(), width, ws, height, shown.data()); }
};

TEST(FlameRising, ACellHandsHeatUpAndSidewaysThenCools) {
    SmallGrid f;
    f.at(3, 2) = 100;  // v = 30, d = 10
    f.process();
    EXPECT_EQ(f.shown_at(3, 2), 100);
    EXPECT_EQ(f.at(3, 2), (68 * 100) >> 8);  // 26
    EXPECT_EQ(f.at(3, 0), 15);               // two rows up: v / 2
    EXPECT_EQ(f.at(3, 1), 30);               // one row up: v
    EXPECT_EQ(f.at(2, 1), 10);               // diagonally up: d
    // The cell to the right, processed later in the same pass, got d / 2 = 5 and spread
    // it again at once (v = 1 upward); the cell to the left keeps its 5 for next frame.
    EXPECT_EQ(f.shown_at(4, 2), 5);
    EXPECT_EQ(f.at(4, 2), (68 * 5) >> 8);
    EXPECT_EQ(f.at(4, 1), 10 + 1);
    EXPECT_EQ(f.at(2, 2), 5);
    EXPECT_EQ(f.shown_at(2, 2), 0);
    // Rows 0 and 1 only receive: never shown.
    EXPECT_EQ(f.shown_at(3, 1), 0);
    EXPECT_EQ(f.shown_at(3, 0), 0);
}

TEST(FlameRising, BaseRowDoesNotCoolAndHotCellsAreCapped) {
    SmallGrid f;
    f.at(2, 5) = 450;
    f.at(5, 4) = 301;
    f.process();
    EXPECT_EQ(f.at(2, 5), 300);
    EXPECT_EQ(f.shown_at(2, 5), 300);
    EXPECT_EQ(f.shown_at(5, 4), 300);
    EXPECT_EQ(f.at(5, 4), (68 * 300) >> 8);
    // Edge columns receive but are never processed.
    EXPECT_EQ(f.shown_at(0, 4), 0);
    EXPECT_EQ(f.shown_at(6, 4), 0);
    EXPECT_GT(f.at(6, 4), 0);
}

TEST(FlameRising, AFadedCellKeepsShowingItsLastHeat) {
    SmallGrid f;
    f.at(3, 2) = 3;  // cools to (68 * 3) >> 8 = 0
    f.process();
    EXPECT_EQ(f.at(3, 2), 0);
    EXPECT_EQ(f.shown_at(3, 2), 3);
    f.process();
    EXPECT_EQ(f.shown_at(3, 2), 3);
}

TEST(FlameRising, CellsThatOnlyReceiveStayInRangeOverALongRun) {
    SmallGrid f;
    for (int x = 0; x < SmallGrid::width; ++x) f.at(x, SmallGrid::height - 1) = 300;
    f.at(0, 0) = INT_MAX - 1000;  // as a long uncapped run would leave it
    SeedRandom(3);
    int highest = 0;
    for (int frame = 0; frame < 500; ++frame) {
        XFModifyFlameBase(f.heat.data(), SmallGrid::width, SmallGrid::ws, SmallGrid::height);
        f.process();
        XFCapFlameEdges(f.heat.data(), SmallGrid::width, SmallGrid::ws, SmallGrid::height);
        // Rows 0 and 1 and the side columns above the base row never cool by themselves.
        for (int y = 0; y < SmallGrid::height - 1; ++y)
            for (int x = 0; x < SmallGrid::width; ++x)
                if (y < 2 || x == 0 || x == SmallGrid::width - 1)
                    highest = std::max(highest, f.at(x, y));
    }
    EXPECT_EQ(highest, FLAME_MAX_HEAT);
}

// The rule one cell at a time, bottom row first, each row from left to right in place.
void burn_cell_by_cell(int* heat, int width, int ws, int height, int* shown) {
    const int stride = 1 << ws;
    for (int y = height - 1; y >= 2; --y) {
        int* row = heat + (y << ws);
        int* up = row - stride;
        int* up2 = up - stride;
        for (int x = 1; x < width - 1; ++x) {
            int c = std::min(row[x], FLAME_MAX_HEAT);
            if (c <= 0) continue;
            const int v = (78 * c) >> 8, d = (26 * c) >> 8;
            up2[x] += v >> 1;
            up[x] += v;
            up[x - 1] += d;
            up[x + 1] += d;
            row[x - 1] += d >> 1;
            row[x + 1] += d >> 1;
            shown[x + (y << ws)] = c;
            row[x] = y == height - 1 ? c : (68 * c) >> 8;
        }
    }
}

// Rows burn two at a time for speed; the result must be the rule's to the last unit, for
// odd and even heights, narrow grids and a grid narrower than its row stride.
TEST(FlameRising, EveryCellEndsAsTheRuleCellByCellWouldLeaveIt) {
    const struct {
        int width, ws, height;
    } sizes[] = {{3, 2, 3}, {3, 2, 6}, {4, 2, 7}, {7, 3, 6}, {7, 3, 9}, {20, 5, 11}, {320, 9, 240}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const std::size_t cells = static_cast<std::size_t>(size.height) << size.ws;
        std::vector<int> heat(cells, 0), shown(cells, 0);
        SeedRandom(11);
        XFSetRandomFlameBase(heat.data(), size.width, size.ws, size.height);
        // Hot spots anywhere, some over the cap, and stale shown values.
        for (int i = 0; i < size.width * size.height / 4; ++i) {
            const int x = FastRandom(static_cast<uint16_t>(size.width));
            const int y = FastRandom(static_cast<uint16_t>(size.height));
            const std::size_t at = static_cast<std::size_t>(x + (y << size.ws));
            heat[at] = FastRandom(2 * FLAME_MAX_HEAT);
            shown[at] = FastRandom(FLAME_MAX_HEAT);
        }
        std::vector<int> expected_heat = heat, expected_shown = shown;
        for (int frame = 0; frame < 40; ++frame) {
            XFModifyFlameBase(heat.data(), size.width, size.ws, size.height);
            expected_heat = heat;
            burn_cell_by_cell(expected_heat.data(), size.width, size.ws, size.height,
                              expected_shown.data());
            XFProcessFlame(heat.data(), size.width, size.ws, size.height, shown.data());
            ASSERT_EQ(heat, expected_heat) << "frame " << frame;
            ASSERT_EQ(shown, expected_shown) << "frame " << frame;
            XFCapFlameEdges(heat.data(), size.width, size.ws, size.height);
        }
    }
}

// Draws a 3 x 3 grid of shown heat into an 8 x 8 layer through an identity-like table.
struct SmallDrawing : testing::Test {
    SDL_Surface* layer = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    Uint8 table[FLAME_MAX_HEAT];
    FlameDrawing g;
    void SetUp() override {
        ASSERT_TRUE(layer);
        SDL_FillRect(layer, nullptr, 7);
        for (int v = 0; v < FLAME_MAX_HEAT; ++v) table[v] = static_cast<Uint8>(v % 251);
        g.layer = layer;
    }
    void TearDown() override { SDL_FreeSurface(layer); }
    Uint8 px(int x, int y) const {
        return static_cast<Uint8*>(layer->pixels)[y * layer->pitch + x];
    }
};

TEST_F(SmallDrawing, EachCellIsATwoByTwoBlockBlendedWithItsNeighbours) {
    // stride 4: rows of (a, r, _), (d, rd, _), (_, _, _)
    int shown[3 << 2] = {100, 20, 0, 0, 40, 60, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(XFDrawFlame(&g, shown, 3, 2, 3, table));
    EXPECT_EQ(px(0, 0), 100);             // a
    EXPECT_EQ(px(1, 0), (100 + 20) / 2);  // a with right
    EXPECT_EQ(px(1, 1), (100 + 60) / 2);  // a with right-down
    EXPECT_EQ(px(0, 1), (100 + 40) / 2);  // a with down
    EXPECT_EQ(px(2, 0), 20);              // the next cell's own top-left
    EXPECT_EQ(px(2, 1), (20 + 60) / 2);   // ... and its blend with the cell below it
    EXPECT_EQ(px(0, 2), 40);
    EXPECT_EQ(px(2, 2), 60);
    // The last two pixel rows and columns of the grid's area keep the layer's fill.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(px(4, i), 7);
        EXPECT_EQ(px(5, i), 7);
        EXPECT_EQ(px(i, 4), 7);
        EXPECT_EQ(px(i, 5), 7);
    }
}

TEST_F(SmallDrawing, FullHeatWrapsToTheFirstTableEntry) {
    int shown[3 << 2] = {300, 300, 0, 0, 300, 300, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(XFDrawFlame(&g, shown, 3, 2, 3, table));
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(1, 1), 0);
    EXPECT_EQ(px(2, 0), 0);
    EXPECT_EQ(px(3, 0), 150);  // (300 + 0) / 2
}

TEST_F(SmallDrawing, AGridLargerThanTheLayerDrawsNothing) {
    std::vector<int> shown(5 << 3, 250);
    EXPECT_FALSE(XFDrawFlame(&g, shown.data(), 5, 3, 5, table));
    EXPECT_EQ(px(0, 0), 7);
}

// With the palette's own table the drawing computes its colours, several cells at once;
// every pixel must still be the table's entry for its two heats' mean, hot spots out of
// range (clamped to full heat) and full heat (which wraps to black) included.
TEST(FlameDrawingWithThePalette, EveryPixelIsTheTablesEntryForItsMean) {
    constexpr int width = 24, ws = 5, height = 7;  // 23 cells a row: eights and a rest
    SDL_Surface* layer = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * width, 2 * height, 8, 0, 0, 0, 0);
    ASSERT_TRUE(layer);
    FlameDrawing g;
    g.layer = layer;
    Uint8 table[FLAME_MAX_HEAT];
    SetFlamePalette(&g, table);
    std::vector<int> shown(static_cast<std::size_t>(height) << ws);
    SeedRandom(5);
    for (int& v : shown) v = FastRandom(2 * FLAME_MAX_HEAT);
    const int specials[] = {0, 1, 245, 246, 299, 300, 301, -1, INT_MIN, INT_MAX, 70000};
    for (std::size_t i = 0; i < std::size(specials); ++i)
        shown[(2 * i) % width + (((2 * i) / width * 2 + 1) << ws)] = specials[i];
    shown[(2 << ws) + 4] = shown[(2 << ws) + 5] = FLAME_MAX_HEAT;
    ASSERT_TRUE(XFDrawFlame(&g, shown.data(), width, ws, height, table));
    auto heat = [&](int x, int y) {
        return std::min(static_cast<unsigned>(shown[x + (y << ws)]), unsigned{FLAME_MAX_HEAT});
    };
    auto entry = [&](unsigned a, unsigned b) { return table[((a + b) / 2) % FLAME_MAX_HEAT]; };
    const auto* pixels = static_cast<const Uint8*>(layer->pixels);
    for (int y = 0; y < height - 1; ++y)
        for (int x = 0; x < width - 1; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
            const unsigned a = heat(x, y);
            const Uint8* top = pixels + 2 * y * layer->pitch + 2 * x;
            EXPECT_EQ(top[0], entry(a, a));
            EXPECT_EQ(top[1], entry(a, heat(x + 1, y)));
            EXPECT_EQ(top[layer->pitch], entry(a, heat(x, y + 1)));
            EXPECT_EQ(top[layer->pitch + 1], entry(a, heat(x + 1, y + 1)));
        }
    SDL_FreeSurface(layer);
}

// The running flame on the headless 640 x 480 screen.
struct RunningFlame : testing::Test {
    void SetUp() override {
        init_test_display(32);
        set_default_options();
        SDL_FillRect(flame_layer, nullptr, int_solid_black);
        SDL_FillRect(widget_layer, nullptr, int_black);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 200, 0));
        obrix_xflame_setup(flame_layer, widget_layer, screen);
    }
    void TearDown() override { set_default_options(); }
    static Uint32 green() { return SDL_MapRGB(screen->format, 0, 200, 0); }
};

TEST_F(RunningFlame, AWholeRecompositionCoversEveryRowButTheLast) {
    // A widget covers the middle; elsewhere the flame shows.
    SDL_Rect box = make_rect(300, 200, 40, 40);
    SDL_FillRect(widget_layer, &box, int_purple);
    SDL_FillRect(flame_layer, nullptr, 245);  // white
    FlameDrawing g;
    g.layer = flame_layer;
    g.widgets = widget_layer;
    g.screen = screen;
    SDL_Rect rects[240];
    g.rects = rects;
    g.max_rects = 240;
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);

    XFUpdate(&g, 320, 240, true);
    ASSERT_EQ(g.num_rects, 1);
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_EQ(rects[0].h, 479);
    EXPECT_EQ(rects[0].w, 640);
    for (int y : {0, 1, 477, 478}) EXPECT_EQ(pixel_at(screen, 639, y), white) << y;
    EXPECT_EQ(pixel_at(screen, 310, 211), int_purple);
    EXPECT_EQ(pixel_at(screen, 10, 479), green());
}

// Between whole recompositions only what the drawing changed is recomposed and sent on,
// in bands that join changed rows lying close together.
TEST_F(RunningFlame, AFrameRecomposesWhatTheDrawingChanged) {
    SDL_Rect box = make_rect(0, 10, 640, 4);  // a widget over two of the changed rows
    SDL_FillRect(widget_layer, &box, int_purple);
    FlameDrawing g;
    g.layer = flame_layer;
    g.widgets = widget_layer;
    g.screen = screen;
    SDL_Rect rects[240], changed[480];
    g.rects = rects;
    g.max_rects = 240;
    g.changed = changed;
    g.max_changed = 480;
    Uint8 table[FLAME_MAX_HEAT];
    SetFlamePalette(&g, table);
    // A cold grid first, then heat in two cells of grid row 5 and one of row 100.
    std::vector<int> shown(240 << 9, 0);
    ASSERT_TRUE(XFDrawFlame(&g, shown.data(), 320, 9, 240, table));
    shown[(5 << 9) + 10] = 200;
    shown[(5 << 9) + 60] = 200;
    shown[(100 << 9) + 30] = 200;
    ASSERT_TRUE(XFDrawFlame(&g, shown.data(), 320, 9, 240, table));

    // Cell (10, 5) changes pixels 19 to 21 of rows 10 and 11, and through the blend of
    // the cell above, of row 9; changes are kept to pieces of 16 pixels. Cell (60, 5) does
    // the same at 119 to 121, cell (30, 100) at 59 to 61 of rows 199 to 201.
    ASSERT_EQ(g.num_changed, 9);
    const SDL_Rect first[] = {{16, 9, 16, 1}, {112, 9, 16, 1}, {16, 10, 16, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(changed[i].x, first[i].x) << i;
        EXPECT_EQ(changed[i].y, first[i].y) << i;
        EXPECT_EQ(changed[i].w, first[i].w) << i;
    }
    EXPECT_EQ(changed[8].x, 48);
    EXPECT_EQ(changed[8].y, 201);

    // One band of rows 9 to 11 as wide as their changes together, one of rows 199 to 201.
    XFUpdate(&g, 320, 240, false);
    ASSERT_EQ(g.num_rects, 2);
    EXPECT_EQ(rects[0].y, 9);
    EXPECT_EQ(rects[0].h, 3);
    EXPECT_EQ(rects[0].x, 16);
    EXPECT_EQ(rects[0].x + rects[0].w, 128);
    EXPECT_EQ(rects[1].y, 199);
    EXPECT_EQ(rects[1].h, 3);
    const Uint32 hot = SDL_MapRGB(screen->format, 255, 255, 120);  // heat 200
    EXPECT_EQ(pixel_at(screen, 60, 200), hot);
    EXPECT_EQ(pixel_at(screen, 20, 10), int_purple);  // the widget stays in front
    EXPECT_EQ(pixel_at(screen, 60, 10), green());     // no change there: not recomposed
    EXPECT_EQ(pixel_at(screen, 300, 300), green());

    // The same heat again changes nothing and sends nothing.
    ASSERT_TRUE(XFDrawFlame(&g, shown.data(), 320, 9, 240, table));
    XFUpdate(&g, 320, 240, false);
    EXPECT_EQ(g.num_rects, 0);

    // More changes than the account has room for: everything is recomposed.
    g.max_changed = 4;
    std::fill(shown.begin(), shown.end(), 0);
    ASSERT_TRUE(XFDrawFlame(&g, shown.data(), 320, 9, 240, table));
    EXPECT_TRUE(g.changes_overflow);
    XFUpdate(&g, 320, 240, false);
    ASSERT_EQ(g.num_rects, 1);
    EXPECT_EQ(rects[0].h, 479);
    EXPECT_NE(pixel_at(screen, 300, 300), green());
}

// Once a second a frame recomposes every row, wiping what was drawn onto the screen alone
// even where the flame never changes (its last columns).
TEST_F(RunningFlame, EverySecondAFrameRecomposesEveryRow) {
    Options.flame = 1;
    ASSERT_TRUE(obrix_run_flame());
    const Uint32 fill = pixel_at(screen, 639, 100);
    SDL_Rect dot = make_rect(639, 100, 1, 1);
    SDL_FillRect(screen, &dot, green());
    for (int i = 1; i < FLAME_FRAMES_PER_SECOND; ++i) ASSERT_TRUE(obrix_run_flame());
    EXPECT_EQ(pixel_at(screen, 639, 100), green());
    ASSERT_TRUE(obrix_run_flame());
    EXPECT_EQ(pixel_at(screen, 639, 100), fill);
}

TEST_F(RunningFlame, AFrameBurnsOnlyWhileTheFlameIsOn) {
    Options.flame = 0;
    EXPECT_FALSE(obrix_run_flame());
    EXPECT_EQ(pixel_at(flame_layer, 320, 470), int_solid_black & 0xff);
    EXPECT_EQ(pixel_at(screen, 320, 470), green());

    Options.flame = 1;
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(obrix_run_flame());
    int lit = 0;
    for (int x = 0; x < 636; x += 4) lit += pixel_at(flame_layer, x, 470) > 1;
    EXPECT_GT(lit, 100);
    // The screen now shows the flame's colours (recomposed), and the last row is left.
    Uint8 r, gr, b;
    rgb_at(screen, 320, 470, &r, &gr, &b);
    EXPECT_FALSE(r == 0 && gr == 200 && b == 0);
    EXPECT_EQ(pixel_at(screen, 320, 479), green());
    // Never-drawn edge of the layer keeps its initial fill.
    EXPECT_EQ(pixel_at(flame_layer, 639, 100), int_solid_black & 0xff);
    EXPECT_EQ(pixel_at(flame_layer, 100, 479), int_solid_black & 0xff);
}

TEST_F(RunningFlame, BuffersThatCannotBeAllocatedLeaveTheFlameOff) {
    FlameDrawing g;
    g.layer = flame_layer;
    Uint8 table[FLAME_MAX_HEAT] = {};
    // A grid of 2^29 x 2^29 cells is far beyond any memory.
    EXPECT_FALSE(Xflame(&g, 1 << 30, 1 << 30, table));
    EXPECT_FALSE(obrix_run_flame());
    EXPECT_EQ(pixel_at(screen, 320, 470), green());
}

}  // namespace
