// Drawing of boards: incremental cell redraw with edges, and the falling animation.
#pragma once
#include "board/grid.h"
#include "board/piece.h"
#include "display/color_style.h"

void draw_grid(SDL_Surface* screen, const color_style* cs, Grid* g, int draw);
void draw_falling(SDL_Surface* screen, int tile, const Grid* g, int step);

// Shared with piece drawing: one block tile at (x, y), and the edge images over the
// sides flagged in `sides` (top, left, bottom, right) of a tile_w x tile_h tile there.
void draw_tile(SDL_Surface* screen, const color_style* cs, int c, int x, int y);
void draw_tile_edges(SDL_Surface* screen, int x, int y, int tile_w, int tile_h,
                     const bool sides[4]);
