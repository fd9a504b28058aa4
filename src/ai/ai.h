// Computer players: the record each one fills in and the table of the built-in ones.
// A player never touches the real board or the falling piece: it studies copies of the
// board in a private record and acts only through the move requests it returns, the
// same codes the keys produce (0 none, 1 left, 2 right, 3 rotate, 4 drop).
#pragma once
#include <cstdint>

#include "board/grid.h"
#include "board/piece.h"
#include "core/rules.h"

// Move requests, shared with the keys.
enum { REQ_NONE = 0, REQ_LEFT = 1, REQ_RIGHT = 2, REQ_ROTATE = 3, REQ_DROP = 4 };

constexpr int MAX_DELAY_FACTOR = AI_DELAY_FACTOR_MAX;

struct AI_Player {
    const char* name;
    const char* description;
    // The next move request for the falling piece, from what the search found so far.
    int (*move)(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x, int y,
                int rot);
    // Advances the search by a short slice; must return within about a millisecond.
    void (*think)(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int x,
                  int y, int rot);
    // Starts the search for a new piece; a null state allocates a fresh private record.
    void* (*reset)(void* state, const Grid* g);
    int delay_factor;  // 0 automatic, else 1 (fastest) to MAX_DELAY_FACTOR (slowest)
    // Frees a private record when its game ends; null when the player keeps none.
    void (*release)(void* state);
    // Nonzero while the search for the current piece has work left; null counts as
    // always. The menu's demonstration naps while no search is going.
    int (*searching)(const void* state);
};

struct AI_Players {
    int32_t num_player;
    AI_Player* player;
};

// The table of the four built-in players, announced on standard output.
AI_Players* AI_Players_Setup();
void release_ai_players(AI_Players* players);
