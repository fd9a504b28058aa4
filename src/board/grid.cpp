#include "board/grid.h"

#include <cstdlib>

#include "core/fastrand.h"
#include "core/log.h"
#include "core/options.h"

namespace {

uint8_t& contents_at(Grid* g, int x, int y) { return g->contents[cell_index(*g, x, y)]; }
uint8_t& fall_at(Grid* g, int x, int y) { return g->fall[cell_index(*g, x, y)]; }

// ---- gravity pass state: fixed tables, no allocation -------------------------------

// One flag per row telling whether it holds garbage, plus the floor below the bottom row.
uint8_t garbage_row[GRID_MAX_H + 1];

struct PendingEntry {
    uint8_t x, y, pull;
};
// Every cell turns resting at most once per pass and then pushes at most three
// neighbours, so this many entries can never be pending at once.
constexpr int PENDING_MAX = 3 * GRID_MAX_W * GRID_MAX_H;
PendingEntry pending[PENDING_MAX];
int pending_count = 0;

void push_pending(int x, int y, uint8_t pull) {
    OBRIX_ASSERT(pending_count < PENDING_MAX);
    pending[pending_count++] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), pull};
}

// Pushes (x, y) when it holds value c and does not rest yet.
void push_if_same(Grid* g, int x, int y, uint8_t c, uint8_t pull) {
    if (contents_at(g, x, y) == c && fall_at(g, x, y) != FALL_RESTING) push_pending(x, y, pull);
}

// Gives support to (x, y) and everything stacked on it; same-valued neighbours are
// queued. Returns 1 when a block that was falling came to rest.
int support_step(Grid* g, int x, int y, bool from_anchor) {
    int landed = 0;
    if (y == 0) {
        if (from_anchor && fall_at(g, x, y) == FALL_FALLING) landed = 1;
        set_fall(g, x, y, FALL_RESTING);
        return landed;
    }
    for (int row = y; row >= 0; row--) {
        uint8_t c = contents_at(g, x, row);
        uint8_t f = fall_at(g, x, row);
        if (c == CELL_EMPTY || f == FALL_RESTING) break;
        if (f == FALL_FALLING) landed = 1;
        set_fall(g, x, row, FALL_RESTING);
        uint8_t pull = (f == FALL_FALLING || c == CELL_GARBAGE) ? 1 : 0;
        if (x > 0) push_if_same(g, x - 1, row, c, pull);
        if (x < g->w - 1) push_if_same(g, x + 1, row, c, pull);
        if (row < g->h - 1) push_if_same(g, x, row + 1, c, pull);
    }
    return landed;
}

int drain_pending(Grid* g) {
    int landed = 0;
    while (pending_count > 0) {
        PendingEntry e = pending[--pending_count];
        uint8_t c = contents_at(g, e.x, e.y);
        OBRIX_ASSERT(c);
        uint8_t f = fall_at(g, e.x, e.y);
        if (f == FALL_RESTING) continue;
        // A block that rested before this pass does not catch a falling one.
        if (f == FALL_FALLING && e.pull == 0) continue;
        landed |= support_step(g, e.x, e.y, false);
    }
    return landed;
}

bool row_has_garbage(Grid* g, int y) {
    for (int x = 0; x < g->w; x++)
        if (contents_at(g, x, y) == CELL_GARBAGE) return true;
    return false;
}

void fill_initial_garbage(Grid* g, int level) {
    int effective = Options.double_difficulty ? level : level / 2;
    int first = g->h - effective - 2;
    if (first <= 1)
        first = 2;
    else if (first >= g->h)
        first = g->h - 1;
    for (int y = first; y < g->h; y++) {
        for (int n = 0; n < g->w / 2; n++) {
            int x;
            do {
                x = FastRandom(static_cast<uint16_t>(g->w));
            } while (contents_at(g, x, y) == CELL_GARBAGE);
            set_contents(g, x, y, CELL_GARBAGE);
        }
    }
}

}  // namespace

void set_contents(Grid* g, int x, int y, uint8_t v) {
    int i = cell_index(*g, x, y);
    if (g->contents[i] != v) g->changed[i] = 1;
    g->contents[i] = v;
}

void set_fall(Grid* g, int x, int y, uint8_t v) {
    int i = cell_index(*g, x, y);
    if (g->fall[i] != v) g->changed[i] = 1;
    g->fall[i] = v;
}

void mark_neighbours_changed(Grid* g, int x, int y) {
    if (x > 0) g->changed[cell_index(*g, x - 1, y)] = 1;
    if (y > 0) g->changed[cell_index(*g, x, y - 1)] = 1;
    if (x < g->w - 1) g->changed[cell_index(*g, x + 1, y)] = 1;
    if (y < g->h - 1) g->changed[cell_index(*g, x, y + 1)] = 1;
}

Grid generate_board(int w, int h, int level) {
    // The gravity pass's tables are fixed; refuse boards they cannot hold.
    OBRIX_ASSERT(w >= 1 && w <= GRID_MAX_W && h >= 1 && h <= GRID_MAX_H);
    Grid retval{};
    retval.w = w;
    retval.h = h;
    std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    retval.contents = static_cast<uint8_t*>(checked_calloc(cells, 1, "retval.contents"));
    retval.fall = static_cast<uint8_t*>(checked_calloc(cells, 1, "retval.fall"));
    retval.changed = static_cast<uint8_t*>(checked_calloc(cells, 1, "retval.changed"));
    retval.temp = static_cast<uint8_t*>(checked_calloc(cells, 1, "retval.temp"));
    if (level != 0) fill_initial_garbage(&retval, level);
    return retval;
}

void release_grid(Grid* g) {
    std::free(g->contents);
    std::free(g->fall);
    std::free(g->changed);
    std::free(g->temp);
    *g = Grid{};
}

void cleanup_grid(Grid* g) {
    for (int y = 0; y < g->h; y++)
        for (int x = 0; x < g->w; x++)
            if (contents_at(g, x, y) == CELL_VACATED) set_contents(g, x, y, CELL_EMPTY);
}

int check_tumblor(Grid* g) {
    int rows = 0;
    for (int y = g->h - 1; y >= 0; y--) {
        bool full = true;
        for (int x = 0; x < g->w && full; x++)
            if (contents_at(g, x, y) == CELL_EMPTY) full = false;
        if (!full) continue;
        for (int x = 0; x < g->w; x++) set_contents(g, x, y, CELL_VACATED);
        rows++;
    }
    return rows;
}

int run_gravity(Grid* g) {
    OBRIX_ASSERT(g->w >= 1 && g->w <= GRID_MAX_W && g->h >= 1 && g->h <= GRID_MAX_H);
    for (int y = 0; y < g->h; y++) {
        garbage_row[y] = row_has_garbage(g, y) ? 1 : 0;
        for (int x = 0; x < g->w; x++)
            if (fall_at(g, x, y) == FALL_RESTING) set_fall(g, x, y, FALL_MARKED);
    }
    garbage_row[g->h] = 1;  // the floor

    int landed = 0;
    pending_count = 0;
    for (int y = g->h - 1; y >= 0; y--) {
        for (int x = 0; x < g->w; x++) {
            uint8_t c = contents_at(g, x, y);
            if (c == CELL_EMPTY) continue;
            if (c != CELL_GARBAGE && y != g->h - 1) continue;
            // Garbage anchors only in the unbroken band of garbage rows above the floor.
            if (c == CELL_GARBAGE && !garbage_row[y + 1]) {
                garbage_row[y] = 0;
                continue;
            }
            if (fall_at(g, x, y) == FALL_RESTING) continue;
            landed |= support_step(g, x, y, true);
            landed |= drain_pending(g);
        }
    }

    // Still marked: lost its support. Stored quietly; the block is redrawn when it moves.
    int cells = g->w * g->h;
    for (int i = 0; i < cells; i++)
        if (g->fall[i] == FALL_MARKED) g->fall[i] = FALL_FALLING;
    return landed;
}

int determine_falling(const Grid* g) {
    int cells = g->w * g->h;
    for (int i = 0; i < cells; i++)
        if (g->contents[i] != CELL_EMPTY && g->fall[i] == FALL_FALLING) return 1;
    return 0;
}

void fall_down(Grid* g) {
    for (int y = g->h - 1; y >= 1; y--) {
        for (int x = 0; x < g->w; x++) {
            uint8_t above = contents_at(g, x, y - 1);
            if (above == CELL_EMPTY || fall_at(g, x, y - 1) != FALL_FALLING) continue;
            // Spelled out so a failure names the cell the block fell into, in these words.
            // clang-format off
            OBRIX_ASSERT(((*g).contents[(x) + ((y)*((*g).w))]) == 0 ||
                         ((*g).contents[(x) + ((y)*((*g).w))]) == 255);
            // clang-format on
            set_contents(g, x, y, above);
            set_contents(g, x, y - 1, CELL_VACATED);
            set_fall(g, x, y, FALL_FALLING);
        }
    }
}

void add_garbage(Grid* g) {
    for (int y = 0; y < g->h - 1; y++) {
        for (int x = 0; x < g->w; x++) {
            uint8_t below = contents_at(g, x, y + 1);
            set_contents(g, x, y, below);
            set_fall(g, x, y, FALL_RESTING);
            if (below == CELL_EMPTY) set_contents(g, x, y, CELL_VACATED);
            g->changed[cell_index(*g, x, y)] = 1;
        }
    }
    int bottom = g->h - 1;
    for (int x = 0; x < g->w; x++) {
        if (FastRandom(100) <= 49) {  // half the cells, written as the rules give it
            set_contents(g, x, bottom, CELL_GARBAGE);
            if (bottom > 0) {
                uint8_t above = contents_at(g, x, bottom - 1);
                if (above != CELL_EMPTY && above != CELL_VACATED)
                    set_contents(g, x, bottom - 1, CELL_GARBAGE);
            }
        } else {
            set_contents(g, x, bottom, CELL_VACATED);
        }
        set_fall(g, x, bottom, FALL_RESTING);
        g->changed[cell_index(*g, x, bottom)] = 1;
    }
    for (int j = 0; j < g->h; j++) {
        for (int i = 0; i < g->w; i++) {
            // Spelled out so a failure names the cell left unmarked, in these words.
            // clang-format off
            OBRIX_ASSERT(((*g).changed[(i) + ((j)*((*g).w))]));
            OBRIX_ASSERT(((*g).fall[(i) + ((j)*((*g).w))]) == 1);
            // clang-format on
        }
    }
}
