// The falling piece: coordinates, fit tests, starting position, move requests, the fall
// tick with its settle delay, and the landing that writes the piece into the board.
#include "core/log.h"
#include "core/options.h"
#include "core/rules.h"
#include "play/play.h"
#include "board/power.h"
#include "play/presenter.h"

PlayState State[2];
PiecePos pos[2];

namespace {

// Pieces are positioned as if a cell were 20 pixels, whatever the tile: the fit test
// looks 19 pixels down for the second row a piece may overlap, and a drop falls 20.
constexpr int CELL_SPAN = 19;
constexpr int DROP_STEP = 20;
// A sideways move may slip down this many pixels to get past a ledge.
constexpr int SLIDE_MAX = 9;

bool fits(int p, int blockWidth, const Grid* g, int rot, int x, int y) {
    return valid_screen_position(&State[p].piece, blockWidth, g, rot, x, y) != 0;
}

void move_sideways(int p, int blockWidth, const Grid* g, int dx) {
    PiecePos& pp = pos[p];
    for (int k = 0; k <= SLIDE_MAX; ++k) {
        if (fits(p, blockWidth, g, pp.rot, pp.x + dx, pp.y + k)) {
            pp.x += dx;
            pp.y += k;
            State[p].settle_deadline = 0;
            return;
        }
    }
}

void rotate(int p, int blockWidth, const Grid* g) {
    PiecePos& pp = pos[p];
    State[p].rotate_armed = 0;
    const int r = (pp.rot + 1) % 4;
    const int tries[5][2] = {
        {0, 0}, {-blockWidth, 0}, {blockWidth, 0}, {0, blockWidth}, {0, -blockWidth}};
    const int n_tries = Options.upward_rotation ? 5 : 4;
    for (int i = 0; i < n_tries; ++i) {
        const int x = pp.x + tries[i][0];
        const int y = pp.y + tries[i][1];
        if (fits(p, blockWidth, g, r, x, y)) {
            pp.x = x;
            pp.y = y;
            pp.rot = r;
            State[p].settle_deadline = 0;
            return;
        }
    }
}

void drop(int p, int blockWidth, const Grid* g) {
    PiecePos& pp = pos[p];
    if (fits(p, blockWidth, g, pp.rot, pp.x, pp.y + blockWidth)) pp.y += blockWidth;
    State[p].fall_step = DROP_STEP;
    State[p].drop_armed = 0;
}

// Writes the landed piece into the board (or lets a power piece act on it).
void land(int p, int blockWidth, Grid* g, Presenter& shown, uint32_t now) {
    PlayState& st = State[p];
    PiecePos& pp = pos[p];
    st.settle_deadline = 0;
    shown.piece_landed(p);

    // The board may have risen under a blocked piece (a garbage row came in).
    const int blocked_y = pp.y;
    while (!fits(p, blockWidth, g, pp.rot, pp.x, pp.y) && pp.y >= 1) --pp.y;
    const bool placed = fits(p, blockWidth, g, pp.rot, pp.x, pp.y);
    if (!placed) {
        // No room anywhere above: writing it would overwrite blocks, so the piece is lost
        // and the next one tops out.
        pp.y = blocked_y;
        log_line(__func__, "No room left for the landing piece: dropped.\n");
    }
    shown.landed_piece_placed(p);

    if (placed) {
        int row = 0, col = 0;
        screen_to_exact_grid_coords(g, blockWidth, pp.x, pp.y, &row, &col);
        if (st.piece.special == -1) {
            paste_on_board(&st.piece, col, row, pp.rot, g);
        } else {
            handle_special(&st.piece, row, col, pp.rot, g);
            shown.power_used(p, st.piece.special);
        }
    }
    shown.board_changed(p);
    cleanup_grid(g);

    st.falling = 0;
    st.fall_step = 0;
    st.controllable = 0;
    st.settle_phase = SETTLE_CLEAR;
    st.next_settle = now;
}

}  // namespace

void screen_to_grid_coords(const Grid* g, int blockWidth, int screen_x, int screen_y, int* row,
                           int* col) {
    int dx = screen_x - g->board.x;
    int dy = screen_y - g->board.y;
    // Truncating division would fold the row above the board into row 0.
    if (dx < 0) dx -= CELL_SPAN;
    if (dy < 0) dy -= CELL_SPAN;
    *row = dy / blockWidth;
    *col = dx / blockWidth;
}

void screen_to_exact_grid_coords(const Grid* g, int blockWidth, int screen_x, int screen_y,
                                 int* row, int* col) {
    screen_x -= g->board.x;
    screen_y -= g->board.y;
    OBRIX_ASSERT(screen_x % blockWidth == 0);
    OBRIX_ASSERT(screen_y % blockWidth == 0);
    *row = screen_y / blockWidth;
    *col = screen_x / blockWidth;
}

int valid_screen_position(const play_piece* piece, int blockWidth, const Grid* g, int rot,
                          int screen_x, int screen_y) {
    int row = 0, col = 0;
    screen_to_grid_coords(g, blockWidth, screen_x, screen_y, &row, &col);
    if (!valid_position(piece, col, row, rot, g)) return 0;
    int row2 = 0;
    screen_to_grid_coords(g, blockWidth, screen_x, screen_y + CELL_SPAN, &row2, &col);
    if (row2 == row) return 1;
    return valid_position(piece, col, row2, rot, g);
}

Placement place_this_piece(int p, int blockWidth, Grid* grids) {
    const Grid* g = &grids[p];
    PiecePos& pp = pos[p];
    pp.x = pp.old_x = g->board.x + g->board.w / 2;
    for (int n = 0; n >= -2; --n) {
        for (int rot = 0; rot < 4; ++rot) {
            pp.y = pp.old_y = g->board.y + n * blockWidth;
            pp.rot = pp.old_rot = rot;
            if (fits(p, blockWidth, g, rot, pp.x, pp.y)) return PIECE_PLACED;
        }
    }
    return PIECE_NO_ROOM;
}

void execute_request(int p, int blockWidth, Grid* grids) {
    const Grid* g = &grids[p];
    switch (pos[p].request) {
        case REQ_LEFT: move_sideways(p, blockWidth, g, -blockWidth); break;
        case REQ_RIGHT: move_sideways(p, blockWidth, g, blockWidth); break;
        case REQ_ROTATE: rotate(p, blockWidth, g); break;
        case REQ_DROP: drop(p, blockWidth, g); break;
        default: break;
    }
}

int fall_step(int p, int blockWidth, Grid* grids, Presenter& shown, uint32_t now) {
    PlayState& st = State[p];
    PiecePos& pp = pos[p];
    Grid* g = &grids[p];
    for (int s = st.fall_step; s >= 1; --s) {
        if (fits(p, blockWidth, g, pp.rot, pp.x, pp.y + s)) {
            pp.y += s;
            st.fall_step = s;
            return 0;
        }
    }
    if (st.settle_deadline == 0) {
        st.settle_deadline = now + (Options.long_settle ? SETTLE_LONG_MS : SETTLE_SHORT_MS);
        return 0;
    }
    if (st.settle_deadline > now) return 0;
    land(p, blockWidth, g, shown, now);
    return 1;
}
