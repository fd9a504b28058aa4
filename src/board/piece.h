// Piece styles (.Piece), colour styles (.Color), special tiles, edges, piece generation
// and piece drawing.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// ---- piece styles ----------------------------------------------------------------
constexpr int MAX_PIECE_BLOCKS = 11;  // block numbers 1..11 fit the piece's colormap

struct piece_shape {
    int dim = 0;
    int num_blocks = 0;
    std::vector<uint8_t> bitmap[4];  // dim*dim each, cell (x, y) at x + y*dim
};

struct piece_style {
    std::string name;
    int num_shapes = 0;
    std::vector<piece_shape> shape;
};

struct piece_styles {
    int num_style = 0;
    int choice = 0;
    std::vector<piece_style*> style;
};

piece_style* load_piece_style(const char* path);  // nullptr when rejected
piece_styles load_piece_styles();                 // from "styles/"
bool piece_Select(const char* entry_name);
void release_piece_styles(piece_styles* list);

// ---- colour styles ---------------------------------------------------------------
struct color_style {
    std::string name;
    int num_color = 0;
    std::vector<SDL_Surface*> color;  // num_color + 1 entries, [0] aliases [1]
    int tile_w = 0;
    int tile_h = 0;
};

struct color_styles {
    int num_style = 0;
    int choice = 0;
    std::vector<color_style*> style;
};

extern color_style& special_style;  // the six power-piece tiles, index = kind
extern SDL_Surface* edge[4];       // top, left, bottom, right

color_style* load_color_style(SDL_Surface* screen, const char* path);  // nullptr when rejected
void load_special();
void load_edges();
color_styles load_color_styles(SDL_Surface* screen);  // edges, specials, then "styles/*.Color"
void release_color_styles(color_styles* list);  // also the special tiles and edges
bool color_Select(const char* entry_name);

// ---- generated pieces ------------------------------------------------------------
struct play_piece {
    piece_shape* base = nullptr;
    uint8_t colormap[MAX_PIECE_BLOCKS + 1] = {};
    int special = -1;  // -1 ordinary, 0 bomb, 1 drip, 2 down arrow, 3 skull
};

play_piece generate_piece(const piece_style& ps, const color_style& cs, uint32_t seed);

// ---- drawing ---------------------------------------------------------------------
void draw_play_piece(SDL_Surface* screen, const color_style* cs, const play_piece* old_piece,
                     int ox, int oy, int orot, const play_piece* new_piece, int nx, int ny,
                     int nrot);
