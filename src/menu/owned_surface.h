// A surface released when its owner goes away.
#pragma once
#include <SDL/SDL.h>

#include <memory>

struct surface_deleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using owned_surface = std::unique_ptr<SDL_Surface, surface_deleter>;
