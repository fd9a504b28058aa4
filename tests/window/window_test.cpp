// The enlarged picture: every pixel becomes a crisp block at each pixel size, the window
// and full-screen layouts, and a window twice as large that updates, maps clicks and
// switches to full screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/input.h"
#include "platform/behaviour.h"
#include "window/icon.h"
#include "window/scale.h"
#include "window/window.h"
#include "support.h"

namespace {

SDL_Surface* surface(int w, int h, int bpp) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, 0, 0, 0, 0);
}

// A software surface with zero masks, so SDL picks its own layout for the depth; the caller frees
// it.
Uint32 raw_pixel(const SDL_Surface* s, int x, int y) {
    // No locking is done; the software surfaces and the dummy display used here are read directly.
    const int bytes = s->format->BytesPerPixel;
    Uint32 v = 0;
    // The pixel's bytes fill the first bytes of a zeroed value, so two pixels read this way
    // compare equal exactly when their bytes match, at any depth from 8 to 32 bits.
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bytes, bytes);
    return v;
}

TEST(ScaleRect, EveryPixelBecomesABlockAndNothingElseChanges) {
    for (int bpp : {8, 16, 24, 32}) {
        for (int factor : {1, 2, 3, 4}) {
            SDL_Surface* src = surface(8, 6, bpp);
            SDL_Surface* dst = surface(40, 30, bpp);
            ASSERT_TRUE(src && dst);
            auto* in = static_cast<Uint8*>(src->pixels);
            // Every byte, pitch padding included, gets a value that differs from its neighbours,
            // so a misplaced or swapped byte changes what is read back.
            for (int i = 0; i < src->pitch * src->h; ++i) in[i] = static_cast<Uint8>(i * 37 + 11);
            // 0xAB marks the pixels that scale_rect must leave alone.
            std::memset(dst->pixels, 0xAB, dst->pitch * dst->h);
            const SDL_Rect r = {2, 1, 5, 4};
            scale_rect(src, r, dst, factor, 3, 2);
            // The bottom-right corner is never covered: even at factor 4 the copy ends at x = 3 +
            // 7 * 4 - 1 = 30 and y = 2 + 5 * 4 - 1 = 21.
            const Uint32 untouched = raw_pixel(dst, 39, 29);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    // Each destination pixel maps back to a source pixel by taking off the (3, 2)
                    // offset and dividing by the factor.
                    const int px = (x - 3) / factor, py = (y - 2) / factor;
                    // The rectangle keeps its own position, enlarged: at factor 3, source columns
                    // 2 to 6 cover x = 9 to 23 and rows 1 to 4 cover y = 5 to 16.
                    const bool inside = x >= 3 + 2 * factor && y >= 2 + 1 * factor && px < 2 + 5 &&
                                        py < 1 + 4 && x >= 3 && y >= 2;
                    const Uint32 want = inside ? raw_pixel(src, px, py) : untouched;
                    ASSERT_EQ(raw_pixel(dst, x, y), want)
                        << bpp << " bpp x" << factor << " at " << x << "," << y;
                }
            SDL_FreeSurface(src);
            SDL_FreeSurface(dst);
        }
    }
}

TEST(PictureLayout, WindowsAndFullScreens) {
    const struct {
        int desktop_w, desktop_h;
        bool full;
        int scale;
        PictureLayout want;
    } cases[] = {
        {1920, 1080, false, 2, {1280, 960, 2, 0, 0}},
        {1920, 1080, false, 1, {640, 480, 1, 0, 0}},
        {1920, 1080, true, 1, {1920, 1080, 2, 320, 60}},
        {3840, 2160, true, 2, {3840, 2160, 4, 640, 120}},
        {1280, 1024, true, 2, {1280, 1024, 2, 0, 32}},
        {800, 600, true, 3, {800, 600, 1, 80, 60}},
        // an unknown desktop: a full screen the picture's own size
        {0, 0, true, 2, {640, 480, 1, 0, 0}},
    };
    // Full screen uses the desktop, the largest whole factor that fits, and a centred picture; the
    // asked scale is ignored. For 1920x1080, 1920/640 = 3 and 1080/480 = 2, so the factor is 2 and
    // the corner is ((1920-1280)/2, (1080-960)/2) = (320, 60).
    for (const auto& c : cases) {
        const PictureLayout l = layout_picture(c.desktop_w, c.desktop_h, c.full, c.scale);
        EXPECT_EQ(l.display_w, c.want.display_w) << c.desktop_w << (c.full ? " full" : "");
        EXPECT_EQ(l.display_h, c.want.display_h) << c.desktop_w << (c.full ? " full" : "");
        EXPECT_EQ(l.factor, c.want.factor) << c.desktop_w << (c.full ? " full" : "");
        EXPECT_EQ(l.origin_x, c.want.origin_x) << c.desktop_w << (c.full ? " full" : "");
        EXPECT_EQ(l.origin_y, c.want.origin_y) << c.desktop_w << (c.full ? " full" : "");
    }
}

TEST(PictureLayout, AutomaticWindowLeavesRoomForTheFrame) {
    const struct {
        int w, h, scale;
    } cases[] = {{1920, 1080, 2}, {1920, 1200, 2}, {2560, 1440, 2},
                 {3840, 2160, 4}, {7680, 4320, 4}, {1366, 768, 1},
                 {1024, 600, 1},  {640, 480, 1},   {0, 0, 1}};
    // 2560x1440 gets 2 although 3x (1920x1440) just matches its height, so the window must fit
    // with room to spare; 1366x768 falls to 1 because 960 rows exceed 768; an unknown 0x0 desktop
    // gets 1.
    for (const auto& c : cases) EXPECT_EQ(automatic_window_scale(c.w, c.h), c.scale) << c.w;
}

// -x=N asks for a scale; the desktop caps it, and says so.
TEST(PictureLayout, AnAskedScaleNeverExceedsTheDesktop) {
    // An asked 3 on 1920x1080 is capped to 2 with a message; asking 0 takes the automatic choice
    // silently; with an unknown desktop the asked scale stands.
    const struct {
        int asked, w, h, scale;
        bool said;
    } cases[] = {{3, 1920, 1080, 2, true},  {4, 1366, 768, 1, true},   {2, 1920, 1080, 2, false},
                 {1, 3840, 2160, 1, false}, {4, 3840, 2160, 4, false}, {0, 1920, 1080, 2, false},
                 {3, 0, 0, 3, false}};
    for (const auto& c : cases) {
        // Output is captured separately for each case, so each expectation sees only its own
        // message.
        testing::internal::CaptureStdout();
        EXPECT_EQ(window_scale_for(c.asked, c.w, c.h), c.scale) << c.asked << " on " << c.w;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("does not fit") != std::string::npos, c.said) << log;
    }
}

TEST(Icon, OpaqueBlocksOnATransparentCorner) {
    SDL_Surface* icon = make_icon(48);
    ASSERT_TRUE(icon);
    Uint8 r, g, b, a;
    // The top-left corner must be fully transparent and the centre fully opaque.
    SDL_GetRGBA(raw_pixel(icon, 0, 0), icon->format, &r, &g, &b, &a);
    EXPECT_EQ(a, 0);
    SDL_GetRGBA(raw_pixel(icon, 24, 24), icon->format, &r, &g, &b, &a);
    EXPECT_EQ(a, 255);
    SDL_FreeSurface(icon);
    // At 8 pixels no icon is made at all.
    EXPECT_EQ(make_icon(8), nullptr);
}

// A click's place on the picture: the picture's corner taken off, then divided by the
// enlargement; on the black round a full-screen picture, or one pixel past its edges,
// no place at all.
TEST(PictureLayout, ClicksLandOnThePictureOrNowhere) {
    const PictureLayout window = {1280, 960, 2, 0, 0};
    // The picture spans x 60..1339 and y 45..1004. The corner comes off before dividing: y 46
    // gives (46-45)/2 = 0, whereas dividing first would give 46/2 - 45/2 = 1.
    const PictureLayout full = {1400, 1050, 2, 60, 45};  // odd corner: off, then divided
    const struct {
        const PictureLayout& layout;
        int x, y;
        bool on_picture;
        int px, py;
    } cases[] = {
        {window, 0, 0, true, 0, 0},       {window, 1279, 959, true, 639, 479},
        {window, 1280, 500, false, 0, 0}, {window, 500, 960, false, 0, 0},
        {full, 60, 45, true, 0, 0},       {full, 61, 46, true, 0, 0},
        {full, 62, 47, true, 1, 1},       {full, 1339, 1004, true, 639, 479},
        {full, 59, 500, false, 0, 0},     {full, 500, 44, false, 0, 0},
        {full, 1340, 500, false, 0, 0},   {full, 500, 1005, false, 0, 0},
    };
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        // Coordinates are only compared when the point is on the picture, because an off-picture
        // result leaves them unspecified here.
        ASSERT_EQ(layout_point_to_picture(c.layout, &x, &y), c.on_picture) << c.x << "," << c.y;
        if (!c.on_picture) continue;
        EXPECT_EQ(x, c.px) << c.x << "," << c.y;
        EXPECT_EQ(y, c.py) << c.x << "," << c.y;
    }
}

// A left-button press at raw window coordinates, before translate_input maps them to the picture.
SDL_Event click(int x, int y) {
    SDL_Event ev;
    ev.button.type = SDL_MOUSEBUTTONDOWN;
    ev.button.which = 0;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = SDL_PRESSED;
    ev.button.x = static_cast<Uint16>(x);
    ev.button.y = static_cast<Uint16>(y);
    return ev;
}

TEST(ScaledWindow, ShowsThePictureTwiceAsLargeAndMapsClicks) {
    // The test applies only where the picture is shown enlarged in a separate display surface.
    if (!Platform.picture_enlarged) GTEST_SKIP() << "the handheld's picture is its display";
    // The dummy driver must be chosen before SDL_Init so that no real display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* picture = open_window(32, false, 2);
    ASSERT_TRUE(picture);
    SDL_Surface* display = SDL_GetVideoSurface();
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(display->w, 1280);
    EXPECT_EQ(display->h, 960);

    // Clipped to the 640x480 picture, the rectangle becomes 40x10 at (600, 470), which is display
    // pixels 1200..1279 by 940..959.
    SDL_Rect r = {600, 470, 100, 100};  // runs off the picture: clipped
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 0, 0, 200));
    update_picture_rects(picture, 1, &r);
    const Uint32 blue = SDL_MapRGB(display->format, 0, 0, 200);
    EXPECT_EQ(raw_pixel(display, 1200, 940), blue);
    EXPECT_EQ(raw_pixel(display, 1279, 959), blue);
    EXPECT_NE(raw_pixel(display, 1199, 940), blue) << "only the rectangle is handed over";

    // Scattered changes: only they are enlarged, though the display refreshes a band.
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 200, 0, 0));
    // The zero-width second rectangle enlarges nothing, although its row 12 lies in the refreshed
    // band.
    const SDL_Rect changed[2] = {{10, 10, 5, 1}, {0, 12, 0, 1}};
    SDL_Rect band = {0, 10, 640, 3};
    update_picture_changes(picture, 2, changed, 1, &band);
    const Uint32 red = SDL_MapRGB(display->format, 200, 0, 0);
    // The first change covers display x 20..29, y 20..21; (30, 20) is past it, and (20, 24) is row
    // 12, which no change enlarges.
    EXPECT_EQ(raw_pixel(display, 20, 21), red);
    EXPECT_EQ(raw_pixel(display, 29, 20), red);
    EXPECT_NE(raw_pixel(display, 30, 20), red);
    EXPECT_NE(raw_pixel(display, 20, 24), red);
    // The picture is refilled blue so that the check after the switch shows the whole picture
    // enlarged again.
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 0, 0, 200));

    // At factor 2 the last display pixel halves to the picture's last pixel.
    SDL_Event ev = click(1279, 959);
    translate_input(&ev, InputContext::Menu);
    EXPECT_EQ(ev.button.x, 639);
    EXPECT_EQ(ev.button.y, 479);
    for (SDL_Event past : {click(1280, 500), click(500, 960)}) {
        translate_input(&past, InputContext::Menu);
        EXPECT_EQ(past.type, SDL_NOEVENT) << "a click past the picture's edge";
    }

    // The dummy driver does not know the desktop's size: a full screen of the picture's.
    toggle_full_screen();
    display = SDL_GetVideoSurface();
    EXPECT_EQ(display->w, 640);
    EXPECT_TRUE(display->flags & SDL_FULLSCREEN);
    EXPECT_EQ(raw_pixel(display, 10, 10), SDL_MapRGB(display->format, 0, 0, 200))
        << "the whole picture is shown again";
    ev = click(300, 200);
    translate_input(&ev, InputContext::Menu);
    EXPECT_EQ(ev.button.x, 300);
    // Switching back gives the 1280-wide window again, not a full screen.
    toggle_full_screen();
    EXPECT_EQ(SDL_GetVideoSurface()->w, 1280);
    EXPECT_FALSE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
    // Shutting video down lets later tests call SDL_Init from a fresh state.
    SDL_Quit();
}

// Every depth a player may ask for (-d, or bpp in the preferences), at the usual factors:
// the window shows each picture pixel as a block of its colour, and nothing outside.
TEST(ScaledWindow, EveryAcceptedDepthIsEnlargedPixelForPixel) {
    if (!Platform.picture_enlarged) GTEST_SKIP() << "the handheld's picture is its display";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (int bpp : {15, 16, 24, 32}) {
        for (int factor : {1, 2, 3}) {
            // SDL starts anew for each depth and factor, so every open_window begins without an
            // earlier display.
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
            SDL_Surface* picture = open_window(bpp, false, factor);
            ASSERT_TRUE(picture) << bpp << " bpp x" << factor;
            SDL_Surface* display = SDL_GetVideoSurface();
            ASSERT_EQ(display->w, 640 * factor);
            ASSERT_EQ(display->h, 480 * factor);
            for (int y = 0; y < picture->h; ++y)
                for (int x = 0; x < picture->w; ++x) {
                    // The channels wrap at 256, so neighbouring pixels differ and any misplaced
                    // block shows.
                    const Uint8 r = static_cast<Uint8>(x * 7), g = static_cast<Uint8>(y * 5);
                    const Uint32 p = SDL_MapRGB(picture->format, r, g, static_cast<Uint8>(x ^ y));
                    // The value is written into the pixel's bytes the same way raw_pixel reads it
                    // back.
                    std::memcpy(static_cast<Uint8*>(picture->pixels) + y * picture->pitch +
                                    x * picture->format->BytesPerPixel,
                                &p, picture->format->BytesPerPixel);
                }
            SDL_Rect all = {0, 0, 640, 480};
            update_picture_rects(picture, 1, &all);
            for (int y = 0; y < display->h; ++y)
                for (int x = 0; x < display->w; ++x) {
                    Uint8 want[3], got[3];
                    // Colours are compared after SDL_GetRGB rather than as raw values, since the
                    // picture's and the display's formats may differ.
                    SDL_GetRGB(raw_pixel(picture, x / factor, y / factor), picture->format,
                               &want[0], &want[1], &want[2]);
                    SDL_GetRGB(raw_pixel(display, x, y), display->format, &got[0], &got[1],
                               &got[2]);
                    ASSERT_TRUE(std::memcmp(want, got, 3) == 0)
                        << bpp << " bpp x" << factor << " at " << x << "," << y;
                }
            SDL_FreeSurface(picture);
            SDL_Quit();
        }
    }
}

}  // namespace
