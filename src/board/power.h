// Power pieces: what a bomb, drip, down arrow or skull does to the board when it lands.
#pragma once
#include "board/grid.h"
#include "board/piece.h"

// The power pieces' kinds: a piece's `special`, -1 for an ordinary piece.
enum { POWER_BOMB = 0, POWER_DRIP = 1, POWER_ARROW = 2, POWER_SKULL = 3 };

// What the power piece does where it landed; the caller plays its sound. Note the order:
// row before column here, column before row in find_on_board. The rules name them so;
// both are right as they stand.
void handle_special(const play_piece* piece, int row, int column, int rot, Grid* g);
void find_on_board(const play_piece* piece, int column, int row, int rot, Grid* g,
                   void (*fn)(int x, int y, Grid* g));
void bomb_fun(int x, int y, Grid* g);
void colorkill_fun(int x, int y, Grid* g);
void repaint_fun(int x, int y, Grid* g);
void colorkill_recurse(int x, int y, Grid* g, int c);
// The colour the drip repaints with: the most frequent block colour of the board, the
// lowest on a tie, garbage (1) on a board without coloured blocks. Kept for repaint_fun.
int most_common_color(const Grid* g);
void push_down(const play_piece* piece, int column, int row, int rot, Grid* g);
