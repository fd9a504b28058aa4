/*
 * Searches placements for the falling piece and, on each board that one leaves, placements for the
 * next piece, a few steps per call to double_ai_think. The record keeps the loop counters between
 * calls, so the search resumes where it stopped. double_ai_reset must run first for each piece: it
 * allocates or reuses the record and prepares both trial grids from the board. double_ai_move
 * steers toward the best placement recorded so far.
 */
#include "ai/double_think.h"

#include <cstdlib>

#include "core/clock.h"
#include "core/log.h"
#include "ai/ryl.h"
#include "ai/simulate.h"

namespace {

// Starting value of best; a two-piece score below it replaces it.
constexpr int32_t NO_SCORE_YET = 1 << 30;
// Columns run from -4 to w - 1; placements that do not fit are refused by drop_piece_on_grid
// returning -1.
constexpr int FIRST_COLUMN = -4;
// The next piece is tried in its first two rotations only.
constexpr int NEXT_PIECE_ROTATIONS = 2;

double_state* checked_state(void* state) {
    OBRIX_ASSERT(state != nullptr);
    return static_cast<double_state*>(state);
}

void record(double_state* s, int score) {
    s->best = score;
    s->best_x = s->x1;
    s->best_rot = s->rot1;
}

// Column first, then rotation. With w = 10 that gives 14 columns by 4 rotations, 56 placements,
// before done is set.
void next_first_placement(double_state* s, int w) {
    if (++s->x1 < w) return;
    s->x1 = FIRST_COLUMN;
    if (++s->rot1 < 4) return;
    s->rot1 = 0;
    s->done = 1;
}

// After both rotations of the next piece, the search goes back to the falling piece's next
// placement.
void next_second_placement(double_state* s, int w) {
    if (++s->x2 < w) return;
    s->x2 = FIRST_COLUMN;
    if (++s->rot2 < NEXT_PIECE_ROTATIONS) return;
    s->rot2 = 0;
    s->first_piece = 1;
    next_first_placement(s, w);
}

// Each placement starts from a fresh copy of the board. When it fits, the next-piece loop restarts
// and first_piece stays clear, so the following steps work on trial1.
void try_falling_piece(double_state* s, const Grid* g, const play_piece* piece, int y) {
    refresh_trial(&s->trial1, g);
    if (drop_piece_on_grid(&s->trial1, piece, s->x1, y, s->rot1) == -1) {
        next_first_placement(s, g->w);
        return;
    }
    s->x2 = FIRST_COLUMN;
    s->rot2 = 0;
    s->first_piece = 0;
    const int score = weight_board(&s->trial1);
    // No garbage left after this piece alone: nothing can beat it.
    if (score <= 0) {
        record(s, score);
        s->done = 1;
    }
}

void try_next_piece(double_state* s, const play_piece* next, int y) {
    // trial2 is refreshed each time because dropping a piece changes it.
    refresh_trial(&s->trial2, &s->trial1);
    if (drop_piece_on_grid(&s->trial2, next, s->x2, y, s->rot2) != -1) {
        // The + 1 ranks every two-piece result behind a one-piece clear.
        const int score = weight_board(&s->trial2) + 1;
        // The strict < keeps the earliest placement on ties.
        if (score < s->best) record(s, score);
    }
    // The search advances whether or not the next piece fitted.
    next_second_placement(s, s->trial1.w);
}

}  // namespace

void* double_ai_reset(void* state, const Grid* g) {
    double_state* s = static_cast<double_state*>(state);
    if (!s) s = static_cast<double_state*>(checked_calloc(1, sizeof(double_state), "retval"));
    s->done = 0;
    // Until a score is recorded, move steers toward the middle column in rotation 0.
    s->best_x = g->w / 2;
    s->best_rot = 0;
    s->best = NO_SCORE_YET;
    s->first_piece = 1;
    s->x1 = FIRST_COLUMN;
    s->rot1 = 0;
    s->x2 = FIRST_COLUMN;
    s->rot2 = 0;
    prepare_trial(&s->trial1, g);
    prepare_trial(&s->trial2, g);
    return s;
}

void double_ai_think(void* state, const Grid* g, play_piece* piece, play_piece* next_piece, int,
                     int y, int) {
    double_state* s = checked_state(state);
    const uint32_t started = ticks();
    // At least one step runs, and steps continue while ticks() still shows the starting
    // millisecond.
    do {
        if (s->done) return;
        if (s->first_piece)
            try_falling_piece(s, g, piece, y);
        else
            try_next_piece(s, next_piece, y);
    } while (ticks() == started);
}

int double_ai_move(void* state, const Grid*, play_piece*, play_piece*, int x, int, int rot) {
    const double_state* s = checked_state(state);
    return steer_to_target(s->best_x, s->best_rot, s->done, x, rot);
}

int double_ai_searching(const void* state) {
    // A null record reports no search going.
    return state && !static_cast<const double_state*>(state)->done;
}

void double_ai_release(void* state) {
    double_state* s = static_cast<double_state*>(state);
    if (!s) return;
    // Both trial grids are released before the record itself is freed.
    release_grid(&s->trial1);
    release_grid(&s->trial2);
    std::free(s);
}
