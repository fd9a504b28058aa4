// The help screen: its text fits the page, and any key puts back what it covered.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/bindings.h"
#include "display/display.h"
#include "display/help_screen.h"
#include "display/input.h"
#include "platform/behaviour.h"
#include "scripted_screen.h"

namespace {

std::vector<char> pixels_of(SDL_Surface* s) {
    SDL_LockSurface(s);
    const char* p = static_cast<const char*>(s->pixels);
    std::vector<char> copy(p, p + static_cast<size_t>(s->pitch) * s->h);
    SDL_UnlockSurface(s);
    return copy;
}

using Help = ScriptedScreen;

TEST_F(Help, TheTextEndsAboveTheWayOut) {
    const HelpPage page = draw_help();
    EXPECT_GT(page.text_bottom, SCREEN_H / 2) << "the page holds its paragraphs";
    EXPECT_LE(page.text_bottom, page.footer_top);
    EXPECT_LE(page.footer_top + 20, SCREEN_H);
}

// The page covers what it is called over: whatever stood outside its frame (the menu's
// demonstration caption at the bottom of the screen) gives way to the flame.
TEST_F(Help, NothingBelowPeeksOutAroundThePage) {
    SDL_Rect bottom = make_rect(0, SCREEN_H - 12, SCREEN_W, 12);
    SDL_FillRect(widget_layer, &bottom, int_white);
    draw_help();
    int shown = 0;
    for (int y = bottom.y; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) shown += pixel_at(screen, x, y) == int_white;
    EXPECT_EQ(shown, 0);
    SDL_FillRect(widget_layer, nullptr, int_black);
}

TEST_F(Help, AnyPressPutsBackThePictureItCovered) {
    const SDL_Event presses[] = {key_press(SDLK_x), key_press(SDLK_ESCAPE),
                                 joy_button(BUTTON_A, true), mouse_press(5, 5)};
    for (const SDL_Event& press : presses) {
        draw_string("under the help", color_blue, 100, 100, DS_UPDATE);
        const std::vector<char> screen_before = pixels_of(screen),
                                widgets_before = pixels_of(widget_layer);
        // A release (of the key that asked for help) does not close it.
        script_input({key_event(SDLK_F1, false), press});
        show_help();
        EXPECT_TRUE(script_finished()) << press.type;
        stop_script();
        EXPECT_TRUE(pixels_of(screen) == screen_before) << press.type;
        EXPECT_TRUE(pixels_of(widget_layer) == widgets_before) << press.type;
    }
}

bool says(const std::vector<std::string>& paragraphs, const std::string& phrase) {
    for (const std::string& p : paragraphs)
        if (p.find(phrase) != std::string::npos) return true;
    return false;
}

}  // namespace

// The help and the notices name the keys as bound now.
TEST_F(Help, TheHelpAndTheNoticesNameReboundKeys) {
    if (!Platform.desktop_keys) GTEST_SKIP() << "the handheld names its own buttons";
    EXPECT_TRUE(says(help_paragraphs(), "'w' or 'Up' rotates"));
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    ASSERT_EQ(mine.bind(Action::GiveUp, key_trigger(SDLK_F10)), "");
    ASSERT_EQ(mine.bind(Action::GoOn, key_trigger(SDLK_x)), "");
    use_bindings(mine);
    const std::vector<std::string> help = help_paragraphs();
    const NoticePrompts prompts = notice_prompts();
    use_bindings(Bindings());
    for (const char* phrase :
         {"'Space' or 'Up' rotates", "player 1 'a', 'd', 'Space', 's'", "'F10' gives up"})
        EXPECT_TRUE(says(help, phrase)) << phrase;
    EXPECT_FALSE(says(help, "'w'"));
    EXPECT_EQ(prompts.quit, "Press 'F10' to Quit");
    EXPECT_EQ(prompts.go_on, "Press 'x' to Go On");
}
