// Drawing of boards: incremental cell redraw with edges, and the falling animation.
#pragma once
#include "grid.h"
#include "piece.h"

void draw_grid(SDL_Surface* screen, const color_style* cs, Grid* g, int draw);
void draw_falling(SDL_Surface* screen, int tile, const Grid* g, int step);
