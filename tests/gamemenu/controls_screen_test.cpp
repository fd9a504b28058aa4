// The Controls screen driven by synthetic input: a rebound key is used and saved, a key
// another action has is refused with the reason, Escape (or a click, or the action's own
// input) keeps the old one, "Defaults" puts the table back; keyboard, mouse and gamepad
// each work it alone.
#include "gamemenu/controls_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "controls/controls_file.h"
#include "display/input.h"
#include "menu/radio.h"
#include "platform/behaviour.h"
#include "scripted_screen.h"

namespace {

class ControlsScreen : public ScriptedScreen {
protected:
    void SetUp() override {
        if (!Platform.rebindable_controls) GTEST_SKIP() << "the handheld's buttons are its own";
        ScriptedScreen::SetUp();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        use_bindings(Bindings());
        read_joysticks_as_gamepads(false);
        ScriptedScreen::TearDown();
    }
    // Runs the screen on `input` and returns what it told the player.
    std::vector<std::string> run(const std::vector<SDL_Event>& input) {
        script_input(input);
        std::vector<std::string> told = edit_controls(path);
        EXPECT_TRUE(script_finished()) << "the screen left before its input was read";
        stop_script();
        return told;
    }
    std::vector<Trigger> keys_of(Action a) const {
        return bindings_in_use().triggers(a, Trigger::Kind::Key);
    }
    TempDir dir;
    const std::string path = dir.file("obrix/controls");
};

// Player 1: Rotate is the left list's third row; "Defaults" is the right list's row
// before the last.
const std::vector<SDL_Event> kToP1Rotate = {key_press(SDLK_DOWN), key_press(SDLK_DOWN),
                                            key_press(SDLK_RETURN)};
const std::vector<SDL_Event> kToDefaults = {key_press(SDLK_RIGHT), key_press(SDLK_UP),
                                            key_press(SDLK_UP), key_press(SDLK_RETURN)};

// The middle of row `row` of list `list` as the screen lays the lists out.
SDL_Event click_on(int list, int row) {
    radio_group wrg;
    fill_controls_lists(&wrg);
    const radio& wr = wrg.wr[static_cast<std::size_t>(list)];
    return mouse_press(wr.x + wr.area.w / 2, wr.y + 4 + row * wr.item_h + wr.item_h / 2);
}

std::vector<SDL_Event> then(std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(ControlsScreen, AReboundKeyIsUsedAtOnceAndSaved) {
    const auto told = run(then(kToP1Rotate, {key_press(SDLK_SPACE), key_press(SDLK_ESCAPE)}));
    EXPECT_EQ(told, std::vector<std::string>{"Player 1: Rotate is now Space."});
    EXPECT_EQ(keys_of(Action::P1Rotate), std::vector<Trigger>{key_trigger(SDLK_SPACE)});
    EXPECT_EQ(bindings_in_use().key_button(InputContext::Game, SDLK_SPACE, false),
              BUTTON_P1_ROTATE);
    EXPECT_EQ(bindings_in_use().key_button(InputContext::Game, SDLK_w, false), NO_BUTTON);
    // A restart reads the same from the file.
    EXPECT_EQ(read_bindings(path.c_str()).triggers(Action::P1Rotate, Trigger::Kind::Key),
              std::vector<Trigger>{key_trigger(SDLK_SPACE)});
    EXPECT_EQ(controls_row(bindings_in_use(), Action::P1Rotate),
              "Player 1: Rotate: Space | Pad Up, South");
}

TEST_F(ControlsScreen, AKeyAnotherActionOfTheSameContextHasIsRefusedWithTheReason) {
    const auto told = run(then(kToP1Rotate, {key_press(SDLK_s), key_press(SDLK_ESCAPE)}));
    EXPECT_EQ(told, std::vector<std::string>{"s refused: already used by Player 1: Drop."});
    EXPECT_EQ(keys_of(Action::P1Rotate), std::vector<Trigger>{key_trigger(SDLK_w)});
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing changed, nothing written";
}

TEST_F(ControlsScreen, EscapeAClickOrTheActionsOwnInputKeepTheOldOne) {
    read_joysticks_as_gamepads(true);
    const SDL_Event keeps[] = {key_press(SDLK_ESCAPE), mouse_press(5, 5), key_press(SDLK_w),
                               pad_press(0, 0, true)};  // the pad's south button
    for (const SDL_Event& keep : keeps) {
        const auto told = run(then(kToP1Rotate, {keep, key_press(SDLK_ESCAPE)}));
        EXPECT_EQ(told, std::vector<std::string>{"Player 1: Rotate keeps its controls."})
            << keep.type;
        EXPECT_TRUE(Bindings().is_default(Action::P1Rotate, Trigger::Kind::Key));
        EXPECT_TRUE(bindings_in_use().is_default(Action::P1Rotate, Trigger::Kind::Pad));
    }
}

TEST_F(ControlsScreen, DefaultsPutsEverythingBackAndSavesIt) {
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    ASSERT_EQ(mine.bind(Action::Pause, key_trigger(SDLK_F5)), "");
    use_bindings(mine);
    ASSERT_TRUE(save_bindings(path.c_str(), mine));
    const auto told = run(then(kToDefaults, {key_press(SDLK_ESCAPE)}));
    EXPECT_EQ(told, std::vector<std::string>{"Every control is back to its default."});
    for (Action a : {Action::P1Rotate, Action::Pause}) {
        EXPECT_TRUE(bindings_in_use().is_default(a, Trigger::Kind::Key));
        EXPECT_TRUE(read_bindings(path.c_str()).is_default(a, Trigger::Kind::Key));
    }
}

TEST_F(ControlsScreen, AGamepadAloneMovesChoosesIsToldWhyAndGoesBack) {
    read_joysticks_as_gamepads(true);
    auto tap = [](Uint8 direction) {
        return std::vector<SDL_Event>{pad_hat(0, direction), pad_hat(0, SDL_HAT_CENTERED)};
    };
    const SDL_Event south = pad_press(0, 0, true), south_up = pad_press(0, 0, false);
    std::vector<SDL_Event> input = then(tap(SDL_HAT_DOWN), tap(SDL_HAT_DOWN));
    input = then(input, {south, south_up});
    input = then(input, tap(SDL_HAT_DOWN));                          // Player 1: Drop's
    input = then(input, then(tap(SDL_HAT_RIGHT), tap(SDL_HAT_UP)));  // to -- Back --
    input = then(input, {south});
    EXPECT_EQ(run(input),
              std::vector<std::string>{"Pad Down refused: already used by Player 1: Drop."});
    EXPECT_TRUE(bindings_in_use().is_default(Action::P1Rotate, Trigger::Kind::Pad));
}

TEST_F(ControlsScreen, AMouseAloneReachesEveryRow) {
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    use_bindings(mine);
    const radio_group shown = [] {
        radio_group wrg;
        fill_controls_lists(&wrg);
        return wrg;
    }();
    for (const radio& wr : shown.wr) EXPECT_LE(wr.num_items(), RADIO_WINDOW) << "no scrolling";
    const int right_rows = shown.wr[1].num_items();
    // A click on a row asks; a click keeps the old one; then Defaults, then Back.
    const auto told = run({click_on(0, 2), mouse_press(5, 5), click_on(1, right_rows - 2),
                           click_on(1, right_rows - 1)});
    EXPECT_EQ(told, (std::vector<std::string>{"Player 1: Rotate keeps its controls.",
                                              "Every control is back to its default."}));
    EXPECT_TRUE(bindings_in_use().is_default(Action::P1Rotate, Trigger::Kind::Key));
}
