// Choosing a computer opponent and how fast it plays.
#pragma once
#include <SDL/SDL.h>

#include "ai/ai.h"
#include "menu/radio.h"

// The chooser's group: "\"name\" : description" per player, then "-- Cancel --",
// centred on the screen.
radio_group ai_group(SDL_Surface* screen, const AI_Players& players);

// Shows `prompt` under "Choose a Computer Player" above the players. Returns the chosen
// player's index, or -1 when the user cancelled or closed the window.
int pick_an_ai(SDL_Surface* screen, const char* prompt, const AI_Players* players);

// Asks for the computer player's delay factor: 0 (set automatically) to 100 (slowest);
// empty or unreadable input gives 0, and -1 means the player cancelled (Escape). The
// prompt stays on the screen.
int pick_ai_factor(SDL_Surface* screen);
