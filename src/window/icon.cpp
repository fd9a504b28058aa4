/*
 * Paints the icon into a new 32-bit surface. First comes a dark square whose corners, outside a
 * radius of size / 8, are fully transparent. Then each entry of kBlocks is drawn as a shaded block
 * on a 4 x 4 grid, centred with an even margin. Every pixel goes through put, which needs the
 * surface locked.
 */
#include "window/icon.h"

namespace {

struct Colour {
    Uint8 r, g, b;
};

// A few pieces of coloured blocks over a grey garbage row, on a 4 x 4 grid of cells.
struct Block {
    int col, row;
    Colour colour;
};
constexpr Colour kRed = {220, 40, 40}, kCyan = {40, 200, 220}, kYellow = {240, 200, 30},
                 kGrey = {128, 128, 128};
constexpr Block kBlocks[] = {{1, 0, kRed},    {1, 1, kRed},    {2, 1, kRed},  {2, 2, kRed},
                             {0, 1, kCyan},   {0, 2, kCyan},   {1, 2, kCyan}, {3, 1, kYellow},
                             {3, 2, kYellow}, {3, 3, kYellow}, {0, 3, kGrey}, {1, 3, kGrey},
                             {2, 3, kGrey}};
constexpr Colour kBackground = {24, 24, 48};

Uint8 shade(Uint8 v, int percent) {
    // A value of 220 at 150 percent is 330 and clamps to 255; at 55 percent it is 121.
    const int s = v * percent / 100;
    return static_cast<Uint8>(s > 255 ? 255 : s);
}

void put(SDL_Surface* s, int x, int y, Colour c, Uint8 alpha) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, alpha);
}

// Outside the rounded corners of radius r.
bool outside_corner(int x, int y, int size, int r) {
    // The point is clamped into the square shrunk by r on each side, and only near a corner can it
    // then be farther than r from its clamped point. At size 32 and r 4, (1, 1) lies 3 and 3 away,
    // and 18 > 16, so it is transparent; (2, 2) gives 8 and is opaque.
    const int cx = x < r ? r : x >= size - r ? size - 1 - r : x;
    const int cy = y < r ? r : y >= size - r ? size - 1 - r : y;
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy > r * r;
}

// A block with a light top-left edge and a dark bottom-right one, as the game draws them.
void draw_block(SDL_Surface* s, int x0, int y0, int cell, Colour c) {
    const int edge = cell / 8 > 0 ? cell / 8 : 1;
    // Drawing cell - 1 pixels each way leaves a one-pixel gap right of and below each block. Where
    // the light and dark bands meet, light wins.
    for (int y = 0; y < cell - 1; ++y)
        for (int x = 0; x < cell - 1; ++x) {
            Colour p = c;
            if (x < edge || y < edge)
                p = {shade(c.r, 150), shade(c.g, 150), shade(c.b, 150)};
            else if (x >= cell - 1 - edge || y >= cell - 1 - edge)
                p = {shade(c.r, 55), shade(c.g, 55), shade(c.b, 55)};
            put(s, x0 + x, y0 + y, p, 255);
        }
}

}  // namespace

SDL_Surface* make_icon(int size) {
    if (size < 16) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    const int radius = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            put(s, x, y, kBackground, outside_corner(x, y, size, radius) ? 0 : 255);
    // At size 32: cells of 7, four of them 28 wide, margin 2.
    const int cell = size * 2 / 9;
    const int margin = (size - 4 * cell) / 2;
    for (const Block& b : kBlocks)
        draw_block(s, margin + b.col * cell, margin + b.row * cell, cell, b.colour);
    SDL_UnlockSurface(s);
    return s;
}
