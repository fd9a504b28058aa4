// What a joystick button means to the game.
#pragma once
#include <SDL/SDL.h>

// The game's button (display/buttons.h) for a press or release of joystick button
// `button`. The handheld's buttons are numbered as the game's codes, and every build
// reads joystick 0 that way.
Uint8 game_button_for_joystick(Uint8 button);
