// The high-score sequence after a marathon, driven by synthetic input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
#include "choosers/high_score_screen.h"
#include "display/input.h"
#include "support.h"
#include "platform/behaviour.h"

namespace {

const SDL_Event RETURN = key_press(SDLK_RETURN);

std::vector<SDL_Event> operator+(std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class HighScoreScreen : public testing::Test {
protected:
    static void SetUpTestSuite() { init_test_display(32); }
    void SetUp() override {
        reset_input();
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        stop_script();
        set_quit_requested(false);
    }
    int check(int level, int score, high_score_table* t, const std::vector<SDL_Event>& events,
              const std::string& name = "") {
        script_input(events);
        int result = high_score_check(level, score, name, *t);
        EXPECT_TRUE(script_finished());
        stop_script();
        return result;
    }
    InTempDir game_dir_;
};

TEST_F(HighScoreScreen, FrameAndRows) {
    high_score_table t;
    t.entry[3].date = "";  // damaged file: nothing to draw, and no failure
    show_high_scores(t);
    const HighScoreFrame& f = high_score_frame();
    EXPECT_EQ(f.inside.x, 32);
    EXPECT_EQ(f.inside.y, 24);
    EXPECT_EQ(f.inside.w, 576);
    EXPECT_EQ(f.inside.h, 432);
    EXPECT_EQ(f.border.x, 30);
    EXPECT_GT(f.row_height, 3);
    EXPECT_EQ(pixel_at(widget_layer, f.border.x, f.border.y), int_grey);
}

// A name as long as the entry takes keeps to its column: the score beside it stays clear.
TEST_F(HighScoreScreen, WideNameKeepsToItsColumn) {
    high_score_table t;
    t.entry[0].name = std::string(1000, '@');
    show_high_scores(t);
    const HighScoreFrame& f = high_score_frame();
    const int score_x = 11 * SCREEN_W / 20, y = f.inside.y + 60;
    const Uint32 bg = pixel_at(widget_layer, score_x + 75, y + 3 * f.row_height);
    bool ink_left = false, ink_right = false;
    for (int row = y; row < y + f.row_height - 3; ++row) {
        for (int x = score_x - 40; x < score_x - 12; ++x)
            ink_left = ink_left || pixel_at(widget_layer, x, row) != bg;
        // Between the score and the date, only red could come from the name.
        for (int x = score_x + 70; x < 7 * SCREEN_W / 10 - 2; ++x)
            ink_right = ink_right || pixel_at(widget_layer, x, row) != bg;
    }
    EXPECT_TRUE(ink_left);
    EXPECT_FALSE(ink_right);
}

TEST_F(HighScoreScreen, QualifyingScoreIsNamedInPlaceAndSaved) {
    high_score_table t = scores_named_by_rank({900, 800, 700, 600, 500, 400, 300, 200, 100, 10});
    FakeClock::wall = 1702483500;  // Dec 13 16:05 UTC
    EXPECT_EQ(check(4, 700, &t, typing("Zed") + std::vector<SDL_Event>{RETURN, RETURN}), 1);
    EXPECT_EQ(t.entry[2].name, "Zed");  // above the equal score
    EXPECT_EQ(t.entry[2].date, "Dec 13 16:05");
    EXPECT_EQ(t.entry[3].name, "P2");
    EXPECT_EQ(t.entry[9].name, "P8");
    std::string file = read_text_file("Obrix.Scores");
    EXPECT_NE(file.find("0700|Dec 13 16:05|Zed\n0700|Never|P2\n"), std::string::npos);
}

TEST_F(HighScoreScreen, OtherOutcomes) {
    high_score_table t = scores_named_by_rank({900, 800, 700, 600, 500, 400, 300, 200, 100, 10});
    // Not in the table: shown, then any button.
    EXPECT_EQ(check(3, 5, &t, {RETURN}), 1);
    EXPECT_FALSE(std::filesystem::exists("Obrix.Scores"));
    // A negative level records nothing and waits for nothing.
    EXPECT_EQ(check(-1, 5000, &t, {}), 0);
    EXPECT_EQ(t.entry[0].score, 900);
    // Level 0 is a level like any other.
    EXPECT_EQ(check(0, 5, &t, {RETURN}), 1);
    // A closed window keeps the score with what was typed.
    EXPECT_EQ(check(3, 950, &t, typing("Bo") + std::vector<SDL_Event>{quit_event()}), 1);
    EXPECT_EQ(t.entry[0].name, "Bo");
    EXPECT_TRUE(quit_requested());
}

// What was waiting when the game ended is dropped, and the table comes at once: the
// player's next keys are all typed. On a busy machine the release of the key that answered
// "Game Over!" is often still waiting.
TEST_F(HighScoreScreen, InputWaitingFromTheGameIsDroppedWithoutHoldingTheTableBack) {
    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    const struct {
        const char* what;
        std::vector<SDL_Event> waiting;
    } cases[] = {
        {"the answer's release", {key_event(SDLK_RETURN, false)}},
        {"a key press and its release",
         {key_press(SDLK_x, KMOD_NONE, 'x'), key_event(SDLK_x, false, KMOD_NONE, 0)}},
        {"a key still held", {key_press(SDLK_x, KMOD_NONE, 'x')}},
        {"a window exposure", {expose}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        high_score_table t;
        for (SDL_Event e : c.waiting) SDL_PushEvent(&e);
        EXPECT_EQ(check(3, 1000, &t, typing("Al") + std::vector<SDL_Event>{RETURN, RETURN}), 1);
        EXPECT_EQ(t.entry[0].name, "Al");
    }
}

TEST_F(HighScoreScreen, TheNamePromptStartsWithThePlayersNameAndTakesOnlyWhatFits) {
    if (!Platform.typed_names_fit)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    high_score_table t = scores_named_by_rank({900, 800, 700});
    const SDL_Event BACKSPACE = key_press(SDLK_BACKSPACE);
    // Return at once keeps the player's own name.
    EXPECT_EQ(check(4, 750, &t, {RETURN, RETURN}, "Blue Fox"), 1);
    EXPECT_EQ(t.entry[2].name, "Blue Fox");
    // The name can be edited like any typed text.
    EXPECT_EQ(check(4, 850, &t,
                    std::vector<SDL_Event>{BACKSPACE, BACKSPACE, BACKSPACE} + typing("Cat") +
                        std::vector<SDL_Event>{RETURN, RETURN},
                    "Blue Fox"),
              1);
    EXPECT_EQ(t.entry[1].name, "Blue Cat");
    // A name wider than the name column stops growing at its edge.
    EXPECT_EQ(
        check(4, 950, &t, typing(std::string(80, 'W')) + std::vector<SDL_Event>{RETURN, RETURN}),
        1);
    EXPECT_GT(t.entry[0].name.size(), 5u);
    EXPECT_LT(t.entry[0].name.size(), 80u);
}

TEST_F(HighScoreScreen, AScoreOfNothingStaysOutOfTheTable) {
    if (!Platform.high_scores_need_points)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    high_score_table t;  // every entry at 0
    EXPECT_EQ(check(4, 0, &t, {RETURN}), 1);
    EXPECT_EQ(t.entry[0].name, "No one yet...");
    EXPECT_FALSE(std::filesystem::exists("Obrix.Scores"));
}

}  // namespace
