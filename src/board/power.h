// Power pieces: what a bomb, drip, down arrow or skull does to the board when it lands.
#pragma once
#include "board/grid.h"
#include "board/piece.h"
#include "sound/sound.h"

extern int most_common;

void handle_special(const play_piece* piece, int row, int column, int rot, Grid* g,
                    const sound_style* ss);
void find_on_board(const play_piece* piece, int column, int row, int rot, Grid* g,
                   void (*fn)(int x, int y, Grid* g));
void bomb_fun(int x, int y, Grid* g);
void colorkill_fun(int x, int y, Grid* g);
void repaint_fun(int x, int y, Grid* g);
void colorkill_recurse(int x, int y, Grid* g, int c);
void most_common_color(const Grid* g);
void push_down(const play_piece* piece, int column, int row, int rot, Grid* g);
