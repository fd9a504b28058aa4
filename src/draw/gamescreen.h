// The game screen: layout, boards' background, scores, clock, next piece, pause box.
#pragma once
#include <SDL/SDL.h>

#include "board/grid.h"
#include "board/piece.h"
#include "display/color_style.h"
#include "display/display.h"

void load_adjust_symbols();
// The symbol of a result in the histories (RESULT_WON: up, RESULT_NEUTRAL: medium,
// RESULT_LOST: down), loaded on first use.
SDL_Surface* adjust_symbol(int result);
void draw_background(SDL_Surface* screen, int blockWidth, Grid* g, const int* level,
                     const int* my_adj, const int* their_adj, const char* const* names);
int draw_score(SDL_Surface* screen, int player);
void draw_next_piece(SDL_Surface* screen, const piece_style* ps, const color_style* cs,
                     const play_piece* old_piece, const play_piece* new_piece, int player);
// The clock in its box; the same value again draws nothing.
void draw_clock(int seconds);
// The clock drawn whatever it showed before: its box was drawn anew.
void draw_clock_again(int seconds);
// A short caption in the row under board i, in place of the player's name, and the name
// put back; the board itself is left alone.
void draw_board_caption(int i, const char* text, SDL_Color colour);
void draw_board_name(int i);
// A finished game's result for board i in words, low on the board: 0 "Won", 1 "Neutral",
// 2 "Lost"; any other value draws nothing.
void draw_outcome(int i, int result);
void draw_pause(int paused);
