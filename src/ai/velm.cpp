#include "ai/velm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ai/ai.h"
#include "core/log.h"
#include "board/placement.h"
#include "ai/simulate.h"

namespace {

constexpr double NONE_YET = -1.0;

velm_state* checked_state(void* state) {
    OBRIX_ASSERT(state != nullptr);
    return static_cast<velm_state*>(state);
}

bool empty_cell(const Grid* g, int x, int y) { return !occupied_or_outside(g, x, y); }

// Some block above (x, y) in its column: the cell lies under an overhang.
bool covered(const Grid* g, int x, int y) {
    for (int r = std::min(y, g->h) - 1; r >= 0; --r)
        if (g->contents[cell_index(*g, x, r)] != CELL_EMPTY) return true;
    return false;
}

// Picks the placement this call tries; false when the call is spent without one.
bool choose_placement(velm_state* s, const play_piece* piece, int w, int px, int py) {
    if (s->best == NONE_YET) {
        s->x = px;
        s->rot = 0;
        return true;
    }
    s->rot = (s->rot + 1) % 4;
    if (s->rot != 0) {
        if (valid_position(piece, s->x, py, s->rot, &s->trial)) return true;
        if (s->x >= w && s->rot == 3) s->done = 1;
        return false;
    }
    if (s->x <= px) {
        // Leftward as long as the piece fits, then over to the right of the start.
        --s->x;
        if (valid_position(piece, s->x, py, 0, &s->trial)) return true;
        s->x = px + 1;
    } else {
        ++s->x;
    }
    return valid_position(piece, s->x, py, 0, &s->trial) != 0;
}

// The board with the piece pasted one column aside at the current row, or -1.0 when
// there is no cavity under an overhang there for it to slip into.
double slip_value(velm_state* s, const Grid* g, const play_piece* piece, int side, int lines,
                  int py) {
    const int sx = s->x + side;
    if (!empty_cell(g, sx, py) || !covered(g, sx, py)) return NONE_YET;
    if (!valid_position(piece, sx, py, s->rot, &s->trial)) return NONE_YET;
    std::printf(side < 0 ? "Velm: Trying to slip left.\n" : "Velm: Trying to slip right.\n");
    std::fflush(stdout);  // a diagnostic line shows when it happens, like every log line
    refresh_trial(&s->trial, g);
    paste_on_board(piece, sx, py, s->rot, &s->trial);
    return evalBoard(&s->trial, lines, py);
}

}  // namespace

double evalBoard(const Grid* g, int lines, int row) {
    const int w = g->w, h = g->h;
    int max_h = 0, min_h = h, sum_h = 0, holes = 0, garbage = 0;
    for (int x = 0; x < w; ++x) {
        int top = 0;
        while (top < h && g->contents[cell_index(*g, x, top)] == CELL_EMPTY) ++top;
        const int height = h - top;
        for (int y = top; y < h; ++y) {
            const uint8_t c = g->contents[cell_index(*g, x, y)];
            if (c == CELL_EMPTY) ++holes;
            if (c == CELL_GARBAGE) ++garbage;
        }
        max_h = std::max(max_h, height);
        min_h = std::min(min_h, height);
        sum_h += height;
    }
    const double mean = static_cast<double>(sum_h) / w;

    // Empty cells walled in on both sides; deeper ones weigh more.
    int wells = 0;
    for (int y = h - max_h; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (g->contents[cell_index(*g, x, y)] != CELL_EMPTY) continue;
            if (occupied_or_outside(g, x - 1, y) && occupied_or_outside(g, x + 1, y)) wells += y;
        }
    }

    double result = static_cast<double>(h) * max_h;
    result += mean;
    result += max_h - min_h;
    result += 2.0 * h * holes;
    result += wells;
    result += garbage;
    result += h - row;
    result -= static_cast<double>(lines) * lines;
    return result;
}

void* velmReset(void* state, const Grid* g) {
    velm_state* s = static_cast<velm_state*>(state);
    if (!s) s = static_cast<velm_state*>(checked_calloc(1, sizeof(velm_state), "retval"));
    s->best = NONE_YET;
    s->done = 0;
    prepare_trial(&s->trial, g);
    return s;
}

void velmCogitate(void* state, const Grid* g, play_piece* piece, play_piece*, int px, int py, int) {
    velm_state* s = checked_state(state);
    if (s->done) return;
    refresh_trial(&s->trial, g);
    const int w = g->w;
    if (!choose_placement(s, piece, w, px, py)) return;

    // Something right under the piece's corner: no time to search, head for open space.
    if (occupied_or_outside(g, px, py + 1)) {
        s->best_x = w - px < px ? px / 2 : px + (w - px) / 2;
        s->best_rot = s->rot;
        return;
    }

    const int lines = drop_piece_on_grid(&s->trial, piece, s->x, py, s->rot);
    if (lines == -1) return;
    const double e = evalBoard(&s->trial, lines, py);
    if (s->best != NONE_YET && !(e < s->best)) return;
    s->best = e;
    s->best_x = s->x;
    s->best_rot = s->rot;

    const double left = s->x > 0 ? slip_value(s, g, piece, -1, lines, py) : NONE_YET;
    const double right = s->x < w - 1 ? slip_value(s, g, piece, +1, lines, py) : NONE_YET;
    // A side that was not evaluated stays at -1.0, so a slip needs both sides looked at.
    if (left >= 0 && s->best > left && left <= right) {
        s->best_slip = -1;
        std::printf(": eval = %.3f left **", e);
    } else if (right >= 0 && s->best > right && right < left) {
        s->best_slip = +1;
        std::printf(": eval = %.3f right **", e);
    } else {
        s->best_slip = 0;
    }
}

int velmMove(void* state, const Grid* g, play_piece*, play_piece*, int x, int y, int rot) {
    const velm_state* s = checked_state(state);
    if (rot != s->best_rot) return REQ_ROTATE;
    if (x != s->best_x) return s->best_x > x ? REQ_RIGHT : REQ_LEFT;
    if (!s->done) return REQ_NONE;
    if (!occupied_or_outside(g, x, y + 1)) return REQ_DROP;
    if (s->best_slip == -1) return REQ_LEFT;
    if (s->best_slip == 1) return REQ_RIGHT;
    return REQ_DROP;
}

int velmSearching(const void* state) {
    return state && !static_cast<const velm_state*>(state)->done;
}

void velmRelease(void* state) {
    velm_state* s = static_cast<velm_state*>(state);
    if (!s) return;
    release_grid(&s->trial);
    std::free(s);
}
