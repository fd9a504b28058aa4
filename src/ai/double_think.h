// Double-Think: looks two pieces ahead. Every placement of the falling piece is dropped,
// then placements of the next piece are tried on the result, and the first placement is
// judged by the best board reachable after both (scored with weight_board).
#pragma once
#include <cstdint>

#include "board/grid.h"
#include "board/piece.h"

struct double_state {
    int32_t done;         // the search for this piece has finished
    int32_t best_x;       // target column for the falling piece
    int32_t best_rot;     // target rotation for the falling piece
    int32_t best;         // smallest score found so far
    int32_t first_piece;  // set while a falling-piece placement is to be tried next
    int32_t x1;           // column of the falling piece's placement
    int32_t rot1;         // rotation of the falling piece's placement
    Grid trial1;          // board after dropping the falling piece at (x1, rot1)
    int32_t x2;           // column of the next piece's placement
    int32_t rot2;         // rotation of the next piece's placement
    Grid trial2;          // board on which the next piece is tried
};

void* double_ai_reset(void* state, const Grid* g);
// Runs search steps for the rest of the current millisecond.
void double_ai_think(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                     int y, int rot);
int double_ai_move(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                   int y, int rot);
void double_ai_release(void* state);
int double_ai_searching(const void* state);
