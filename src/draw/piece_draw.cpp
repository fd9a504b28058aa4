/*
 * Draws the falling piece from its per-rotation shape bitmaps. Erasing copies the widget layer
 * back over each occupied cell of the old position, and painting draws tiles, with edges for
 * ordinary pieces, at the new position. draw_play_piece runs erase before paint, so cells shared
 * by both positions end up showing the new tiles. It then refreshes one rectangle covering both
 * positions. Either piece may be absent or have no base shape; when neither has one, nothing is
 * drawn.
 */
#include <algorithm>

#include "display/display.h"
#include "draw/grid_draw.h"
#include "core/log.h"
#include "board/piece.h"
#include "display/color_style.h"
#include "draw/piece_draw.h"

namespace {

// Each rotation's bitmap holds dim × dim bytes, row by row; 0 marks an empty cell, and any other
// value is a block number used to look up its colour.
const std::vector<uint8_t>& shape_bitmap(const play_piece* p, int rot) {
    OBRIX_ASSERT(rot >= 0 && rot < 4);
    const piece_shape* s = p->base;
    OBRIX_ASSERT(static_cast<int>(s->bitmap[rot].size()) == s->dim * s->dim);
    return s->bitmap[rot];
}

bool has_shape(const play_piece* p) { return p && p->base; }

// Colour of bitmap cell (j, i), or 0 outside the bitmap, for an empty cell or a block
// number the colour map has no entry for.
int block_color(const play_piece* p, const std::vector<uint8_t>& bits, int j, int i) {
    int dim = p->base->dim;
    if (j < 0 || j >= dim || i < 0 || i >= dim) return 0;
    int b = bits[j + i * dim];
    // Bounding b keeps the colormap lookup within block numbers 1..MAX_PIECE_BLOCKS.
    if (b == 0 || b > MAX_PIECE_BLOCKS) return 0;
    return p->colormap[b];
}

// Restoring from the widget layer, rather than filling with a colour, brings back whatever
// background lay under the piece. tw and th are the sizes of the tiles that will be painted.
void erase_piece(SDL_Surface* screen, const play_piece* p, int px, int py, int rot, int tw,
                 int th) {
    const std::vector<uint8_t>& bits = shape_bitmap(p, rot);
    int dim = p->base->dim;
    for (int i = 0; i < dim; i++) {
        for (int j = 0; j < dim; j++) {
            if (bits[j + i * dim] == 0) continue;
            SDL_Rect r;
            r.x = static_cast<Sint16>(px + tw * j);
            r.y = static_cast<Sint16>(py + th * i);
            r.w = static_cast<Uint16>(tw);
            r.h = static_cast<Uint16>(th);
            SDL_Rect d = r;
            checked_blit(widget_layer, &r, screen, &d);
        }
    }
}

void paint_piece(SDL_Surface* screen, const color_style* tiles, const play_piece* p, int px, int py,
                 int rot) {
    const std::vector<uint8_t>& bits = shape_bitmap(p, rot);
    int dim = p->base->dim;
    // Only pieces whose special value is -1 get edges. An edge is drawn wherever the neighbouring
    // cell's colour differs, so differently coloured blocks within one piece are separated and the
    // piece's outline is drawn.
    bool edges = p->special == -1;
    for (int i = 0; i < dim; i++) {
        for (int j = 0; j < dim; j++) {
            if (bits[j + i * dim] == 0) continue;
            int c = block_color(p, bits, j, i);
            int x = px + tiles->tile_w * j;
            int y = py + tiles->tile_h * i;
            draw_tile(screen, tiles, c, x, y);
            if (!edges) continue;
            const bool sides[4] = {
                block_color(p, bits, j, i - 1) != c, block_color(p, bits, j - 1, i) != c,
                block_color(p, bits, j, i + 1) != c, block_color(p, bits, j + 1, i) != c};
            draw_tile_edges(screen, x, y, tiles->tile_w, tiles->tile_h, sides);
        }
    }
}

}  // namespace

void draw_play_piece(SDL_Surface* screen, const color_style* cs, const play_piece* old_piece,
                     int ox, int oy, int orot, const play_piece* new_piece, int nx, int ny,
                     int nrot) {
    bool have_old = has_shape(old_piece), have_new = has_shape(new_piece);
    if (!have_old && !have_new) return;
    // A power piece brings its own tiles; they are used for the erase as well.
    const color_style* tiles = have_new && new_piece->special != -1 ? &special_style : cs;
    int tw = tiles->tile_w, th = tiles->tile_h;

    // Erase comes first so that where the old and new positions overlap, the new tiles stay on
    // top.
    if (have_old) erase_piece(screen, old_piece, ox, oy, orot, tw, th);
    if (have_new) paint_piece(screen, tiles, new_piece, nx, ny, nrot);

    // One refresh over both positions; a missing piece leaves only the other one.
    if (!have_old) ox = nx, oy = ny;
    if (!have_new) nx = ox, ny = oy;
    int new_dim = have_new ? new_piece->base->dim : 0;
    int old_dim = have_old ? old_piece->base->dim : 0;
    // Example with tw = th = 20 and dim 3: old piece at (100, 40), new at (100, 60). Then x = 100,
    // y = 40, w = 160 - 100 = 60 and h = max(120, 100) - 40 = 80. The origin is clamped at 0 and
    // the size at the screen's edge.
    int x = std::max(std::min(nx, ox), 0);
    int y = std::max(std::min(ny, oy), 0);
    int w = std::min(std::max(new_dim * tw + nx, old_dim * tw + ox) - x, SCREEN_W - x);
    int h = std::min(std::max(new_dim * th + ny, old_dim * th + oy) - y, SCREEN_H - y);
    // A piece lying wholly outside the screen gives no refresh.
    if (w <= 0 || h <= 0) return;
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    checked_update(&r);
}
