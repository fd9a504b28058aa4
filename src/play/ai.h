// The calling contract of computer players, as the play loop uses it. The players and
// their table arrive with the computer-player module.
#pragma once
#include "grid.h"
#include "piece.h"

struct AI_Player {
    const char* name;
    const char* description;
    int (*move)(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                int y, int rot);
    void (*think)(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                  int y, int rot);
    void* (*reset)(void* state, const Grid* g);
    int delay_factor;
};
