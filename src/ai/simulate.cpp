#include "ai/simulate.h"

#include <cstring>

#include "core/log.h"
#include "board/placement.h"
#include "board/power.h"

namespace {

// Gravity expects every cell marked before a pass; it then decides what rests.
void mark_all_cells(Grid* g) {
    const int n = g->w * g->h;
    for (int i = 0; i < n; ++i) {
        if (g->fall[i] != FALL_MARKED) g->changed[i] = 1;
        g->fall[i] = FALL_MARKED;
    }
}

// Lets unsupported blocks fall row by row until everything rests; true when any fell.
bool let_blocks_fall(Grid* g) {
    bool fell = false;
    run_gravity(g);
    while (determine_falling(g)) {
        fall_down(g);
        cleanup_grid(g);
        run_gravity(g);
        fell = true;
    }
    return fell;
}

}  // namespace

int drop_piece_on_grid(Grid* board, const play_piece* piece, int x, int y, int rotation) {
    if (!valid_position(piece, x, y, rotation, board)) return -1;
    while (valid_position(piece, x, y + 1, rotation, board)) ++y;
    if (piece->special == -1) {
        paste_on_board(piece, x, y, rotation, board);
    } else {
        handle_special(piece, y, x, rotation, board);
        cleanup_grid(board);
    }
    // Fallen blocks may complete new rows, so clear and fall again until nothing moves.
    int total = 0;
    do {
        const int rows = check_tumblor(board);
        if (rows > 0) cleanup_grid(board);
        total += rows;
        mark_all_cells(board);
    } while (let_blocks_fall(board));
    return total;
}

void prepare_trial(Grid* trial, const Grid* board) {
    if (trial->contents && trial->w == board->w && trial->h == board->h) return;
    release_grid(trial);
    *trial = generate_board(board->w, board->h, 0);
}

void refresh_trial(Grid* trial, const Grid* board) {
    OBRIX_ASSERT(trial->w == board->w && trial->h == board->h);
    const std::size_t cells = static_cast<std::size_t>(board->w) * board->h;
    std::memcpy(trial->contents, board->contents, cells);
    std::memcpy(trial->fall, board->fall, cells);
}

bool occupied_or_outside(const Grid* g, int x, int y) {
    return !in_grid(*g, x, y) || g->contents[cell_index(*g, x, y)] != CELL_EMPTY;
}
