// Who plays: the identity chooser and the dialogue that creates a new identity.
#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "players/identity.h"
#include "menu/radio.h"

// Lets player 1 (player == 1) or player 2 pick an identity from `list`; `taken` is the
// index the other player already holds (shown, but not choosable), or -1. Creating a new
// player adds it to `list` and the identity file. Returns the chosen index, or -1 when the
// player cancelled or closed the window.
int who_are_you(SDL_Surface* screen, identity_list* list, int taken, int player);

// The control hint at the top of player 1's (player == 1) or player 2's chooser, a line
// each; on a desktop it names the keys bound now.
std::vector<std::string> chooser_hint(int player);

// The chooser's group: "%s (Level %d)" per identity ("%s (already taken!)" for `taken`),
// then "-- New Player --" and "-- Cancel --", centred on the screen.
radio_group identity_group(SDL_Surface* screen, const identity_list& list, int taken);

// Asks for a name and a starting level (2 to 10) and adds the identity to `list` and the
// identity file. An empty name, or a window close, adds nothing.
void new_player(SDL_Surface* screen, identity_list* list);
