/*
 * Tests and writes a piece placed with its bitmap's cell (0, 0) at (col, row) in rotation rot,
 * where bitmap cell j + i * dim is column j and row i. valid_position is the check that a
 * placement fits, and paste_on_board then stores the piece as resting blocks. A vacated cell (255)
 * is not CELL_EMPTY, so it blocks placement until cleanup_grid empties it.
 */
#include "board/placement.h"

#include "core/log.h"

int valid_position(const play_piece* piece, int col, int row, int rot, const Grid* g) {
    OBRIX_ASSERT(rot >= 0 && rot < 4);
    const piece_shape* shape = piece->base;
    const std::vector<uint8_t>& bits = shape->bitmap[rot];
    for (int i = 0; i < shape->dim; ++i) {
        for (int j = 0; j < shape->dim; ++j) {
            if (!bits[j + i * shape->dim]) continue;
            const int x = col + j;
            const int y = row + i;
            // Any single block off the board or over a non-empty cell rejects the whole placement.
            if (!in_grid(*g, x, y) || g->contents[cell_index(*g, x, y)] != CELL_EMPTY) return 0;
        }
    }
    return 1;
}

void paste_on_board(const play_piece* piece, int col, int row, int rot, Grid* g) {
    OBRIX_ASSERT(rot >= 0 && rot < 4);
    const piece_shape* shape = piece->base;
    const std::vector<uint8_t>& bits = shape->bitmap[rot];
    for (int i = 0; i < shape->dim; ++i) {
        for (int j = 0; j < shape->dim; ++j) {
            const uint8_t v = bits[j + i * shape->dim];
            if (!v) continue;
            const int x = col + j;
            const int y = row + i;
            // Blocks outside the board are logged and skipped, and the rest of the piece is still
            // written.
            if (!in_grid(*g, x, y)) {
                log_line(__func__, "Serious consistency failure: dropping pieces.\n");
                continue;
            }
            OBRIX_ASSERT(v <= MAX_PIECE_BLOCKS);
            // The bitmap holds block numbers 1..num_blocks, so v picks that block's colour from
            // the piece's colormap.
            set_contents(g, x, y, piece->colormap[v]);
            set_fall(g, x, y, FALL_RESTING);
            // Each neighbour is marked changed too, because its drawn edge depends on this cell.
            mark_neighbours_changed(g, x, y);
        }
    }
}
