#include "display/pad_question.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/pad_answers.h"
#include "display/display.h"
#include "display/input.h"
#include "display/pad_family.h"
#include "support.h"

namespace {

constexpr const char* kName = "Acme Joypad";
constexpr int kButtons = 8;

class PadQuestion : public testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        read_joysticks_as_gamepads(true);
    }
    void TearDown() override {
        set_pad_asker(nullptr);
        for (int pad = 0; pad < 2; ++pad)
            set_pad_layout(pad, pad_layout("Microsoft X-Box 360 pad", 11, nullptr));
        read_joysticks_as_gamepads(false);
    }
    static void push(SDL_Event ev) { SDL_PushEvent(&ev); }
    TempDir dir;
    const std::string path = dir.file("obrix/controls");
};

std::vector<int> asked;
void note_asked(int pad) { asked.push_back(pad); }

// The button a pad's press becomes in `ctx`, or -1 for none.
int game_button(SDL_Event press, InputContext ctx) {
    SDL_PushEvent(&press);
    SDL_Event ev;
    while (poll_input(&ev, ctx))
        if (ev.type == SDL_JOYBUTTONDOWN) return ev.jbutton.button;
    return -1;
}

}  // namespace

TEST_F(PadQuestion, TheAnswersAreSavedAndReadBackAfterARestart) {
    set_pad_layout(1, pad_layout(kName, kButtons, nullptr));
    // Another pad's press, a button past the pad's count, and the chosen button again
    // answer nothing.
    push(pad_press(0, 3, true));
    push(pad_press(1, 5, true));
    push(pad_press(1, 5, false));
    push(pad_press(1, 9, true));
    push(pad_press(1, 5, true));
    push(pad_press(1, 6, true));
    ASSERT_TRUE(ask_pad_buttons(1, kName, kButtons, path));
    EXPECT_FALSE(gamepad_needs_answer(1));
    EXPECT_EQ(game_button(pad_press(1, 6, true), InputContext::Game), BUTTON_START);

    // A restart: the pad is read by the saved answer.
    set_pad_layout(1, pad_layout("Microsoft X-Box 360 pad", 11, nullptr));
    const std::vector<PadAnswer> answers = read_pad_answers(path.c_str());
    ASSERT_EQ(answers.size(), 1u);
    set_pad_layout(1, pad_layout(kName, kButtons, &answers[0]));
    EXPECT_EQ(game_button(pad_press(1, 5, true), InputContext::Game), BUTTON_A);
    EXPECT_EQ(game_button(pad_press(1, 6, true), InputContext::Notice), BUTTON_START);
    EXPECT_EQ(game_button(pad_press(1, 0, true), InputContext::Game), -1);
}

TEST_F(PadQuestion, EscapePutsTheQuestionOff) {
    set_pad_layout(0, pad_layout(kName, kButtons, nullptr));
    push(pad_press(0, 2, true));
    push(key_event(SDLK_ESCAPE, true));
    EXPECT_FALSE(ask_pad_buttons(0, kName, kButtons, path));
    EXPECT_TRUE(gamepad_needs_answer(0));
    EXPECT_TRUE(read_pad_answers(path.c_str()).empty());
}

// The question comes the first time the pad is used in a menu, once a run; not in a game,
// not for a stick at rest, not for a pad of a family.
TEST_F(PadQuestion, APadOfNoFamilyAsksOnceWhenFirstUsedInAMenu) {
    asked.clear();
    set_pad_asker(note_asked);
    set_pad_layout(0,
                   pad_layout("Sony Interactive Entertainment Wireless Controller", 13, nullptr));
    set_pad_layout(1, pad_layout(kName, kButtons, nullptr));
    game_button(pad_press(0, 4, true), InputContext::Menu);
    game_button(pad_axis(1, 0, 3000), InputContext::Menu);
    EXPECT_TRUE(asked.empty());
    game_button(pad_hat(1, SDL_HAT_UP), InputContext::Game);
    EXPECT_TRUE(asked.empty());
    game_button(pad_hat(1, SDL_HAT_CENTERED), InputContext::Menu);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(game_button(pad_press(1, 4, true), InputContext::Menu), -1);
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(game_button(pad_hat(1, SDL_HAT_UP), InputContext::Menu), BUTTON_UP);
    EXPECT_EQ(asked, std::vector<int>{1});
}
