// Which joysticks the game reads, and how their buttons are taken.
#pragma once

// Opens the joysticks the game reads: the handheld's own controls (joystick 0), or on a
// desktop the first two joysticks as gamepads 1 and 2. Logs what it opened.
void open_joysticks();
// True when joystick events are gamepads read through the pad table (display/gamepad.h);
// false on the handheld, whose button numbers are the game's button codes as they are.
bool joysticks_are_gamepads();
