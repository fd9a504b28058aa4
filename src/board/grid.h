// The playing-field record, its write rule, gravity and row clearing. No drawing here.
#pragma once
#include <SDL/SDL_video.h>

#include <cstdint>

// Cell values of `contents`.
enum : uint8_t { CELL_EMPTY = 0, CELL_GARBAGE = 1, CELL_VACATED = 255 };
// Values of `fall`.
enum : uint8_t { FALL_FALLING = 0, FALL_RESTING = 1, FALL_MARKED = 254 };

// Largest board the gravity pass's fixed tables hold; the game uses 10x20.
constexpr int GRID_MAX_W = 32;
constexpr int GRID_MAX_H = 20;

struct Grid {
    int32_t w;
    int32_t h;
    uint8_t* contents;
    uint8_t* fall;
    uint8_t* changed;
    uint8_t* temp;
    SDL_Rect board;  // screen rectangle of the field, filled by the game screen
};

inline int cell_index(const Grid& g, int x, int y) { return x + y * g.w; }
inline bool in_grid(const Grid& g, int x, int y) { return x >= 0 && x < g.w && y >= 0 && y < g.h; }

// Write rule: mark the cell changed when the stored value differs, then store it.
void set_contents(Grid* g, int x, int y, uint8_t v);
void set_fall(Grid* g, int x, int y, uint8_t v);
// Marks the four neighbours of (x, y) that lie on the board: their edges depend on it.
void mark_neighbours_changed(Grid* g, int x, int y);

Grid generate_board(int w, int h, int level);
void release_grid(Grid* g);  // frees the four arrays and zeroes the record
void cleanup_grid(Grid* g);

int check_tumblor(Grid* g);
int run_gravity(Grid* g);
int determine_falling(const Grid* g);
void fall_down(Grid* g);
void add_garbage(Grid* g);
