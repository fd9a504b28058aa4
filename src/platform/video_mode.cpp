/*
 * Gives SDL_FULLSCREEN when the platform always wants it or the preference is exactly 1. A
 * preference of 0 or 2 gives a window.
 */
#include "platform/video_mode.h"

#include "platform/behaviour.h"

Uint32 video_mode_flags(int full_screen_wanted) {
    return Platform.always_full_screen || full_screen_wanted == 1 ? SDL_FULLSCREEN : 0;
}
