// Drawing a falling piece: erases its old position and draws the new one.
#pragma once
#include <SDL/SDL.h>

#include "board/piece.h"
#include "display/color_style.h"

void draw_play_piece(SDL_Surface* screen, const color_style* cs, const play_piece* old_piece,
                     int ox, int oy, int orot, const play_piece* new_piece, int nx, int ny,
                     int nrot);
