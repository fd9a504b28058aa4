// The flame's one-pass recomposition gives the screen the library's two blits would.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/display.h"
#include "flame/compose.h"
#include "flame/xflame.h"
#include "support.h"

namespace {

// Random flame indices (unset palette entries too) under a widget layer that is key black
// in about half its pixels and any colour elsewhere.
void scramble_layers(unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < flame_layer->h; ++y) {
        Uint8* row = static_cast<Uint8*>(flame_layer->pixels) + y * flame_layer->pitch;
        for (int x = 0; x < flame_layer->w; ++x) row[x] = static_cast<Uint8>(random());
    }
    for (int y = 0; y < widget_layer->h; ++y)
        for (int x = 0; x < widget_layer->w; ++x) {
            SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            const Uint32 r = random();
            SDL_FillRect(
                widget_layer, &dot,
                r & 1 ? int_black : SDL_MapRGB(widget_layer->format, r >> 8, r >> 16, r >> 24));
        }
}

std::vector<Uint32> pixels_of(SDL_Surface* s) {
    std::vector<Uint32> all;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) all.push_back(pixel_at(s, x, y));
    return all;
}

std::vector<Uint32> composed(SDL_Surface* target, const std::vector<SDL_Rect>& rects) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 200, 0));
    RowComposer(flame_layer, widget_layer, target)
        .compose(rects.data(), static_cast<int>(rects.size()));
    return pixels_of(target);
}

std::vector<Uint32> blitted(SDL_Surface* target, const std::vector<SDL_Rect>& rects) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 200, 0));
    for (SDL_Rect r : rects) {
        SDL_Rect src = r, dst = r;
        SDL_BlitSurface(flame_layer, &src, target, &dst);
        src = r;
        dst = r;
        SDL_BlitSurface(widget_layer, &src, target, &dst);
    }
    return pixels_of(target);
}

TEST(RowComposer, GivesTheScreenTheLibrarysTwoBlits) {
    init_test_display(32);
    Uint8 table[FLAME_MAX_HEAT];
    FlameDrawing g;
    g.layer = flame_layer;
    SetFlamePalette(&g, table);
    scramble_layers(7);
    // Rows, a band, one that starts and ends between groups of four pixels, a rectangle
    // that reaches past the surfaces, one wholly outside.
    const std::vector<SDL_Rect> rects = {{0, 0, 640, 1},  {0, 479, 640, 1},    {20, 100, 300, 60},
                                         {3, 200, 37, 5}, {600, 470, 200, 50}, {700, 10, 5, 5}};
    SDL_Surface* same = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
    // A 16-bit target is not covered by the single pass: the library composes it.
    SDL_Surface* other =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xf800, 0x07e0, 0x001f, 0);
    for (SDL_Surface* target : {same, other}) {
        ASSERT_TRUE(target);
        EXPECT_EQ(composed(target, rects), blitted(target, rects))
            << int{target->format->BitsPerPixel};
        SDL_FreeSurface(target);
    }
}

// The sixteen-at-a-time path computes the flame's colours instead of reading its palette:
// a palette that differs from them in any entry, not only the first, is read instead.
TEST(RowComposer, APaletteThatDiffersAnywhereIsTheOneShown) {
    init_test_display(32);
    Uint8 table[FLAME_MAX_HEAT];
    FlameDrawing g;
    g.layer = flame_layer;
    scramble_layers(11);
    const std::vector<SDL_Rect> all = {{0, 0, 640, 480}};
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, screen->format->Rmask,
                                               screen->format->Gmask, screen->format->Bmask, 0);
    ASSERT_TRUE(target);
    for (int entry : {1, FLAME_PALETTE_SIZE / 2, FLAME_PALETTE_SIZE - 1}) {
        SetFlamePalette(&g, table);
        SDL_Color blue = {0, 0, 255, 0};  // no heat's colour
        SDL_SetPalette(flame_layer, SDL_LOGPAL | SDL_PHYSPAL, &blue, entry, 1);
        EXPECT_TRUE(composed(target, all) == blitted(target, all)) << "entry " << entry;
    }
    SDL_FreeSurface(target);
}

}  // namespace
