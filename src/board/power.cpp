// Power pieces act on the board instead of being pasted: the bomb blasts its
// neighbours, the drip repaints in the board's most common colour, the down arrow
// pushes blocks into the lowest hole, the skull removes same-coloured groups.
#include "board/power.h"

#include "core/log.h"

namespace {

// The drip's colour, set by most_common_color before the repaint.
int most_common = 1;

// Row i and column j of the rotation's bitmap, nonzero wherever the shape has a block.
bool in_footprint_bitmap(const play_piece* piece, int rot, int i, int j) {
    const piece_shape* shape = piece->base;
    return shape->bitmap[rot][j + i * shape->dim] != 0;
}

// Cells of the footprint that lie on the board, rows from the top, columns from the left.
template <typename Fn>
void for_each_footprint_cell(const play_piece* piece, int column, int row, int rot, const Grid* g,
                             Fn fn) {
    // Off-board footprint cells are skipped without a message, unlike in paste_on_board.
    OBRIX_ASSERT(rot >= 0 && rot < 4);
    const int dim = piece->base->dim;
    for (int i = 0; i < dim; ++i) {
        for (int j = 0; j < dim; ++j) {
            if (!in_footprint_bitmap(piece, rot, i, j)) continue;
            const int x = column + j;
            const int y = row + i;
            if (in_grid(*g, x, y)) fn(x, y);
        }
    }
}

uint8_t value_at(const Grid* g, int x, int y) { return g->contents[cell_index(*g, x, y)]; }

// Flood fill from (x, y) that recolours connected blocks to most_common. It stops at empty,
// garbage and already-repainted cells, and those stopping cells are still marked changed so their
// edges redraw.
void repaint_recurse(int x, int y, Grid* g) {
    if (!in_grid(*g, x, y)) return;
    g->changed[cell_index(*g, x, y)] = 1;
    const uint8_t a = value_at(g, x, y);
    if (a == CELL_EMPTY || a == CELL_GARBAGE || a == most_common) return;
    set_contents(g, x, y, static_cast<uint8_t>(most_common));
    repaint_recurse(x - 1, y, g);
    repaint_recurse(x + 1, y, g);
    repaint_recurse(x, y - 1, g);
    repaint_recurse(x, y + 1, g);
}

}  // namespace

// Runs in two passes. The first vacates every on-board footprint cell, and only then is fn applied
// to the four neighbours of each, so fn sees the footprint's own cells as vacated. Neighbours may
// lie off the board, so fn must check in_grid itself.
void find_on_board(const play_piece* piece, int column, int row, int rot, Grid* g,
                   void (*fn)(int x, int y, Grid* g)) {
    for_each_footprint_cell(piece, column, row, rot, g,
                            [g](int x, int y) { set_contents(g, x, y, CELL_VACATED); });
    for_each_footprint_cell(piece, column, row, rot, g, [g, fn](int x, int y) {
        fn(x - 1, y, g);
        fn(x + 1, y, g);
        fn(x, y - 1, g);
        fn(x, y + 1, g);
    });
}

// Vacates any on-board cell, garbage and empty cells included.
void bomb_fun(int x, int y, Grid* g) {
    if (in_grid(*g, x, y)) set_contents(g, x, y, CELL_VACATED);
}

// Flood fill over the 4-connected cells equal to c. A visited cell becomes vacated, which no
// longer equals c, and this ends the recursion.
void colorkill_recurse(int x, int y, Grid* g, int c) {
    if (!in_grid(*g, x, y)) return;
    g->changed[cell_index(*g, x, y)] = 1;
    if (value_at(g, x, y) != c) return;
    set_contents(g, x, y, CELL_VACATED);
    colorkill_recurse(x - 1, y, g, c);
    colorkill_recurse(x + 1, y, g, c);
    colorkill_recurse(x, y - 1, g, c);
    colorkill_recurse(x, y + 1, g, c);
}

// Removes the whole group of the touched neighbour's colour. For example, a neighbour of colour 5
// joined to two more 5s leaves three vacated cells. Empty, garbage and vacated cells start no
// group.
void colorkill_fun(int x, int y, Grid* g) {
    if (!in_grid(*g, x, y)) return;
    g->changed[cell_index(*g, x, y)] = 1;
    const uint8_t c = value_at(g, x, y);
    if (c == CELL_EMPTY || c == CELL_GARBAGE || c == CELL_VACATED) return;
    set_contents(g, x, y, CELL_VACATED);
    colorkill_recurse(x - 1, y, g, c);
    colorkill_recurse(x + 1, y, g, c);
    colorkill_recurse(x, y - 1, g, c);
    colorkill_recurse(x, y + 1, g, c);
}

void repaint_fun(int x, int y, Grid* g) { repaint_recurse(x, y, g); }

// count has 255 slots, for indices 0..254, but only colours 2..254 are tallied. The strict ">"
// keeps the first maximum, so counts of 4 for colour 3 and 4 for colour 7 give 3.
int most_common_color(const Grid* g) {
    // Vacated cells are no colour: painting with 255 would make the drip erase blocks.
    int count[CELL_VACATED] = {};
    const int n = g->w * g->h;
    for (int i = 0; i < n; ++i) {
        const uint8_t v = g->contents[i];
        if (v >= 2 && v < CELL_VACATED) ++count[v];
    }
    most_common = 1;
    int best = 0;
    for (int v = 2; v < CELL_VACATED; ++v) {
        if (count[v] > best) {
            best = count[v];
            most_common = v;
        }
    }
    return most_common;
}

// For each footprint cell, vacates it and then, if the cell below (b) holds anything, moves that
// block into the lowest empty cell of the column. The scan runs up from the bottom row to the
// first empty cell. For example, with h = 20, b = 11 and rows 15..19 full, the block lands in row
// 14; cells between keep their contents. Vacated cells count as filled in the scan.
void push_down(const play_piece* piece, int column, int row, int rot, Grid* g) {
    for_each_footprint_cell(piece, column, row, rot, g, [g](int x, int y) {
        set_contents(g, x, y, CELL_VACATED);
        const int b = y + 1;
        if (b >= g->h || value_at(g, x, b) == CELL_EMPTY) return;
        int l = g->h - 1;
        while (value_at(g, x, l) != CELL_EMPTY && l > b) --l;
        if (l == b) return;
        set_contents(g, x, l, value_at(g, x, b));
        set_contents(g, x, b, CELL_VACATED);
    });
}

void handle_special(const play_piece* piece, int row, int column, int rot, Grid* g) {
    switch (piece->special) {
        case POWER_BOMB: find_on_board(piece, column, row, rot, g, bomb_fun); break;
        case POWER_DRIP:
            // Must run first: repaint_recurse reads the colour that most_common_color stores.
            most_common_color(g);
            find_on_board(piece, column, row, rot, g, repaint_fun);
            break;
        case POWER_ARROW: push_down(piece, column, row, rot, g); break;
        case POWER_SKULL: find_on_board(piece, column, row, rot, g, colorkill_fun); break;
        default: break;
    }
}
