// The opponent's board in a network game: a picture kept up to date from the peer's
// board messages.
#include "play/play.h"

bool opponent_cells_valid(const uint8_t* cells, size_t count, int num_color) {
    for (size_t i = 0; i < count; i++) {
        int c = cells[i];
        if (c != CELL_EMPTY && c != CELL_VACATED && c > num_color) return false;
    }
    return true;
}

void take_opponent_board(Grid* g, const uint8_t* cells) {
    const int n = g->w * g->h;
    for (int i = 0; i < n; i++) g->temp[i] = g->contents[i];
    for (int i = 0; i < n; i++) g->contents[i] = cells[i];
    for (int y = 0; y < g->h; y++) {
        for (int x = 0; x < g->w; x++) {
            const int i = cell_index(*g, x, y);
            if (g->contents[i] == g->temp[i]) continue;
            g->changed[i] = 1;
            mark_neighbours_changed(g, x, y);
            if (g->contents[i] == CELL_EMPTY) g->contents[i] = CELL_VACATED;
        }
    }
}
