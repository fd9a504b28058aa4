// Raw SDL events as a journal keeps them, and back.
#pragma once
#include <SDL/SDL.h>

#include "journal/stream.h"

InputRecord record_of(const SDL_Event& ev);
SDL_Event event_of(const InputRecord& rec);
