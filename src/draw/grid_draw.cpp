/*
 * Draws boards onto the screen surface. draw_grid walks the grid and redraws only cells flagged as
 * changed or marked vacated, then refreshes one rectangle around them. draw_falling moves falling
 * blocks down one pixel by copying the screen onto itself, and restores each uncovered line from
 * the widget layer. The grid's contents, fall states and changed flags are shared between the two
 * functions. draw_grid also consumes vacated marks and clears changed flags, so each change is
 * drawn once.
 */
#include "draw/grid_draw.h"

#include <algorithm>

#include "display/display.h"
#include "core/log.h"
#include "display/color_style.h"

namespace {

// A block's kind for the edge rule; outside the board counts as (0, -1).
bool same_kind(const Grid* g, int x, int y, uint8_t c, uint8_t f) {
    // A neighbour matches only when both its contents and its fall state match. A falling block
    // beside a resting block of the same colour therefore still gets an edge between them, and a
    // block on the board's rim always gets one on that side.
    if (!in_grid(*g, x, y)) return false;
    int i = cell_index(*g, x, y);
    return g->contents[i] == c && g->fall[i] == f;
}

void draw_block(SDL_Surface* screen, const color_style* cs, const Grid* g, int x, int y) {
    int i = cell_index(*g, x, y);
    uint8_t c = g->contents[i];
    uint8_t f = g->fall[i];
    int px = g->board.x + cs->tile_w * x;
    int py = g->board.y + cs->tile_h * y;
    draw_tile(screen, cs, c, px, py);
    // Each side whose neighbour is of another kind gets an edge, so a run of same-kind blocks is
    // outlined as one shape.
    const bool sides[4] = {!same_kind(g, x, y - 1, c, f), !same_kind(g, x - 1, y, c, f),
                           !same_kind(g, x, y + 1, c, f), !same_kind(g, x + 1, y, c, f)};
    draw_tile_edges(screen, px, py, cs->tile_w, cs->tile_h, sides);
}

bool falling_block(const Grid* g, int x, int y) {
    int i = cell_index(*g, x, y);
    return g->contents[i] != CELL_EMPTY && g->fall[i] == FALL_FALLING;
}

}  // namespace

void draw_tile(SDL_Surface* screen, const color_style* cs, int c, int x, int y) {
    // A value the style has no tile for (a peer's board drawn in a smaller style)
    // is shown in one of the style's piece colours instead of reading past the array.
    int n = static_cast<int>(cs->color.size());
    OBRIX_ASSERT(n >= 2);
    // Indices 0 and 1 are never remapped; larger indices wrap over the entries from 2 upward. For
    // example, with n = 6, c = 7 becomes 2 + 5 % 4 = 3; with n = 2, any out-of-range value becomes
    // 1.
    if (c >= n) c = n > 2 ? 2 + (c - 2) % (n - 2) : 1;
    SDL_Rect d = make_rect(x, y, cs->tile_w, cs->tile_h);
    checked_blit(cs->color[c], nullptr, screen, &d);
}

void draw_tile_edges(SDL_Surface* screen, int x, int y, int tile_w, int tile_h,
                     const bool sides[4]) {
    for (int side = 0; side < 4; side++) {
        if (!sides[side]) continue;
        SDL_Surface* e = edge[side];
        OBRIX_ASSERT(e);
        // Right and bottom edges are placed against the tile's far side by the edge image's own
        // size; top and left edges start at the tile's origin.
        int ex = side == 3 ? x + tile_w - e->w : x;
        int ey = side == 2 ? y + tile_h - e->h : y;
        SDL_Rect d = make_rect(ex, ey, e->w, e->h);
        checked_blit(e, nullptr, screen, &d);
    }
}

void draw_grid(SDL_Surface* screen, const color_style* cs, Grid* g, int draw) {
    // The bounds start inverted so that the first touched cell sets them. If max_x is still
    // negative after the loop, nothing was touched and no refresh is made.
    int min_x = g->w, max_x = -1, min_y = g->h, max_y = -1;
    for (int y = g->h - 1; y >= 0; y--) {
        for (int x = g->w - 1; x >= 0; x--) {
            int i = cell_index(*g, x, y);
            uint8_t c = g->contents[i];
            if (c == CELL_EMPTY) continue;
            // A vacated mark becomes empty even when draw is 0, so it is consumed exactly once;
            // the tile is blacked out only when drawing.
            if (c == CELL_VACATED) {
                if (!draw) {
                    set_contents(g, x, y, CELL_EMPTY);
                    continue;
                }
                SDL_Rect r = make_rect(g->board.x + cs->tile_w * x, g->board.y + cs->tile_h * y,
                                       cs->tile_w, cs->tile_h);
                SDL_FillRect(screen, &r, int_solid_black);
                set_contents(g, x, y, CELL_EMPTY);
            } else {
                // With draw 0, a block's changed flag is left set, so a later drawing pass still
                // redraws it.
                if (!draw || !g->changed[i]) continue;
                draw_block(screen, cs, g, x, y);
            }
            // Only cells that were drawn clear their flag and widen the refresh area. For example,
            // drawing (2, 5) and (4, 3) refreshes a three-by-three tile area starting at column 2,
            // row 3.
            g->changed[i] = 0;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    if (max_x < 0) return;
    SDL_Rect r = make_rect(g->board.x + cs->tile_w * min_x, g->board.y + cs->tile_h * min_y,
                           (max_x - min_x + 1) * cs->tile_w, (max_y - min_y + 1) * cs->tile_h);
    checked_update(&r);
}

// Each call moves the falling blocks one more pixel down. step is the offset they already have, so
// their current top is py = row origin + step - 1.
void draw_falling(SDL_Surface* screen, int tile, const Grid* g, int step) {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    // Bottom-up, so a block's image is copied before the one above lands on it.
    for (int y = g->h - 1; y >= 0; y--) {
        for (int x = 0; x < g->w; x++) {
            if (!falling_block(g, x, y)) continue;
            int px = g->board.x + tile * x;
            int py = g->board.y + tile * y + step - 1;
            SDL_Rect src = make_rect(px, py, tile, tile);
            SDL_Rect dst = make_rect(px, py + 1, tile, tile);
            checked_blit(screen, &src, screen, &dst);
            // The line the block uncovers shows the background unless a falling
            // block above slides into it.
            int above = cell_index(*g, x, y - 1);
            // The top line is restored from the widget layer unless the cell above holds a falling
            // block that is itself moving into that line.
            if (y == 0 || g->contents[above] == CELL_EMPTY || g->fall[above] == FALL_RESTING) {
                SDL_Rect line = make_rect(px, py, tile, 1);
                SDL_Rect line_dst = line;
                checked_blit(widget_layer, &line, screen, &line_dst);
            }
            // The first falling block found seeds the bounds, so an unset left or top of 0 never
            // widens them.
            if (!any) {
                left = px, top = py, right = px + tile, bottom = py + tile;
                any = true;
            }
            left = std::min(left, px);
            top = std::min(top, py);
            right = std::max(right, px + tile);
            bottom = std::max(bottom, py + tile);
        }
    }
    if (!any) return;
    SDL_Rect r = make_rect(left, top, right - left + 1, bottom - top + 1);
    checked_update(&r);
}
