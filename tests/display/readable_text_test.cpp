// Text a player can read: colours against black, the dark backing behind glyphs, and
// long texts wrapped to the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/display.h"
#include "display/readable_text.h"
#include "support.h"
#include "platform/behaviour.h"

namespace {

// The alpha byte stays 0; only the red, green and blue channels go into the contrast and hue
// checks below.
SDL_Color rgb(Uint8 r, Uint8 g, Uint8 b) { return SDL_Color{r, g, b, 0}; }

// Reads a mapped pixel back into its colour through the screen's format, so it needs
// init_test_display to have run first.
SDL_Color rgb_of(Uint32 pixel) {
    SDL_Color c = {0, 0, 0, 0};
    SDL_GetRGB(pixel, screen->format, &c.r, &c.g, &c.b);
    return c;
}

// Hue in degrees, as HSV has it.
double hue(SDL_Color c) {
    const double r = c.r, g = c.g, b = c.b;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // A grey (all channels equal) has no hue; returning 0 here also avoids dividing by zero.
    if (mx == mn) return 0;
    double h;
    // Ties take the earlier branch. For purple (128, 64, 128), red wins the tie: h = 60 * (64 -
    // 128) / 64 = -60, which wraps to 300. Pure blue goes to the last branch: 60 * 4 = 240.
    if (mx == r)
        h = 60 * (g - b) / (mx - mn);
    else if (mx == g)
        h = 60 * (2 + (b - r) / (mx - mn));
    else
        h = 60 * (4 + (r - g) / (mx - mn));
    return h < 0 ? h + 360 : h;
}

}  // namespace

TEST(ReadableText, ContrastRatiosOfKnownColours) {
    // The expected ratios are (L + 0.05) / 0.05 for relative luminance L. For example, pure blue's
    // L of 0.0722 gives 2.44, and white's L of 1 gives 21.
    EXPECT_NEAR(contrast_on_black(rgb(0, 0, 255)), 2.44, 0.01);
    EXPECT_NEAR(contrast_on_black(rgb(128, 64, 128)), 3.0, 0.05);
    EXPECT_NEAR(contrast_on_black(rgb(255, 0, 0)), 5.25, 0.01);
    EXPECT_NEAR(contrast_on_black(rgb(255, 255, 255)), 21.0, 0.01);
    EXPECT_NEAR(contrast_on_black(rgb(0, 0, 0)), 1.0, 0.01);
}

TEST(ReadableText, EveryTextColourReadsOnBlackWithItsHueKept) {
    if (!Platform.readable_text)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    init_test_display(32);
    struct Case {
        const char* name;
        SDL_Color original, shown;
    } cases[] = {
        {"blue text", rgb(0, 0, 255), color_blue},
        {"purple text", rgb(128, 64, 128), color_purple},
        {"red text", rgb(255, 0, 0), color_red},
        {"menu labels", rgb_of(int_purple), readable_on_black(rgb_of(int_purple))},
        {"typed text", rgb_of(int_blue), readable_on_black(rgb_of(int_blue))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 4.5 floor makes every case readable. The 5.3 ceiling keeps the colour no brighter
        // than needed, so pure red, already at 5.25, must pass through almost unchanged.
        EXPECT_GE(contrast_on_black(c.shown), 4.5);
        EXPECT_NEAR(hue(c.shown), hue(c.original), 1.0);
        // No lighter than it takes.
        EXPECT_LT(contrast_on_black(c.shown), 5.3);
    }
    // Frames and tiles keep their colours.
    EXPECT_EQ(int_blue, SDL_MapRGB(screen->format, 0, 0, 255));
    // Only text colours are adjusted; the mapped pixels used for frames and tiles must still be
    // the raw values.
    EXPECT_EQ(int_purple, SDL_MapRGB(screen->format, 128, 64, 128));
}

TEST(ReadableText, GlyphsStandOnAnOpaqueDarkBacking) {
    if (!Platform.readable_text)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    init_test_display(32);
    SDL_Surface* s = render_backed_text(font, "I", color_blue, text_backing());
    ASSERT_TRUE(s);
    // Across the middle row: transparent, then backing, then the glyph, then backing.
    const int y = s->h / 2;
    int first_opaque = -1, first_glyph = -1;
    for (int x = 0; x < s->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel_at(s, x, y), s->format, &r, &g, &b, &a);
        // Alpha 255 marks where the opaque backing starts. A blue channel above 200 marks the
        // glyph, because it is drawn in color_blue.
        if (a == 255 && first_opaque < 0) first_opaque = x;
        if (b > 200 && first_glyph < 0) first_glyph = x;
    }
    ASSERT_GE(first_opaque, 0);
    ASSERT_GE(first_glyph, 0);
    // The backing must start at least one pixel left of the glyph.
    EXPECT_GE(first_glyph - first_opaque, 1) << "dark pixels before the glyph";
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel_at(s, first_opaque, y), s->format, &r, &g, &b, &a);
    // The backing must be dark: its three channels together stay under 100.
    EXPECT_LT(r + g + b, 100);
    SDL_FreeSurface(s);
}

// The handheld keeps its colours as they are and puts nothing dark behind its text.
TEST(ReadableText, TheHandheldsTextKeepsItsColourOnNothing) {
    init_test_display(32);
    KeepPlatform keep;
    Platform.readable_text = false;
    const SDL_Color blue = readable_on_black(rgb(0, 0, 255));
    EXPECT_EQ(blue.r + blue.g, 0);
    EXPECT_EQ(blue.b, 255);
    SDL_Surface* s = render_backed_text(font, "I", blue, text_backing());
    ASSERT_TRUE(s);
    int dark = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel_at(s, x, y), s->format, &r, &g, &b, &a);
            // With no backing, every visible pixel must be glyph blue. Any pixel with alpha above
            // 0 and a weaker blue counts as dark.
            if (a > 0 && b < 200) ++dark;
        }
    EXPECT_EQ(dark, 0);
    SDL_FreeSurface(s);
}

TEST(ReadableText, LongTextsWrapToTheScreenCentredAndOnIt) {
    init_test_display(32);
    const int width = SCREEN_W - 2 * WRAP_MARGIN;
    auto widest = [](const std::vector<std::string>& lines) {
        int most = 0;
        for (const std::string& l : lines) {
            int w = 0;
            TTF_SizeUTF8(font, l.c_str(), &w, nullptr);
            most = std::max(most, w);
        }
        return most;
    };
    const std::string sentence =
        "Network Error: the other player closed the connection while we were waiting";
    std::vector<std::string> lines = wrap_text(font, sentence, width);
    EXPECT_GE(lines.size(), 2u);
    EXPECT_LE(widest(lines), width);
    std::string joined;
    // Rejoining the lines with single spaces must give back the sentence, so breaks fall only at
    // spaces and each space is dropped.
    for (const std::string& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, sentence);

    // A name with no spaces at all is broken between characters, never inside one.
    const std::string name = "Network Error: " + std::string(300, 'x') + "\xc3\xa9" + "yy";
    lines = wrap_text(font, name, width);
    EXPECT_LE(widest(lines), width);
    // A UTF-8 continuation byte has 10 as its top bits. A line starting with one would mean a
    // character was split.
    for (const std::string& l : lines) EXPECT_NE(static_cast<unsigned char>(l[0]) & 0xC0, 0x80);

    EXPECT_TRUE(wrap_text(font, "", width).empty());
    // A text of only spaces yields no lines, the same as an empty one.
    EXPECT_EQ(wrap_text(font, "   ", width).size(), 0u);

    // Drawn near the left edge, every line stays on the screen.
    SDL_FillRect(widget_layer, nullptr, int_black);
    const int h = draw_wrapped(sentence.c_str(), color_blue, 40, 100, 0);
    // The height returned covers at least two line skips; the 4 pixels allow for slack.
    EXPECT_GE(h, 2 * TTF_FontLineSkip(font) - 4);
    // Column 0 must stay black: the lines are not drawn out to the screen's very edge.
    for (int y = 100; y < 100 + h; ++y)
        EXPECT_EQ(pixel_at(widget_layer, 0, y), int_black) << "nothing drawn at the very edge";
}
