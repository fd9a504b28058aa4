// Colour styles (.Color): tiles for each colour, the power-piece tiles and the board edges.
#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

class BoundedFile;

// Cell values are bytes: 1 is garbage, pieces use 2 and up, 255 marks a vacated cell.
constexpr int COLOR_STYLE_MIN_COLORS = 2;
constexpr int COLOR_STYLE_MAX_COLORS = 254;
// The play loop moves blocks a pixel a step, 20 steps a row, and draws the power-piece
// tiles at this size among them: every style's tiles are this size.
constexpr int COLOR_STYLE_TILE_SIZE = 20;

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
extern SDL_Surface* edge[4];        // top, left, bottom, right

color_style* load_color_style(SDL_Surface* screen, const char* path);  // nullptr when rejected
// What load_color_style reads once the file is open (or bytes in memory stand for it);
// `path` names it in messages.
color_style* read_color_style(SDL_Surface* screen, BoundedFile& file, const char* path);
void load_special();
void load_edges();
color_styles load_color_styles(SDL_Surface* screen);  // edges, specials, then "styles/*.Color"
void release_color_styles(color_styles* list);        // also the special tiles and edges
bool color_Select(const char* entry_name);
