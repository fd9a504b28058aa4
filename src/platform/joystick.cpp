/*
 * Opens joysticks through SDL and logs each one, reading gamepad mode from the platform record.
 */
#include "platform/joystick.h"

#include <SDL/SDL.h>

#include "core/log.h"
#include "platform/behaviour.h"

void open_joysticks() {
    const int present = SDL_NumJoysticks();
    // Gamepad mode opens at most two joysticks, otherwise only joystick 0. If fewer are present,
    // only those present are opened.
    const int wanted = joysticks_are_gamepads() ? 2 : 1;
    for (int i = 0; i < present && i < wanted; i++) {
        if (SDL_JoystickOpen(i))
            log_line(__func__, "Joystick %d: %s\n", i + 1, SDL_JoystickName(i));
        else
            log_line(__func__, "WARNING: cannot open joystick %d: %s\n", i + 1, SDL_GetError());
    }
}

bool joysticks_are_gamepads() { return Platform.gamepads_by_family; }
