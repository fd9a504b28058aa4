// Input events as a journal keeps them, and back: raw SDL events in the journals of raw
// keys that older versions wrote, and the events the input layer handed the game in
// today's journals of actions.
#pragma once
#include <SDL/SDL.h>

#include "journal/stream.h"

InputRecord record_of(const SDL_Event& ev);
SDL_Event event_of(const InputRecord& rec);
// What the game reads of an event the input layer handed it: a button and the device that
// made it (which tells a held key's repeat), the character a key typed (not the key), a
// click in picture coordinates, a change of focus, a quit, or nothing.
InputRecord action_record_of(const SDL_Event& ev);
SDL_Event action_event_of(const InputRecord& rec);
