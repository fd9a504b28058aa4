// Draws a board in every installed colour style, plus the power-piece tiles, and saves
// the screen as a BMP, to judge the generated images by eye.
// Run from the data directory: SDL_VIDEODRIVER=dummy render_preview [out.bmp]
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>

#include "display/display.h"
#include "board/grid.h"
#include "draw/grid_draw.h"
#include "board/piece.h"
#include "display/color_style.h"

namespace {

constexpr int BOARD_W = 10;
constexpr int BOARD_H = 20;
constexpr int TILE = 20;

// Blocks in 2x3 same-colour groups, garbage among them, the top rows left empty.
void fill_board(Grid* g, int num_color) {
    for (int y = 0; y < g->h; ++y)
        for (int x = 0; x < g->w; ++x) {
            int c = y < 4 ? 0 : 1 + (x / 2 + y / 3) % num_color;
            if (y >= 4 && (x * 7 + y * 3) % 11 == 0) c = 0;  // a few holes
            set_contents(g, x, y, static_cast<uint8_t>(c));
            set_fall(g, x, y, FALL_RESTING);
            g->changed[cell_index(*g, x, y)] = 1;
        }
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "preview.bmp";
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 32, 0);
    if (!screen) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    setup_colors(screen);
    setup_layers(screen);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 40, 48));

    color_styles list = load_color_styles(screen);
    const int shown = std::min(list.num_style, 3);
    for (int k = 0; k < shown; ++k) {
        Grid g = generate_board(BOARD_W, BOARD_H, 0);
        g.board = {static_cast<Sint16>(10 + k * 210), 10, BOARD_W * TILE, BOARD_H * TILE};
        SDL_FillRect(screen, &g.board, SDL_MapRGB(screen->format, 0, 0, 0));
        fill_board(&g, list.style[k]->num_color);
        draw_grid(screen, list.style[k], &g, 1);
        release_grid(&g);
    }
    const bool all_sides[4] = {true, true, true, true};
    for (int i = 0; i < special_style.num_color; ++i) {
        int x = 10 + i * 30, y = 440;
        draw_tile(screen, &special_style, i, x, y);
        draw_tile_edges(screen, x, y, TILE, TILE, all_sides);
    }
    int rc = SDL_SaveBMP(screen, out) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "cannot write %s: %s\n", out, SDL_GetError());

    for (color_style* cs : list.style) {
        for (int i = 1; i <= cs->num_color; ++i) SDL_FreeSurface(cs->color[i]);
        delete cs;
    }
    for (SDL_Surface* tile : special_style.color) SDL_FreeSurface(tile);
    for (SDL_Surface*& e : edge) SDL_FreeSurface(e);
    SDL_FreeSurface(widget_layer);
    SDL_FreeSurface(flame_layer);
    SDL_Quit();
    return rc;
}
