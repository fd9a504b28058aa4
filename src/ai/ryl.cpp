/*
 * Searches placements for the falling piece across many think calls, keeping its progress in
 * ryl_state so each call resumes where the last stopped. ryl_ai_reset must run first for each
 * piece: it rewinds the cursor and sizes the trial board. Each trial copies the real board, drops
 * the piece and keeps the lowest weight_board score. ryl_ai_move steers toward the best target
 * found so far, even mid-search.
 */
#include "ai/ryl.h"

#include <cstdlib>

#include "ai/ai.h"
#include "core/clock.h"
#include "core/log.h"
#include "ai/simulate.h"

namespace {

// Starting value of best, so the first fitting trial that scores below it becomes the target.
constexpr int32_t NO_WEIGHT_YET = 1 << 30;
// Rotation 0 starts this far left of the wall so shapes with empty left columns reach it.
constexpr int FIRST_COLUMN = -4;

// Columns at the walls cost less than the middle: blocks there block less.
int column_weight(const Grid* g, int x) { return x == 0 || x == g->w - 1 ? 7 : 9; }

// One placement: drop on a fresh copy of the real board, score it, move to the next.
void one_trial(ryl_state* s, const Grid* g, const play_piece* piece, int y) {
    // The previous drop changed the trial board, so it is recopied before every placement.
    refresh_trial(&s->trial, g);
    // -1 means the piece does not fit there, as at negative columns for shapes without empty left
    // columns; the cursor still advances.
    if (drop_piece_on_grid(&s->trial, piece, s->x, y, s->rot) != -1) {
        const int weight = weight_board(&s->trial);
        if (weight < s->best) {
            s->best = weight;
            s->best_x = s->x;
            s->best_rot = s->rot;
            // No weight is negative, so 0 cannot be beaten and the search stops early.
            if (weight == 0) s->done = 1;
        }
    }
    // Rotation 0 covers columns -4 to w-1 and later rotations start at 0; with w = 10 that is 14 +
    // 3 × 10 = 44 trials.
    if (++s->x == g->w) {
        s->x = 0;
        if (++s->rot == 4) s->done = 1;
    }
}

ryl_state* checked_state(void* state) {
    OBRIX_ASSERT(state != nullptr);
    return static_cast<ryl_state*>(state);
}

}  // namespace

int weight_board(const Grid* g) {
    const int w = g->w, h = g->h;
    int height = 0, holes = 0, same_colour = 0, garbage = 0;
    for (int x = 0; x < w; ++x) {
        int gap = 0;
        for (int y = h - 1; y >= 0; --y) {
            const uint8_t c = g->contents[cell_index(*g, x, y)];
            if (c == CELL_EMPTY) {
                ++gap;
                continue;
            }
            // With h = 20, a bottom-row block costs 2·1·9/3 = 6 in a middle column and 14/3 = 4 at
            // a wall.
            height += 2 * (h - y) * column_weight(g, x) / 3;
            // gap counts the empty cells just below this block, since rows are scanned upward: w =
            // 10, a block at y = 17 over 2 empty cells adds 3·3·10·2 = 180.
            if (gap > 0 && c != CELL_GARBAGE) holes += 3 * (h - y) * w * gap;
            gap = 0;
            // Column 1 is not compared with column 0.
            if (x >= 2 && g->contents[cell_index(*g, x - 1, y)] == c) ++same_colour;
            if (c == CELL_GARBAGE) ++garbage;
        }
    }
    // A board without garbage scores 0 whatever its shape.
    if (garbage == 0) return 0;
    return height + 2 * holes + 4 * same_colour;
}

void* ryl_ai_reset(void* state, const Grid* g) {
    ryl_state* s = static_cast<ryl_state*>(state);
    if (!s) s = static_cast<ryl_state*>(checked_calloc(1, sizeof(ryl_state), "retval"));
    s->done = 0;
    s->x = FIRST_COLUMN;
    s->rot = 0;
    s->best = NO_WEIGHT_YET;
    // Until some trial fits, the piece heads for the middle column in rotation 0.
    s->best_x = g->w / 2;
    s->best_rot = 0;
    prepare_trial(&s->trial, g);
    return s;
}

void ryl_ai_think(void* state, const Grid* g, play_piece* piece, play_piece*, int, int y, int) {
    ryl_state* s = checked_state(state);
    const uint32_t started = ticks();
    do {
        if (s->done) return;
        one_trial(s, g, piece, y);
    } while (ticks() == started);
}

void beginner_ai_think(void* state, const Grid* g, play_piece* piece, play_piece*, int, int y,
                       int) {
    ryl_state* s = checked_state(state);
    // At most one trial per call, and none unless the tick count is a multiple of 4.
    if (s->done || ticks() % 4 != 0) return;
    one_trial(s, g, piece, y);
}

int steer_to_target(int best_x, int best_rot, int done, int x, int rot) {
    if (rot != best_rot) return REQ_ROTATE;
    if (best_x < x) return REQ_LEFT;
    if (best_x > x) return REQ_RIGHT;
    // At the target the piece waits until the search is done, then drops.
    return done ? REQ_DROP : REQ_NONE;
}

int ryl_ai_move(void* state, const Grid*, play_piece*, play_piece*, int x, int, int rot) {
    const ryl_state* s = checked_state(state);
    return steer_to_target(s->best_x, s->best_rot, s->done, x, rot);
}

int ryl_ai_searching(const void* state) {
    return state && !static_cast<const ryl_state*>(state)->done;
}

void ryl_ai_release(void* state) {
    ryl_state* s = static_cast<ryl_state*>(state);
    if (!s) return;
    release_grid(&s->trial);
    std::free(s);
}
