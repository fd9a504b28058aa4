// Velm: one placement per think call, explored outward from the piece's column, scored
// with a floating-point evaluation of the whole board, with an optional last-moment
// sideways slip of the landed piece under an overhang. Talks about it on stdout.
#pragma once
#include <cstdint>

#include "board/grid.h"
#include "board/piece.h"

struct velm_state {
    double best;        // evaluation of the best placement; -1.0 none yet; lower is better
    int32_t done;       // the search for this piece has finished
    int32_t best_x;     // target column
    int32_t best_rot;   // target rotation
    int32_t x;          // column of the placement being tried
    int32_t rot;        // rotation of the placement being tried
    int32_t best_slip;  // slip planned for the best placement: -1 left, +1 right, 0 none
    Grid trial;         // board copy for the simulated drops
};

// Lower is better: height, unevenness, covered holes, wells, garbage, the piece's row,
// less the square of the rows cleared.
double evalBoard(const Grid* g, int lines, int row);

void* velmReset(void* state, const Grid* g);
void velmCogitate(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                  int y, int rot);
int velmMove(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x, int y,
             int rot);
void velmRelease(void* state);
int velmSearching(const void* state);
