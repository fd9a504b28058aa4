// A piece at grid coordinates: whether it fits, and writing it into a board. Shared by
// the play loop's landing and the computer players' simulated drops.
#pragma once
#include "board/grid.h"
#include "board/piece.h"

// 1 when every block of the piece, with its bitmap's cell (0, 0) on (col, row), lies on
// the board over an empty cell; 0 otherwise.
int valid_position(const play_piece* piece, int col, int row, int rot, const Grid* g);
// Writes the piece's colours into the board as resting blocks.
void paste_on_board(const play_piece* piece, int col, int row, int rot, Grid* g);
