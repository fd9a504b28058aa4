// Colours, layers, clipping, framed boxes and the checked blit/update helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "display/display.h"
#include "display/readable_text.h"
#include "support.h"

namespace {

std::string capture_setup_colors() {
    testing::internal::CaptureStdout();
    setup_colors(screen);
    return testing::internal::GetCapturedStdout();
}

// With 5-6-5 masks SDL_MapRGB drops the low bits of each channel, so magnitudes 1 to 3 map to 0
// like true black. At 4, green (6 bits) keeps 4>>2 = 1, which is the first non-zero pixel, and
// setup_colors prints a note saying so.
TEST(SolidBlack, On565TheFirstDistinctGreyIsMagnitudeFour) {
    init_test_display(16);
    ASSERT_EQ(screen->format->Gmask, 0x7e0u);
    std::string out = capture_setup_colors();
    EXPECT_EQ(out, "setup_colors  | *** Note: First non-black color found at magnitude 4.\n");
    EXPECT_EQ(int_black, 0u);
    EXPECT_EQ(int_solid_black, SDL_MapRGB(screen->format, 4, 4, 4));
    // int_black is the widget layer's colour key (see the Layers test), so solid black has to be a
    // different pixel value or solid-black fills would show as transparent.
    EXPECT_NE(int_solid_black, int_black);
    EXPECT_EQ(int_grey, SDL_MapRGB(screen->format, 128, 128, 128));
}

// With 8 bits per channel, magnitude 1 already gives a non-zero pixel, so the first try succeeds
// and nothing is printed.
TEST(SolidBlack, On32BitsItIsMagnitudeOneWithoutANote) {
    init_test_display(32);
    std::string out = capture_setup_colors();
    EXPECT_EQ(out, "");
    EXPECT_EQ(int_solid_black, SDL_MapRGB(screen->format, 1, 1, 1));
    EXPECT_EQ(int_purple, SDL_MapRGB(screen->format, 128, 64, 128));
    EXPECT_EQ(int_dark_blue, SDL_MapRGB(screen->format, 0, 0, 128));
    // Purple text is purple made readable on black.
    const SDL_Color readable = readable_on_black(SDL_Color{128, 64, 128, 0});
    EXPECT_EQ(color_purple.r, readable.r);
    EXPECT_EQ(color_purple.g, readable.g);
    EXPECT_EQ(color_purple.b, readable.b);
}

TEST(Layers, WidgetLayerKeysOnBlackAndFlameLayerIsPalettised) {
    init_test_display(32);
    // Frees the current layers so that setup_layers can allocate fresh ones in their place.
    SDL_FreeSurface(widget_layer);
    SDL_FreeSurface(flame_layer);
    testing::internal::CaptureStdout();
    setup_layers(screen);
    std::string out = testing::internal::GetCapturedStdout();
    // Black maps to 0 in the widget layer and the fresh flame palette alike.
    EXPECT_EQ(out, "");

    EXPECT_EQ(widget_layer->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_EQ(widget_layer->format->Rmask, screen->format->Rmask);
    EXPECT_TRUE(widget_layer->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(widget_layer->format->colorkey, int_black);
    // The bottom-right pixel shows that the layer spans the full 640x480 and starts out filled
    // with the key colour.
    EXPECT_EQ(pixel_at(widget_layer, 639, 479), int_black);

    EXPECT_EQ(flame_layer->format->BitsPerPixel, 8);
    EXPECT_NE(flame_layer->format->palette, nullptr);
    EXPECT_FALSE(flame_layer->flags & SDL_SRCCOLORKEY);
    // The flame layer stores one byte per pixel, so its first pixel is compared with the low byte
    // of int_solid_black.
    EXPECT_EQ(pixel_at(flame_layer, 0, 0), int_solid_black & 0xff);
}

TEST(ClipToScreen, MovesAndCutsAtTheFixedBounds) {
    struct Case {
        SDL_Rect in, out;
    } cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{-5, 20, 30, 40}, {0, 20, 30, 40}},  // moved, not shrunk
        {{10, -7, 30, 40}, {10, 0, 30, 40}},
        {{600, 20, 100, 40}, {600, 20, 40, 40}},  // cut at 640
        {{10, 470, 30, 40}, {10, 470, 30, 10}},   // cut at 480
        {{0, 0, 640, 480}, {0, 0, 640, 480}},
        {{-20, -20, 700, 600}, {0, 0, 640, 480}},
        {{700, 500, 10, 10}, {700, 500, 0, 0}},  // wholly outside: empty, not wrapped
    };
    // Worked cases: a negative x or y is moved to 0 with the size kept. A far edge past 640 or 480
    // is cut, so 600 + 100 gives a width of 40. A rectangle wholly past the edges gets zero size
    // at its original position.
    for (const Case& c : cases) {
        SDL_Rect r = c.in;
        clip_to_screen(&r);
        EXPECT_EQ(r.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(r.y, c.out.y) << c.in.x << "," << c.in.y;
        EXPECT_EQ(r.w, c.out.w) << c.in.x << "," << c.in.y;
        EXPECT_EQ(r.h, c.out.h) << c.in.x << "," << c.in.y;
    }
    // A null rectangle must return without touching memory.
    clip_to_screen(nullptr);  // tolerated
}

TEST(CheckedHelpers, BlitClipsBothRectanglesFirst) {
    init_test_display(32);
    SDL_Surface* src = SDL_CreateRGBSurface(SDL_SWSURFACE, 700, 500, 32, screen->format->Rmask,
                                            screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(src, nullptr, int_blue);
    SDL_FillRect(screen, nullptr, int_black);
    SDL_Rect s = {-10, 0, 700, 20};
    SDL_Rect d = {630, 100, 700, 20};
    // The source is clipped to x 0 and width 640. The destination at x 630 keeps only 10 columns,
    // so columns 630 to 639 turn blue and column 629 stays black.
    checked_blit(src, &s, screen, &d);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.w, 640);
    EXPECT_EQ(pixel_at(screen, 639, 100), int_blue);
    EXPECT_EQ(pixel_at(screen, 629, 100), int_black);
    SDL_FreeSurface(src);

    SDL_Rect u = {600, 400, 100, 100};
    // 600 + 100 is cut at 640, giving a width of 40. 400 + 100 is cut at 480, giving a height of
    // 80.
    checked_update(&u);
    EXPECT_EQ(u.w, 40);
    EXPECT_EQ(u.h, 80);
}

TEST(CheckedHelpersDeathTest, NullUpdateAndFailedBlitStopTheProgram) {
    init_test_display(32);
    // EXPECT_EXIT matches its pattern against the child's stderr, so stdout_to_stderr runs first
    // inside the same statement.
    EXPECT_EXIT((stdout_to_stderr(), checked_update(nullptr)), testing::ExitedWithCode(1),
                "Failed assertion \"r\" on line");
    EXPECT_EXIT((stdout_to_stderr(), checked_blit(nullptr, nullptr, screen, nullptr)),
                testing::ExitedWithCode(1), "Failed assertion \"SDL_BlitSurface");
}

TEST(FramedBoxes, BorderedRectFramesInnerInGreyOverSolidBlack) {
    init_test_display(32);
    SDL_FillRect(widget_layer, nullptr, int_black);
    SDL_Rect inner = {100, 50, 40, 30};
    SDL_Rect outer = {};
    // outer is inner grown by thick on every side: x is 100 - 3 = 97, and w is 40 + 2*3 = 46.
    draw_bordered_rect(&inner, &outer, 3);
    EXPECT_EQ(outer.x, 97);
    EXPECT_EQ(outer.y, 47);
    EXPECT_EQ(outer.w, 46);
    EXPECT_EQ(outer.h, 36);
    // The frame and the fill go to the widget layer and to the screen alike, and pixels just
    // outside outer stay untouched.
    for (SDL_Surface* s : {widget_layer, screen}) {
        EXPECT_EQ(pixel_at(s, 97, 47), int_grey);
        EXPECT_EQ(pixel_at(s, 99, 60), int_grey);
        EXPECT_EQ(pixel_at(s, 142, 82), int_grey);
        EXPECT_EQ(pixel_at(s, 100, 50), int_solid_black);
        EXPECT_EQ(pixel_at(s, 139, 79), int_solid_black);
    }
    EXPECT_EQ(pixel_at(widget_layer, 96, 47), int_black);
    EXPECT_EQ(pixel_at(widget_layer, 143, 83), int_black);
}

TEST(FramedBoxes, PreBorderedRectDrawsInsideTheOuterRectangle) {
    init_test_display(32);
    SDL_FillRect(widget_layer, nullptr, int_black);
    SDL_Rect outer = {10, 10, 20, 20};
    // The frame lies inside outer. Columns 10 to 11 and 28 to 29 are grey, and 12 to 27 are solid
    // black.
    draw_pre_bordered_rect(&outer, 2);
    EXPECT_EQ(pixel_at(screen, 11, 11), int_grey);
    EXPECT_EQ(pixel_at(screen, 28, 28), int_grey);
    EXPECT_EQ(pixel_at(screen, 12, 12), int_solid_black);
    EXPECT_EQ(pixel_at(screen, 27, 27), int_solid_black);
    EXPECT_EQ(pixel_at(widget_layer, 30, 30), int_black);

    // Smaller than its frame (an unset layout entry, say): frame only, nothing beyond it.
    SDL_Rect tiny = {40, 40, 3, 0};
    // The inner size here would be negative (3 - 4 wide, 0 - 4 high). The checks near and far from
    // the box show that no fill spills past the frame.
    draw_pre_bordered_rect(&tiny, 2);
    EXPECT_EQ(pixel_at(widget_layer, 45, 45), int_black);
    EXPECT_EQ(pixel_at(widget_layer, 300, 300), int_black);
}

TEST(FramedBoxesDeathTest, ThicknessOutsideOneToSevenIsFatal) {
    init_test_display(32);
    SDL_Rect inner = {100, 100, 10, 10};
    SDL_Rect outer;
    // 0 and 8 are the nearest values on each side of the allowed range 1 to 7.
    for (int thick : {0, 8}) {
        EXPECT_EXIT((stdout_to_stderr(), draw_bordered_rect(&inner, &outer, thick)),
                    testing::ExitedWithCode(1), "Failed assertion \"thick > 0 && thick < 8\"");
        EXPECT_EXIT((stdout_to_stderr(), draw_pre_bordered_rect(&inner, thick)),
                    testing::ExitedWithCode(1), "Failed assertion \"thick > 0 && thick < 8\"");
    }
}

TEST(ClearScreenToFlame, EmptiesWidgetsAndShowsTheFlame) {
    init_test_display(32);
    SDL_Color c = {10, 200, 30, 0};
    // Palette entry 7 gets a distinct colour and the whole flame layer is set to that index, so
    // every screen pixel can be traced back to the flame.
    SDL_SetColors(flame_layer, &c, 7, 1);
    SDL_FillRect(flame_layer, nullptr, 7);
    SDL_FillRect(widget_layer, nullptr, int_grey);
    SDL_FillRect(screen, nullptr, int_white);
    clear_screen_to_flame();
    EXPECT_EQ(pixel_at(widget_layer, 320, 240), int_black);
    Uint8 r, g, b;
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}}) {
        rgb_at(screen, x, y, &r, &g, &b);
        EXPECT_EQ(r, 10);
        EXPECT_EQ(g, 200);
        EXPECT_EQ(b, 30);
    }
    // Puts the flame layer back to the solid-black index that a fresh layer holds, for any later
    // test that shares the display.
    SDL_FillRect(flame_layer, nullptr, int_solid_black);
}

}  // namespace
