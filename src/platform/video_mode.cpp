#include "platform/video_mode.h"

#ifdef OBRIX_HANDHELD
Uint32 video_mode_flags(int) { return SDL_FULLSCREEN; }
#else
Uint32 video_mode_flags(int full_screen_wanted) {
    return full_screen_wanted == 1 ? SDL_FULLSCREEN : 0;
}
#endif
