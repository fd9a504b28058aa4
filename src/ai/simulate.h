// The board simulation every computer player shares: private board copies and the
// straight drop of a piece with the clearing and gravity that follow, run at once.
#pragma once
#include "board/grid.h"
#include "board/piece.h"

// Drops the piece straight down from (x, y) and settles the board completely: rows
// cleared, blocks fallen, chains resolved. Returns the rows cleared, or -1 (board left
// untouched) when the piece does not fit at (x, y) in that rotation.
int drop_piece_on_grid(Grid* board, const play_piece* piece, int x, int y, int rotation);

// Gives a private board copy the real board's size the first time it is needed.
void prepare_trial(Grid* trial, const Grid* board);
// Makes `trial` a copy of `board`'s blocks and their fall marks; both have one size.
void refresh_trial(Grid* trial, const Grid* board);

// A cell off the board counts as occupied: for the players it means the piece has
// reached a wall or the floor.
bool occupied_or_outside(const Grid* g, int x, int y);
