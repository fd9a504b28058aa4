// The flags of the 640x480 video mode.
#pragma once
#include <SDL/SDL.h>

// The handheld's screen is always full; a desktop opens a window unless the player's
// `full_screen` preference asks for the whole screen.
Uint32 video_mode_flags(int full_screen_wanted);
