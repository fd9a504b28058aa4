/*
 * Turns a desktop gamepad's raw joystick events into pad inputs and direction bits, and chooses
 * each opened pad's button layout at start. Button numbers go through a small lookup table, hat
 * positions map straight to direction bits, and left-stick axes use two thresholds so a direction
 * holds between them. recognise_open_gamepads installs the question asker, then matches each
 * opened pad by name against the answers saved in the controls file and stores the resulting
 * layout per pad, which pad_button later reads through the bindings in use.
 */
#include "display/gamepad.h"

#include <cstddef>
#include <vector>

#include "controls/bindings.h"
#include "core/log.h"
#include "core/pad_answers.h"
#include "display/pad_family.h"
#include "display/pad_question.h"

namespace {

// Button numbers as Linux numbers a common (XInput-style) pad's buttons: south, east,
// west, north, the shoulders, back, start, guide, the stick clicks.
struct PadButtonNumber {
    Uint8 number;
    PadInput input;
};
// Only these three numbers are read; any other button number gives -1 from pad_input_of_button.
constexpr PadButtonNumber kButtonNumbers[] = {
    {0, PAD_SOUTH},
    {1, PAD_EAST},
    {7, PAD_START},
};

// The left stick's axes.
constexpr Uint8 kStickX = 0, kStickY = 1;

// One axis: `low` held below -threshold, `high` above +threshold.
unsigned axis_directions(unsigned held, Sint16 value, PadInput low, PadInput high) {
    const unsigned both = pad_bit(low) | pad_bit(high);
    if (value <= -kStickOn) return (held & ~both) | pad_bit(low);
    if (value >= kStickOn) return (held & ~both) | pad_bit(high);
    if (value > -kStickOff && value < kStickOff) return held & ~both;
    // With LEFT held, a value of -20000 keeps LEFT and clears RIGHT, -10000 leaves LEFT as it was,
    // and 0 clears both.
    return held;  // between the two thresholds nothing changes
}

}  // namespace

int pad_button(int pad, PadInput input, InputContext ctx) {
    return bindings_in_use().pad_button(ctx, pad, input);
}

int pad_input_of_button(Uint8 number) {
    for (const PadButtonNumber& b : kButtonNumbers)
        if (b.number == number) return b.input;
    return -1;
}

// A diagonal hat position sets two bits, so left-up gives both LEFT and UP.
unsigned hat_directions(Uint8 v) {
    unsigned held = 0;
    if (v & SDL_HAT_LEFT) held |= pad_bit(PAD_LEFT);
    if (v & SDL_HAT_RIGHT) held |= pad_bit(PAD_RIGHT);
    if (v & SDL_HAT_UP) held |= pad_bit(PAD_UP);
    if (v & SDL_HAT_DOWN) held |= pad_bit(PAD_DOWN);
    return held;
}

unsigned stick_directions(unsigned held, Uint8 axis, Sint16 value) {
    if (axis == kStickX) return axis_directions(held, value, PAD_LEFT, PAD_RIGHT);
    if (axis == kStickY) return axis_directions(held, value, PAD_UP, PAD_DOWN);
    return held;
}

namespace {

// The platform opened the pad already: opening it again gives the same joystick.
int button_count(int pad) { return SDL_JoystickNumButtons(SDL_JoystickOpen(pad)); }

void ask_open_pad(int pad) {
    ask_pad_buttons(pad, SDL_JoystickName(pad), button_count(pad), controls_file_path());
}

}  // namespace

void recognise_open_gamepads() {
    // Installed before any layout is set, so a pad of no family can be asked about on its first
    // use in a menu.
    set_pad_asker(ask_open_pad);
    const std::string path = controls_file_path();
    const std::vector<PadAnswer> answers = read_pad_answers(path.c_str());
    for (int pad = 0; pad < kGamepadCount && pad < SDL_NumJoysticks(); ++pad) {
        if (!SDL_JoystickOpened(pad)) continue;
        const char* name = SDL_JoystickName(pad);
        const int buttons = button_count(pad);
        const PadAnswer* answer = nullptr;
        // When several saved answers carry the pad's name the last one wins; a pad with a null
        // name matches none.
        for (const PadAnswer& a : answers)
            if (name && a.name == name) answer = &a;
        const PadLayout layout = pad_layout(name, buttons, answer);
        set_pad_layout(pad, layout);
        log_line(__func__, "Gamepad %d (%d buttons): %s\n", pad + 1, buttons,
                 !layout.family.empty() ? layout.family.c_str()
                 : layout.needs_answer  ? "no known family; its buttons wait to be chosen"
                                        : "buttons as chosen in the controls file");
    }
}
