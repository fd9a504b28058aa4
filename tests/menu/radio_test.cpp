// Radio groups: sizes, the scrolling window, drawing, keyboard and mouse input, focus.
#include <gtest/gtest.h>

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/readable_text.h"
#include "display/input.h"
#include "menu/radio.h"
#include "display/text_fit.h"
#include "support.h"
#include "platform/behaviour.h"

namespace {

radio_group make_group(std::vector<std::string> labels, int x = 100, int y = 50) {
    radio_group g = create_single_wrg(static_cast<int>(labels.size()));
    g.wr[0].label = std::move(labels);
    g.wr[0].x = x;
    g.wr[0].y = y;
    setup_radio(&g.wr[0]);
    return g;
}

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("Item " + std::to_string(i));
    return v;
}

// One key press through the real keyboard layer into the set.
int press(radio_group* g, SDLKey sym) {
    SDL_Event e = key_press(sym);
    SDL_PushEvent(&e);
    SDL_Event got;
    EXPECT_TRUE(poll_input(&got, InputContext::Menu));
    return handle_radio_event(g, &got);
}

int click(radio_group* g, int x, int y) {
    SDL_Event e = mouse_press(x, y);
    return handle_radio_event(g, &e);
}

// A set of n two-item groups side by side, each set up for drawing.
radio_group make_row_of_groups(int n) {
    radio_group g;
    g.wr.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        g.wr[i].label = {"First", "Second"};
        g.wr[i].x = 20 + 200 * i;
        g.wr[i].y = 20;
        setup_radio(&g.wr[i]);
    }
    return g;
}

class Radio : public testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        reset_input();
        SDL_FillRect(widget_layer, nullptr, int_black);
        SDL_FillRect(flame_layer, nullptr, int_solid_black);
    }
    void TearDown() override { SDL_FillRect(widget_layer, nullptr, int_black); }
};

TEST_F(Radio, ItemAndAreaSizesFollowTheWidestAndTallestLabel) {
    if (!Platform.padded_menu_items)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    std::vector<std::string> labels = {"Short", "A rather longer label", "Mid"};
    int widest = 0, tallest = 0;
    for (const std::string& l : labels) {
        int w, h;
        TTF_SizeUTF8(sfont, l.c_str(), &w, &h);
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    radio_group g = make_group(labels);
    EXPECT_EQ(g.wr[0].item_w, widest + 9 + 2 * RADIO_LABEL_PAD_X);
    EXPECT_EQ(g.wr[0].item_h, tallest + 10 + 2 * RADIO_LABEL_PAD_Y);
    EXPECT_GE(RADIO_LABEL_PAD_X, 4) << "labels keep clear of the frames";
    EXPECT_EQ(g.wr[0].area.w, g.wr[0].item_w + 8);
    EXPECT_EQ(g.wr[0].area.h, 3 * g.wr[0].item_h + 8);

    // Long lists are as tall as twelve items; setting up again re-renders the labels.
    radio_group tall = make_group(numbered(20));
    EXPECT_EQ(tall.wr[0].area.h, 12 * tall.wr[0].item_h + 8);
    tall.wr[0].label[0] = "A label far wider than any of the numbered ones";
    setup_radio(&tall.wr[0]);
    EXPECT_GT(tall.wr[0].item_w, g.wr[0].item_w);
}

// Labels from files (names, style names) may be any width and any bytes: they are drawn
// shortened to fit the screen, never refused by the font library.
TEST_F(Radio, WideAndInvalidLabelsAreShortenedToFitTheScreen) {
    radio_group g = make_group({std::string(1200, '@'), "\xF4\x90\x80\x80", "", "name\xE2"}, 0, 0);
    const radio& wr = g.wr[0];
    EXPECT_LE(wr.area.w, SCREEN_W);
    EXPECT_EQ(wr.item_w, RADIO_TEXT_WIDTH + 9 + 2 * RADIO_LABEL_PAD_X);
    // Each bad byte is a replacement character, shown by the font's own mark for it.
    const std::string bad = with_missing_marked(sfont, "\xEF\xBF\xBD");
    EXPECT_EQ(wr.fitted[1], bad + bad + bad + bad);
    EXPECT_EQ(wr.fitted[3], "name" + bad);
    draw_radio(&g.wr[0], 1);
    // Every item's text is drawn inside its own box.
    for (int k = 0; k < 4; ++k) {
        const int top = 4 + k * wr.item_h;
        bool ink = false;
        for (int y = top + 5; y < top + wr.item_h - 5; ++y)
            for (int x = 9; x < wr.item_w - 1; ++x)
                ink = ink || pixel_at(widget_layer, x, y) != wr.colors[k == 0 ? 1 : 0];
        EXPECT_EQ(ink, k != 2) << k;
    }
}

TEST_F(Radio, TwelveItemWindowFollowsTheSelection) {
    struct Case {
        int items, selected, first;
    } cases[] = {
        {20, 15, 8}, {20, 3, 0},  {20, 9, 3},  {20, 19, 8}, {20, 6, 0},
        {20, 7, 1},  {11, 10, 0}, {12, 11, 0}, {13, 12, 1},
    };
    for (const Case& c : cases) {
        radio_group g = create_single_wrg(c.items);
        g.wr[0].selected = c.selected;
        EXPECT_EQ(first_shown_item(&g.wr[0]), c.first) << c.items << " items, " << c.selected;
        EXPECT_EQ(shown_items(&g.wr[0]), std::min(c.items, 12));
    }
}

TEST_F(Radio, ArrowsWrapAndOnlyChoosingCallsTheAction) {
    radio_group g = make_group({"One", "Two", "Three"});
    int calls = 0;
    EXPECT_EQ(press(&g, SDLK_UP), -1);
    EXPECT_EQ(g.wr[0].selected, 2);
    EXPECT_EQ(press(&g, SDLK_DOWN), -1);
    EXPECT_EQ(g.wr[0].selected, 0);
    EXPECT_EQ(press(&g, SDLK_DOWN), -1);
    EXPECT_EQ(press(&g, SDLK_RETURN), 1);  // no action: the selected index
    EXPECT_EQ(press(&g, SDLK_x), -1);      // not a menu key

    g.wr[0].action = [&calls](radio* wr) {
        ++calls;
        return 40 + wr->selected;
    };
    EXPECT_EQ(press(&g, SDLK_UP), -1);
    EXPECT_EQ(press(&g, SDLK_DOWN), -1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(press(&g, SDLK_SPACE), 41);
    EXPECT_EQ(calls, 1);
}

TEST_F(Radio, LeftAndRightSkipHiddenGroups) {
    radio_group g = make_row_of_groups(3);
    g.wr[1].hidden = 1;
    press(&g, SDLK_RIGHT);
    EXPECT_EQ(g.focus, 2);
    press(&g, SDLK_RIGHT);
    EXPECT_EQ(g.focus, 0);
    press(&g, SDLK_LEFT);
    EXPECT_EQ(g.focus, 2);

    // Arrows up and down act on the focused group only.
    press(&g, SDLK_DOWN);
    EXPECT_EQ(g.wr[2].selected, 1);
    EXPECT_EQ(g.wr[0].selected, 0);

    // A single visible group keeps the focus; with none visible nothing moves.
    g.wr[0].hidden = 1;
    press(&g, SDLK_LEFT);
    EXPECT_EQ(g.focus, 2);
    g.wr[2].hidden = 1;
    press(&g, SDLK_RIGHT);
    EXPECT_EQ(g.focus, 2);
}

TEST_F(Radio, MousePressSelectsAndChoosesAtOnce) {
    radio_group g = make_group({"One", "Two", "Three"});
    draw_radio(&g.wr[0], 1);
    const SDL_Rect a = g.wr[0].area;
    const int h = g.wr[0].item_h;
    // The area's edges count as inside; the 4-pixel top margin is not subtracted.
    EXPECT_EQ(click(&g, a.x, a.y + a.h), 2);
    EXPECT_EQ(click(&g, a.x + a.w, a.y), 0);
    EXPECT_EQ(click(&g, a.x + 10, a.y + h + 1), 1);
    EXPECT_EQ(click(&g, a.x - 1, a.y + 10), -1);
    EXPECT_EQ(click(&g, a.x + 10, a.y + a.h + 1), -1);
    EXPECT_EQ(g.wr[0].selected, 1);

    g.wr[0].hidden = 1;
    EXPECT_EQ(click(&g, a.x + 10, a.y + 10), -1);
}

TEST_F(Radio, MouseOnAScrolledListTakesOnlyShownItems) {
    radio_group g = make_group(numbered(20));
    g.wr[0].selected = 3;  // shows items 0 to 11
    draw_radio(&g.wr[0], 1);
    const SDL_Rect a = g.wr[0].area;
    EXPECT_EQ(click(&g, a.x + 10, a.y + 2), 0);
    // The bottom margin lies below the twelfth row but picks the last item shown.
    EXPECT_EQ(click(&g, a.x + 10, a.y + a.h), 11);
    g.wr[0].selected = 15;  // shows items 8 to 19
    EXPECT_EQ(click(&g, a.x + 10, a.y + 2), 8);
}

TEST_F(Radio, MousePressMovesTheFocusToTheGroupHit) {
    radio_group g = make_row_of_groups(2);
    int chosen_by_action = 0;
    g.wr[1].action = [&](radio* wr) {
        chosen_by_action = 100 + wr->selected;
        return 7;
    };
    draw_radio(&g.wr[0], 1);
    draw_radio(&g.wr[1], 0);
    const SDL_Rect b = g.wr[1].area;
    EXPECT_EQ(click(&g, b.x + 5, b.y + b.h - 2), 7);
    EXPECT_EQ(chosen_by_action, 101);
    EXPECT_EQ(g.focus, 1);
    // The group that lost the focus is drawn inactive, the hit one active.
    EXPECT_EQ(pixel_at(widget_layer, g.wr[0].area.x + 1, g.wr[0].area.y + 1), int_solid_black);
    EXPECT_EQ(pixel_at(widget_layer, b.x + 1, b.y + 1), int_grey);
}

TEST_F(Radio, DrawsFramesInsidesAndTextThenClears) {
    radio_group g = make_group(numbered(20), 200, 10);
    radio& wr = g.wr[0];
    wr.selected = 15;  // window 8..19: the selected item is the eighth row shown
    draw_radio(&wr, 1);
    const int bx = wr.x + 4, h = wr.item_h;
    auto row_y = [&](int k) { return wr.y + 4 + k * h; };
    EXPECT_EQ(pixel_at(screen, wr.x + 1, wr.y + 1), int_grey);               // active background
    EXPECT_EQ(pixel_at(widget_layer, bx, row_y(7)), int_white);              // selected frame
    EXPECT_EQ(pixel_at(widget_layer, bx + 2, row_y(7) + 2), int_dark_blue);  // selected inside
    EXPECT_EQ(pixel_at(widget_layer, bx, row_y(0)), int_purple);             // other frames
    EXPECT_EQ(pixel_at(widget_layer, bx + 2, row_y(0) + 2), int_solid_black);
    EXPECT_EQ(pixel_at(widget_layer, wr.x + 1, wr.y + wr.area.h - 2), int_grey);

    // The selected item's text is drawn in white, the others' in purple made readable.
    auto has_colour = [&](int k, Uint8 r, Uint8 gr, Uint8 b) {
        for (int y = row_y(k) + 5; y < row_y(k) + h - 5; ++y)
            for (int x = bx + 5; x < bx + wr.item_w - 5; ++x) {
                Uint8 pr, pg, pb;
                rgb_at(widget_layer, x, y, &pr, &pg, &pb);
                if (pr == r && pg == gr && pb == b) return true;
            }
        return false;
    };
    EXPECT_TRUE(has_colour(7, 255, 255, 255));
    const SDL_Color label = readable_on_black(SDL_Color{128, 64, 128, 0});
    EXPECT_TRUE(has_colour(0, label.r, label.g, label.b));
    EXPECT_FALSE(has_colour(0, 255, 255, 255));

    draw_radio(&wr, 0);
    EXPECT_EQ(pixel_at(screen, wr.x + 1, wr.y + 1), int_solid_black);  // inactive background
    EXPECT_EQ(pixel_at(widget_layer, bx + 2, row_y(0) + 2), int_solid_black);

    // A red flame behind, so the clear shows whether the flame comes through.
    SDL_Color red = {200, 0, 0, 0};
    SDL_SetColors(flame_layer, &red, static_cast<int>(int_solid_black & 0xff), 1);
    clear_radio(&wr);
    for (int y = wr.area.y; y < wr.area.y + wr.area.h; y += 7)
        for (int x = wr.area.x; x < wr.area.x + wr.area.w; x += 7)
            ASSERT_EQ(pixel_at(widget_layer, x, y), int_black);
    EXPECT_EQ(pixel_at(screen, wr.x + 1, wr.y + 1), SDL_MapRGB(screen->format, 200, 0, 0));
    SDL_Color black = {0, 0, 0, 0};
    SDL_SetColors(flame_layer, &black, static_cast<int>(int_solid_black & 0xff), 1);

    // A hidden group draws nothing.
    wr.hidden = 1;
    draw_radio(&wr, 1);
    EXPECT_EQ(pixel_at(widget_layer, wr.x + 1, wr.y + 1), int_black);
}

}  // namespace
