#include "platform/joystick.h"

#include <SDL/SDL.h>

#include "core/log.h"

namespace {
#ifdef OBRIX_HANDHELD
constexpr int kJoysticks = 1;
constexpr bool kGamepads = false;
#else
constexpr int kJoysticks = 2;
constexpr bool kGamepads = true;
#endif
}  // namespace

void open_joysticks() {
    const int present = SDL_NumJoysticks();
    for (int i = 0; i < present && i < kJoysticks; i++) {
        if (SDL_JoystickOpen(i))
            log_line(__func__, "Joystick %d: %s\n", i + 1, SDL_JoystickName(i));
        else
            log_line(__func__, "WARNING: cannot open joystick %d: %s\n", i + 1, SDL_GetError());
    }
}

bool joysticks_are_gamepads() { return kGamepads; }
