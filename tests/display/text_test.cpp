// draw_string placement, fonts, erasing and recomposition; give_notice's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "core/clock.h"
#include "controls/bindings.h"
#include "display/display.h"
#include "display/text_fit.h"
#include "core/options.h"
#include "support.h"
#include "flame/xflame.h"
#include "platform/behaviour.h"

namespace {

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

// Bounding box of the pixels of `s` that differ from `background`.
Box changed_box(SDL_Surface* s, Uint32 background) {
    Box b = {SCREEN_W, SCREEN_H, -1, -1};
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (pixel_at(s, x, y) != background) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

bool any_ink(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixel_at(s, x, y) != int_black) return true;
    return false;
}

void text_size(TTF_Font* f, const char* text, int* w, int* h) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, color_blue);
    ASSERT_NE(s, nullptr);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
}

class DrawString : public testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        SDL_FillRect(widget_layer, nullptr, int_grey);
        SDL_FillRect(screen, nullptr, int_white);
        layout = Layout{};
    }
    void TearDown() override {
        SDL_FillRect(widget_layer, nullptr, int_black);
        layout = Layout{};
    }
};

// With 0x10 the text's rectangle is cleared first, so the widget layer's changed area is
// exactly that rectangle.
TEST_F(DrawString, AlignmentFlagsPlaceTheRectangle) {
    const char* text = "Wide text";
    int w, h;
    text_size(font, text, &w, &h);
    layout.board[0] = {100, 40, 201, 401};  // centre (200, 240)
    struct Case {
        unsigned flags;
        int x, y;
    } cases[] = {
        {0, 300, 200},
        {DS_CENTER, 300 - w / 2, 200},
        {DS_BOTTOM, 300, 200 - h},
        {DS_RIGHT, 300 - w, 200},
        {DS_CENTER | DS_RIGHT, 300 - w / 2 - w, 200},
        {DS_CENTER | DS_BOTTOM | DS_RIGHT, 300 - w / 2 - w, 200 - h},
        {DS_BOARD_CENTER, 200, 240},
        {DS_BOARD_CENTER | DS_CENTER | DS_BOTTOM, 200 - w / 2, 240 - h},
    };
    for (const Case& c : cases) {
        SetUp();
        layout.board[0] = {100, 40, 201, 401};
        EXPECT_EQ(draw_string(text, color_blue, 300, 200, c.flags | DS_ERASE), h);
        Box b = changed_box(widget_layer, int_grey);
        EXPECT_EQ(b.x0, c.x) << "flags " << c.flags;
        EXPECT_EQ(b.y0, c.y) << "flags " << c.flags;
        EXPECT_EQ(b.x1, c.x + w - 1) << "flags " << c.flags;
        EXPECT_EQ(b.y1, c.y + h - 1) << "flags " << c.flags;
    }
}

TEST_F(DrawString, SizeBitsPickTheFont) {
    struct Case {
        unsigned flags;
        TTF_Font* f;
    } cases[] = {{0, font}, {DS_LARGE, lfont}, {DS_HUGE, hfont}, {DS_HUGE | DS_LARGE, hfont}};
    for (const Case& c : cases) {
        int w, h;
        text_size(c.f, "Ag", &w, &h);
        SetUp();
        EXPECT_EQ(draw_string("Ag", color_blue, 10, 10, c.flags | DS_ERASE), h);
        Box b = changed_box(widget_layer, int_grey);
        EXPECT_EQ(b.x1 - b.x0 + 1, w) << "flags " << c.flags;
    }
}

TEST_F(DrawString, RecomposesFlameUnderTransparentPartsAndWidgetsOverIt) {
    SDL_Color green = {10, 200, 30, 0};
    SDL_SetColors(flame_layer, &green, int_solid_black & 0xff, 1);
    SDL_FillRect(widget_layer, nullptr, int_black);
    int h = draw_string("Text", color_red, 50, 60, DS_UPDATE);
    Uint8 r, g, b;
    rgb_at(screen, 50, 60, &r, &g, &b);  // corner of the text: transparent
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(pixel_at(screen, 49, 60), int_white);  // outside: untouched
    int inked = 0;
    for (int y = 60; y < 60 + h; ++y)
        for (int x = 50; x < 110; ++x)
            if (pixel_at(widget_layer, x, y) != int_black) {
                ++inked;
                EXPECT_EQ(pixel_at(screen, x, y), pixel_at(widget_layer, x, y));
            }
    EXPECT_GT(inked, 0);
    SDL_Color black = {0, 0, 0, 0};
    SDL_SetColors(flame_layer, &black, int_solid_black & 0xff, 1);
}

TEST_F(DrawString, EraseClearsOnlyTheNewTextsRectangle) {
    SDL_FillRect(widget_layer, nullptr, int_black);
    draw_string("WWWWWWWW", color_blue, 100, 100, 0);
    int w, h;
    text_size(font, "i", &w, &h);
    draw_string("i", color_blue, 100, 100, DS_ERASE);
    EXPECT_TRUE(any_ink(widget_layer, 100 + w, 100, 300, 100 + h));
    EXPECT_EQ(pixel_at(screen, 100, 100), int_black);
}

TEST_F(DrawString, ClippingMovesOffScreenStartsAndCutsAtTheBottom) {
    int w, h;
    text_size(font, "Edge", &w, &h);
    EXPECT_EQ(draw_string("Edge", color_blue, -30, 10, DS_ERASE), h);
    Box b = changed_box(widget_layer, int_grey);
    EXPECT_EQ(b.x0, 0);  // moved right, not cut
    EXPECT_EQ(b.x1, w - 1);

    SetUp();
    EXPECT_EQ(draw_string("Edge", color_blue, 10, SCREEN_H - 10, 0), 10);
}

// Text that takes no room draws nothing instead of failing to render.
TEST_F(DrawString, TextWithoutWidthDrawsNothing) {
    EXPECT_EQ(draw_string("", color_blue, 10, 10, DS_UPDATE), 0);
}

// ---- give_notice ---------------------------------------------------------------------

std::deque<SDL_Event> later;  // events that arrive once the notice is waiting

void deliver_later(uint32_t) {
    if (later.empty()) return;
    SDL_PushEvent(&later.front());
    later.pop_front();
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

class GiveNotice : public testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        reset_input();
        later.clear();
        set_clock_hooks({nullptr, deliver_later, nullptr});
        layout = Layout{};
        layout.board[0] = {100, 40, 200, 400};
        SDL_FillRect(widget_layer, nullptr, int_black);
    }
    void TearDown() override {
        reset_clock_hooks();
        set_quit_requested(false);
        layout = Layout{};
        SDL_FillRect(widget_layer, nullptr, int_black);
    }
};

TEST_F(GiveNotice, AnswersStartAndAOnlyWithPressesMadeWhileShown) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> before, after;
        int offer_quit, expected;
    } cases[] = {
        {"start", {}, {joy_button(BUTTON_START, true)}, 1, 1},
        {"a", {}, {joy_button(BUTTON_A, true)}, 1, 0},
        {"start without the quit line", {}, {joy_button(BUTTON_START, true)}, 0, 1},
        {"earlier A ignored", {joy_button(BUTTON_A, true)}, {joy_button(BUTTON_START, true)}, 1, 1},
        {"earlier Start ignored",
         {joy_button(BUTTON_START, true)},
         {joy_button(BUTTON_A, true)},
         1,
         0},
        {"other input ignored",
         {},
         {joy_button(BUTTON_START, false), joy_button(BUTTON_DOWN_LEFT, true), key_press(SDLK_x),
          joy_button(BUTTON_A, true)},
         1,
         0},
        {"return goes on", {}, {key_press(SDLK_RETURN)}, 1, 0},
        {"escape quits", {}, {key_press(SDLK_ESCAPE)}, 0, 1},
        // Control+Return toggles full screen as in the game, and the notice stays.
        {"control+return", {}, {key_press(SDLK_RETURN, KMOD_LCTRL), key_press(SDLK_ESCAPE)}, 1, 1},
        {"window closed", {}, {quit()}, 1, 1},
        {"window closed before", {quit()}, {joy_button(BUTTON_A, true)}, 1, 1},
    };
    for (Case& c : cases) {
        SetUp();
        for (SDL_Event& e : c.before) SDL_PushEvent(&e);
        later.assign(c.after.begin(), c.after.end());
        EXPECT_EQ(give_notice("Hello", c.offer_quit), c.expected) << c.name;
    }
}

// A held key answers one notice only: the keyboard does not repeat while one is shown.
TEST_F(GiveNotice, KeyboardDoesNotRepeatWhileShown) {
    SDL_EnableKeyRepeat(62, 15);
    static int delay_shown, interval_shown;
    set_clock_hooks({nullptr,
                     [](uint32_t ms) {
                         SDL_GetKeyRepeat(&delay_shown, &interval_shown);
                         deliver_later(ms);
                     },
                     nullptr});
    later = {joy_button(BUTTON_A, true)};
    delay_shown = interval_shown = -1;
    EXPECT_EQ(give_notice("Hello", 1), 0);
    EXPECT_EQ(delay_shown, 0);
    int delay, interval;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 62) << "the game's repeat setting comes back";
    EXPECT_EQ(interval, 15);
    SDL_EnableKeyRepeat(0, 0);
}

// The widget layer as the notice shows it, taken while it waits for its answer.
std::vector<Uint32> shown_while_waiting;
void keep_the_shown_layer_then_answer(uint32_t ms) {
    shown_while_waiting.clear();
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            shown_while_waiting.push_back(pixel_at(widget_layer, x, y));
    deliver_later(ms);
}
// Ink of the layer as it was shown, in the rectangle from (x0, y0) to (x1, y1).
bool shown_ink(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (shown_while_waiting[y * SCREEN_W + x] != int_black) return true;
    return false;
}

TEST_F(GiveNotice, DrawsTheLinesCentredOnTheFirstBoard) {
    set_clock_hooks({nullptr, keep_the_shown_layer_then_answer, nullptr});
    later = {joy_button(BUTTON_A, true)};
    give_notice("", 0);
    int cx = 200;
    EXPECT_FALSE(shown_ink(0, 0, SCREEN_W, 40 + 158));  // no message, no quit line
    EXPECT_TRUE(shown_ink(cx - 80, 40 + 158, cx + 80, 40 + 185));
    int x0 = SCREEN_W, x1 = -1;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (shown_while_waiting[y * SCREEN_W + x] != int_black) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    EXPECT_LE(std::abs((x0 + x1) / 2 - cx), 3);

    SetUp();
    set_clock_hooks({nullptr, keep_the_shown_layer_then_answer, nullptr});
    later = {joy_button(BUTTON_A, true)};
    give_notice("Round over", 1);
    EXPECT_TRUE(shown_ink(cx - 80, 40 + 64, cx + 80, 40 + 90));
    EXPECT_TRUE(shown_ink(cx - 80, 40 + 128, cx + 80, 40 + 155));
}

// Once answered, a desktop's prompts leave the layer under them as it was, inside the
// board and beyond it: no part of a line stays cut at the board's edge (as a replay's last
// picture would show it). The message stays, as the next screen replaces it.
TEST_F(GiveNotice, AnsweredPromptsLeaveNothingOfTheirLines) {
    if (!Platform.answered_notices_leave_nothing)
        GTEST_SKIP() << "the handheld's next screen replaces its notice";
    layout.board[0] = {16, 40, 200, 400};
    SDL_Rect board = layout.board[0];
    SDL_FillRect(widget_layer, &board, int_solid_black);
    std::vector<Uint32> before;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) before.push_back(pixel_at(widget_layer, x, y));
    set_clock_hooks({nullptr, keep_the_shown_layer_then_answer, nullptr});
    later = {joy_button(BUTTON_A, true)};
    give_notice("Round over", 1);
    ASSERT_TRUE(shown_ink(0, 40 + 128, SCREEN_W, SCREEN_H)) << "the prompts were shown";
    int left = 0;
    for (int y = 40 + 100; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            left += pixel_at(widget_layer, x, y) != before[y * SCREEN_W + x];
    EXPECT_EQ(left, 0);
    int message = 0;
    for (int y = 40 + 64; y < 40 + 90; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            message += pixel_at(widget_layer, x, y) != before[y * SCREEN_W + x];
    EXPECT_GT(message, 0) << "the message stays";
}

// A first board at the screen's left edge is narrower than a desktop's prompts: they move
// in and show whole rather than being cut at the board's edges.
TEST_F(GiveNotice, PromptsWiderThanTheBoardShowWhole) {
    if (!Platform.wrapped_notices) GTEST_SKIP() << "the handheld's prompts fit its boards";
    layout.board[0] = {16, 40, 200, 400};
    // Measured while the notice waits: once answered, what lay beyond the board is gone.
    static Box b;
    set_clock_hooks({nullptr,
                     [](uint32_t) {
                         b = changed_box(widget_layer, int_black);
                         SDL_Event a = joy_button(BUTTON_A, true);
                         SDL_PushEvent(&a);
                     },
                     nullptr});
    give_notice("", 0);
    EXPECT_GE(b.x0, 0);
    EXPECT_GE(b.x1 - b.x0 + 1, text_width(font, notice_prompts().go_on)) << "shown whole";
}

// The prompts name what answers them: the keys on a desktop, or the pad's buttons when a
// pad was pressed last; the handheld's own buttons there.
TEST_F(GiveNotice, PromptsNameTheKeysOrThePadLastUsed) {
    read_joysticks_as_gamepads(true);
    const NoticePrompts keys = {"Press 'Escape' to Quit", "Press 'Return' or 'Space' to Go On"};
    const NoticePrompts pad = {"Press 'Start' to Quit", "Press 'A' to Go On"};
    struct Case {
        SDL_Event last;
        const NoticePrompts& want;
    } cases[] = {
        {key_press(SDLK_x), keys},
        {pad_press(0, 0, true), pad},
        {key_press(SDLK_LEFT), keys},
        {pad_hat(1, SDL_HAT_UP), pad},
    };
    for (const Case& c : cases) {
        SDL_Event ev = c.last;
        translate_input(&ev, InputContext::Notice);
        const NoticePrompts got = notice_prompts();
        const NoticePrompts& want = Platform.notices_name_keys ? c.want : pad;
        EXPECT_EQ(got.quit, want.quit);
        EXPECT_EQ(got.go_on, want.go_on);
    }
    start_game_keys(0, 15);  // the hat's direction forgotten
    read_joysticks_as_gamepads(false);
}

// The keys named are the player's own.
TEST_F(GiveNotice, PromptsNameTheKeysThePlayerBound) {
    if (!Platform.notices_name_keys) GTEST_SKIP() << "the handheld names its own buttons";
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::GiveUp, key_trigger(SDLK_END)), "");
    ASSERT_EQ(mine.bind(Action::GoOn, key_trigger(SDLK_g)), "");
    use_bindings(mine);
    SDL_Event ev = key_press(SDLK_x);
    translate_input(&ev, InputContext::Notice);
    const NoticePrompts got = notice_prompts();
    use_bindings(Bindings());
    EXPECT_EQ(got.quit, "Press 'End' to Quit");
    EXPECT_EQ(got.go_on, "Press 'g' to Go On");
}

// A player who turns from the keyboard to a pad (or back) while a notice waits sees the
// prompt change, with nothing of the old one left; once answered, nothing of the prompts
// is left.
Box box_before_answer;
void deliver_later_seeing_the_prompt(uint32_t ms) {
    if (later.size() == 1) box_before_answer = changed_box(widget_layer, int_black);
    deliver_later(ms);
}

TEST_F(GiveNotice, PromptsFollowThePlayerToAnotherDevice) {
    if (!Platform.notices_name_keys) GTEST_SKIP() << "the handheld names its own buttons";
    struct Case {
        SDL_Event before;
        std::vector<SDL_Event> after;
        const char* quit_shown_last;
        const char* shown_last;
    } cases[] = {
        {key_press(SDLK_x),
         {pad_hat(0, SDL_HAT_DOWN), pad_press(0, 0, true)},
         "Press 'Start' to Quit",
         "Press 'A' to Go On"},
        {pad_press(0, 0, true),
         {key_press(SDLK_x), key_press(SDLK_RETURN)},
         "Press 'Escape' to Quit",
         "Press 'Return' or 'Space' to Go On"},
    };
    for (Case& c : cases) {
        SetUp();
        read_joysticks_as_gamepads(true);
        set_clock_hooks({nullptr, deliver_later_seeing_the_prompt, nullptr});
        SDL_PushEvent(&c.before);
        later.assign(c.after.begin(), c.after.end());
        EXPECT_EQ(give_notice("", 1), 0);
        const Box& b = box_before_answer;
        const int widest =
            std::max(text_width(font, c.quit_shown_last), text_width(font, c.shown_last));
        EXPECT_LE(std::abs((b.x1 - b.x0 + 1) - widest), 6) << c.shown_last;
        const Box after = changed_box(widget_layer, int_black);
        EXPECT_EQ(after.x1, -1) << c.shown_last << ": nothing of the prompts is left";
    }
    start_game_keys(0, 15);
    read_joysticks_as_gamepads(false);
}

}  // namespace

namespace {

int empty_polls_left = 0;
uint32_t slept = 0;

void count_sleep(uint32_t ms) {
    slept += ms;
    if (--empty_polls_left == 0) {
        SDL_Event e = joy_button(BUTTON_DOWN, true);
        SDL_PushEvent(&e);
    }
}

// With no flame to draw, waiting sleeps up to a frame period per empty poll instead of
// spinning.
TEST(PollAndFlame, SleepsWhileNothingIsPendingAndReturnsTheEvent) {
    init_test_display(32);
    Options.flame = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    empty_polls_left = 3;
    slept = 0;
    set_clock_hooks({nullptr, count_sleep, nullptr});
    EXPECT_EQ(poll_and_flame(&e, InputContext::Notice), 1);
    reset_clock_hooks();
    EXPECT_GE(slept, 3u);
    EXPECT_LE(slept, 3 * 17u);
    EXPECT_EQ(e.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(e.jbutton.button, BUTTON_DOWN);
}

}  // namespace

namespace {

// A burning flame draws its frames and the wait sleeps between them.
TEST(PollAndFlame, BurnsTheFlameAndSleepsBetweenFrames) {
    init_test_display(32);
    set_default_options();
    obrix_xflame_setup(flame_layer, widget_layer, screen);
    SDL_FillRect(flame_layer, nullptr, 0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    slept = 0;
    empty_polls_left = 1;  // a button comes during the first sleep
    // The wait's clock moves only by its sleeps, so the frames' own cost never counts.
    set_clock_hooks({[]() { return 1000 + slept; }, count_sleep, nullptr});
    EXPECT_EQ(poll_and_flame(&e, InputContext::Notice), 1);
    reset_clock_hooks();
    EXPECT_GT(slept, 0u);
    EXPECT_LE(slept, 17u);
    EXPECT_EQ(e.jbutton.button, BUTTON_DOWN);
    EXPECT_NE(pixel_at(flame_layer, 320, 470), 0u) << "a frame was drawn before the sleep";
}

// Texts from outside may be any width and any bytes: each is drawn shortened to the room
// the screen has at its anchor, never refused by the font library.
TEST_F(DrawString, WideAndInvalidTextsAreDrawnShortened) {
    struct Case {
        std::string text;
        int x;
        unsigned flags;
        int left, right;  // where the ink may go
    } cases[] = {
        {std::string(1200, '@'), 320, DS_CENTER, 0, SCREEN_W},
        {std::string(820, '@'), 100, DS_CENTER, 0, 200},
        {std::string(820, 'W'), 500, DS_RIGHT | DS_LARGE, 0, 500},
        {std::string(1000, 'M'), 400, 0, 400, SCREEN_W},
        {"\xF4\x90\x80\x80", 300, 0, 300, SCREEN_W},
        {"name\xE2", 300, 0, 300, SCREEN_W},
    };
    for (const Case& c : cases) {
        SDL_FillRect(widget_layer, nullptr, int_black);
        EXPECT_EQ(draw_string(c.text.c_str(), color_blue, c.x, 100, c.flags | DS_ERASE),
                  TTF_FontHeight(c.flags & DS_LARGE ? lfont : font))
            << c.text.size();
        Box b = changed_box(widget_layer, int_black);
        EXPECT_GE(b.x0, c.left) << c.text.size();
        EXPECT_LT(b.x1, c.right) << c.text.size();
        EXPECT_GT(b.x1, b.x0) << c.text.size();
    }
}

TEST_F(DrawString, FittedTextsKeepTheirStartOrEnd) {
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string name = "Bartholomew the Unpronounceable \xC3\xA9\xC3\xA9\xC3\xA9";
    EXPECT_EQ(fit_text(font, "Ann", 200), "Ann");
    for (int room : {5, 40, 120, 300}) {
        const std::string start = fit_text(font, name, room);
        EXPECT_LE(text_width(font, start), std::max(room, text_width(font, ellipsis))) << room;
        ASSERT_GE(start.size(), ellipsis.size());
        EXPECT_EQ(start.substr(start.size() - 3), ellipsis) << room;
        EXPECT_EQ(name.compare(0, start.size() - 3, start, 0, start.size() - 3), 0) << room;
        EXPECT_GT(text_width(font, fit_text(font, name, room + 40)), text_width(font, start) - 1);

        const std::string end = fit_text(font, name, room, FitKeep::end);
        EXPECT_LE(text_width(font, end), std::max(room, text_width(font, ellipsis))) << room;
        EXPECT_EQ(end.substr(0, 3), ellipsis) << room;
        EXPECT_EQ(name.substr(name.size() - (end.size() - 3)), end.substr(3)) << room;
    }
}

// A text as wide as its room fits it: shown whole, or, shortened, with as many characters
// as fill the room exactly.
TEST_F(DrawString, ATextExactlyAsWideAsItsRoomFits) {
    const std::string name = "Bartholomew";
    const int width = text_width(font, name);
    for (FitKeep keep : {FitKeep::start, FitKeep::end}) {
        EXPECT_EQ(fit_text(font, name, width, keep), name);
        const std::string shorter = fit_text(font, name, width - 1, keep);
        ASSERT_NE(shorter, name);
        EXPECT_EQ(fit_text(font, name, text_width(font, shorter), keep), shorter);
    }
}

// Letters the font has are drawn as they are; one it lacks shows a mark it has, one mark
// per character, never nothing.
TEST_F(DrawString, CharactersTheFontLacksShowAMark) {
    for (const char* kept : {"Zo\xC3\xAB \xC3\x9Cnal", "\xC5\x81ukasz"})
        EXPECT_EQ(fit_text(font, kept, SCREEN_W), kept);
    const std::string name = "\xE5\xB0\x8F\xE6\x98\x8E";  // two characters the font lacks
    ASSERT_FALSE(TTF_GlyphIsProvided(font, 0x5C0F));
    const std::string shown = fit_text(font, name + " Li", SCREEN_W);
    const std::string mark = shown.substr(0, shown.size() - 3);
    ASSERT_EQ(shown.substr(shown.size() - 3), " Li");
    ASSERT_EQ(mark.size() % 2, 0u);
    const std::string one = mark.substr(0, mark.size() / 2);
    EXPECT_EQ(mark, one + one) << "one mark for each character";
    EXPECT_EQ(with_missing_marked(font, one), one) << "the mark is in the font";
    EXPECT_GT(text_width(font, one), TTF_FontHeight(font) / 4) << "a mark that shows";
    EXPECT_EQ(with_missing_marked(font, "\xF0\x9F\x98\x80"), one);  // past what the font asks about
}

}  // namespace
