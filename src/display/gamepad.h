// Gamepads on a desktop: a pad's buttons and directions as the pad inputs
// (controls/triggers.h) whose bindings make the game's buttons in each context; the input
// layer (display/input.h) reads pads through it. The handheld reads its own buttons
// instead (platform/joystick.h).
#pragma once
#include <SDL/SDL.h>

#include "controls/triggers.h"
#include "display/input.h"

constexpr unsigned pad_bit(PadInput direction) { return 1u << direction; }

// Gamepad 1 is player 1, gamepad 2 player 2.
constexpr int kGamepadCount = 2;

// The game's button for `input` of gamepad `pad` (0 or 1) in `ctx` by the bindings in use;
// NO_BUTTON when it has no use there.
int pad_button(int pad, PadInput input, InputContext ctx);
// The pad input of a joystick button number, or -1 for a button the game does not read.
int pad_input_of_button(Uint8 number);
// The directions a hat position holds (pad_bit bits).
unsigned hat_directions(Uint8 hat_value);
// The directions the left stick holds after axis `axis` moved to `value`, given those it
// held before: a direction comes on past kStickOn and goes off below kStickOff, so a
// stick resting near the edge of its dead zone does not chatter. Other axes (the right
// stick, the triggers) change nothing.
constexpr int kStickOn = 16384, kStickOff = 8192;
unsigned stick_directions(unsigned held, Uint8 axis, Sint16 value);

// Recognises the gamepads the platform opened (platform/joystick.h) by their names and
// button counts, with the answers saved in the controls file for pads of no family, and
// logs what each was taken for; a pad of no family asks for its buttons the first time it
// is used in a menu (display/pad_question.h).
void recognise_open_gamepads();
