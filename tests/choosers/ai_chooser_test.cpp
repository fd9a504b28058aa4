// The computer-player chooser and the delay-factor prompt, driven by synthetic input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "choosers/ai_chooser.h"
#include "display/display.h"
#include "display/input.h"
#include "platform/behaviour.h"
#include "support.h"

namespace {

// Key presses built once and reused across the scripted event lists below.
const SDL_Event RETURN = key_press(SDLK_RETURN);
const SDL_Event DOWN = key_press(SDLK_DOWN);

// Each test starts from fresh scripted input, and TearDown stops any script and clears the quit
// flag. A test that fails partway therefore cannot leave events or a quit request behind for the
// next test.
class AiChooser : public testing::Test {
protected:
    static void SetUpTestSuite() {
        init_test_display(32);
        // Whatever AI_Players_Setup prints while loading is captured and then discarded, so it
        // stays out of the test output.
        testing::internal::CaptureStdout();
        players_ = AI_Players_Setup();
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() { release_ai_players(players_); }
    void SetUp() override { reset_input(); }
    void TearDown() override {
        stop_script();
        set_quit_requested(false);
    }
    // Loaded once for the whole suite and shared by every test; TearDownTestSuite releases it.
    static inline AI_Players* players_ = nullptr;
};

TEST_F(AiChooser, OneLinePerPlayerThenCancel) {
    radio_group wrg = ai_group(screen, *players_);
    const radio& wr = wrg.wr[0];
    // One line per player, then one more for "-- Cancel --", which is checked as the last label.
    ASSERT_EQ(wr.label.size(), static_cast<size_t>(players_->num_player) + 1);
    EXPECT_EQ(wr.label[0], "\"Simple Robot\" : An introductory opponent.");
    EXPECT_EQ(wr.label[3], "\"Double-Think\" : Brilliant but slow.");
    for (int i = 0; i < players_->num_player; ++i) {
        const AI_Player& p = players_->player[i];
        EXPECT_EQ(wr.label[i], std::string("\"") + p.name + "\" : " + p.description);
    }
    EXPECT_EQ(wr.label.back(), "-- Cancel --");
    // The chooser is centred: x is half the room left beside its width, and y is half the room
    // left beside its height.
    EXPECT_EQ(wr.x, (SCREEN_W - wr.area.w) / 2);
    EXPECT_EQ(wr.y, (SCREEN_H - wr.area.h) / 2);
}

// Down `count` times, then Return: the line below the first `count`.
std::vector<SDL_Event> downs_then_return(int count) {
    // With count equal to num_player, the Downs step past every player line and Return lands on
    // the Cancel line.
    std::vector<SDL_Event> events(static_cast<size_t>(count), DOWN);
    events.push_back(RETURN);
    return events;
}

TEST_F(AiChooser, PickingCancellingAndClosing) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        int expected;
    } cases[] = {
        {"first line", {RETURN}, 0},
        {"Double-Think", {DOWN, DOWN, DOWN, RETURN}, 3},
        {"cancel", downs_then_return(players_->num_player), -1},
        {"window closed", {DOWN, quit_event()}, -1},
        {"escape is cancel", {DOWN, key_press(SDLK_ESCAPE)}, -1},
    };
    for (const Case& c : cases) {
        // Cases ending in Escape are skipped where Escape does not cancel choosers.
        if (!Platform.escape_cancels_choosers && c.events.back().type == SDL_KEYDOWN &&
            c.events.back().key.keysym.sym == SDLK_ESCAPE)
            continue;  // the handheld has no Escape there
        script_input(c.events);
        EXPECT_EQ(pick_an_ai(screen, "As Your Opponent", players_), c.expected) << c.name;
        EXPECT_TRUE(script_finished()) << c.name;
        // The loop runs inside one test, so TearDown's reset is repeated here for each case.
        stop_script();
        set_quit_requested(false);
    }
}

TEST_F(AiChooser, DelayFactorIsClampedToZeroToHundred) {
    struct Case {
        const char* typed;
        int factor;
    } cases[] = {
        {"", 0},      {"fast", 0}, {"-7", Platform.digits_only_numbers ? 7 : 0},  // digits only
        {"150", 100}, {"37", 37},  {"1", 1}};
    for (const Case& c : cases) {
        std::vector<SDL_Event> keys = typing(c.typed);
        keys.push_back(RETURN);
        script_input(keys);
        EXPECT_EQ(pick_ai_factor(screen), c.factor) << c.typed;
        stop_script();
    }
    // The Escape case needs desktop keys, so it runs only there.
    if (!Platform.desktop_keys) return;
    // Escape cancels the game against the computer.
    script_input({key_press(SDLK_3), key_press(SDLK_ESCAPE)});
    EXPECT_EQ(pick_ai_factor(screen), -1);
    stop_script();
}

}  // namespace
