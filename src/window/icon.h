// The game's icon, drawn rather than loaded: the window shows it and the installed
// desktop entry's images are written from it at build time.
#pragma once
#include <SDL/SDL.h>

// A size x size 32-bit RGBA picture (size at least 16); the caller frees it. Null when
// the surface cannot be made.
SDL_Surface* make_icon(int size);
