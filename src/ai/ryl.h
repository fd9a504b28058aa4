// Simple Robot and Rovoveder: one search at two speeds. Every column and rotation of the
// falling piece is dropped on a board copy and scored with weight_board; the piece is
// steered to the smallest score.
#pragma once
#include <cstdint>

#include "board/grid.h"
#include "board/piece.h"

struct ryl_state {
    int32_t done;      // the search for this piece has finished
    int32_t best_x;    // target column
    int32_t best_rot;  // target rotation
    int32_t x;         // column of the next placement to try
    int32_t rot;       // rotation of the next placement to try
    int32_t best;      // smallest weight found so far
    Grid trial;        // board copy for the simulated drops
};

// Board weight, lower is better: high blocks, holes under piece blocks and same-coloured
// neighbours cost; a board without garbage is perfect (0).
int weight_board(const Grid* g);

void* ryl_ai_reset(void* state, const Grid* g);
// Rovoveder: as many placements as fit into the current millisecond.
void ryl_ai_think(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                  int y, int rot);
// Simple Robot: one placement per call, and only while the millisecond count is a
// multiple of 4.
void beginner_ai_think(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                       int y, int rot);
int ryl_ai_move(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x, int y,
                int rot);
void ryl_ai_release(void* state);
int ryl_ai_searching(const void* state);

// Rotate first, then steer toward the target column, and drop once the search is done.
// Double-Think moves by the same rule.
int steer_to_target(int best_x, int best_rot, int done, int x, int rot);
