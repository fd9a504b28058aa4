// A note on the game screen for whoever watches a recorded game (that it is a replay, its
// speed, that it waits): short lines in the free column under the pause box, between two
// boards or left of a single one, each kept to the column's width.
#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

// Shows the lines at once and again whenever the game screen is drawn anew; no lines
// take the note away.
void set_viewer_note(const std::vector<std::string>& lines);
// Draws the note where the game screen's layout leaves room for it (the game screen
// calls this after its own drawing).
void draw_viewer_note();
// Where the note stands: under the pause box, from one board's frame to the other's (or
// from the screen's left edge to the single board's frame), down to the screen's bottom.
// Empty while no game screen is laid out (the menu's demonstration has no pause box).
SDL_Rect viewer_note_column();
