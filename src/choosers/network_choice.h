// Before a network game: is this instance the client or the server?
#pragma once
#include <SDL/SDL.h>

#include <optional>
#include <string>

#include "menu/radio.h"

// Asks for the role; the chooser remembers its last answer between calls. Returns the
// server name the player typed (this instance is the client), or nothing when this
// instance is the server. After a window close the answer means nothing: callers look at
// quit_requested().
std::optional<std::string> network_choice(SDL_Surface* screen);

// The chooser's action: for the client, asks for the server's name and keeps it in the
// group's `data`; for the server, forgets any name. Returns 1, which ends the chooser.
int network_choice_action(radio* wr);
