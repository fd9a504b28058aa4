// The fire behind menus, choosers, notices and pauses: a heat simulation at half the
// screen's resolution, drawn as 2x2 blocks through a black-red-yellow-white palette into
// the 8-bit flame layer, then recomposed with the widget layer onto the screen.
//
// This library sits below the display library (whose input wait pumps the flame), so it
// does not know the display's globals: start-up hands it the three surfaces it works on.
#pragma once
#include <SDL/SDL.h>

#include <cstddef>

// Heat values run from 0 to this cap; the colour table has one entry per value below it.
constexpr int FLAME_MAX_HEAT = 300;
// Palette entries set on the flame layer: black through red, orange and yellow to white.
constexpr int FLAME_PALETTE_SIZE = 246;

// The drawing record: where a frame is drawn and which screen rows it refreshes.
struct FlameDrawing {
    SDL_Surface* layer = nullptr;    // the 8-bit flame layer
    SDL_Surface* widgets = nullptr;  // drawn over the flame (black lets it through)
    SDL_Surface* screen = nullptr;   // what the player sees
    // The runs of pixels the last drawing changed, (x, y, w, 1) from the top row down;
    // null when the drawing keeps no account. A drawing that finds more runs than there
    // is room for sets changes_overflow, and the whole screen is recomposed.
    SDL_Rect* changed = nullptr;
    int num_changed = 0;
    int max_changed = 0;
    bool changes_overflow = false;
    int num_rects = 0;
    int max_rects = 0;
    SDL_Rect* rects = nullptr;  // the bands of rows a frame sends to the display
};

// Prepares the flame for the given surfaces. When its buffers cannot be allocated the
// flame stays off for the run and the game goes on without it.
void obrix_xflame_setup(SDL_Surface* flame_layer, SDL_Surface* widget_layer, SDL_Surface* screen);
// Advances and shows one frame. Returns false when nothing was drawn (the flame is off,
// was never set up, or the layer could not be locked), so waiting loops know to nap.
bool obrix_run_flame();
// One idle pass of an input wait: a flame frame when one is due, otherwise a sleep until
// it is (with the flame off, a sleep of one frame's length). Input is polled between
// passes, so it waits at most one frame period. Goes through the idle hook when one is
// set.
void flame_idle();
// The pass itself, whatever hook is set.
void flame_idle_pass();
// A frame draws from the shared generator, and how many frames a wait runs depends on
// the wall clock: a recording notes what each pass drew, and a playback draws the same
// instead of depending on its own frames. Null puts the plain pass back.
using FlameIdleHook = void (*)();
void set_flame_idle_hook(FlameIdleHook hook);
FlameIdleHook current_flame_idle_hook();

// ---- the steps of a frame, exposed for tests and benchmarks ----------------------------

// The colour of heat value v: red 3v, green 3v - 240 and blue 3v - 480, each held to
// 0..255. The palette's entries are the colours of the values below FLAME_PALETTE_SIZE.
SDL_Color heat_colour(int v);
// Sets the layer's palette and fills colortab[0 .. FLAME_MAX_HEAT-1] with the palette
// index of each heat value's colour.
void SetFlamePalette(FlameDrawing* g, Uint8* colortab);
// Records the sizes and tables, allocates both heat buffers and the rectangle list (the
// old ones are released) and seeds the base row. W and H must not exceed the layer's
// size. Returns false, with the flame left unavailable, when an allocation fails or the
// size is unusable.
bool Xflame(FlameDrawing* g, int W, int H, const Uint8* ctab);
// 0 for n <= 1, else the smallest p with 2^p >= n.
int powerof(unsigned n);

// Grid steps; width and height are the heat grid's size, ws its row stride exponent.
void XFSetRandomFlameBase(int* flame, int width, int ws, int height);
void XFModifyFlameBase(int* flame, int width, int ws, int height);
void XFProcessFlame(int* flame, int width, int ws, int height, int* flame2);
// Rows 0 and 1 and the outer columns only ever receive heat; capping them keeps a long
// run from overflowing cells that are never shown.
void XFCapFlameEdges(int* flame, int width, int ws, int height);
// Returns false when the layer could not be locked (nothing drawn). Notes in g->changed,
// when there is one, the runs of pixels that took another value, to 16 pixels.
bool XFDrawFlame(FlameDrawing* g, const int* flame2, int width, int ws, int height,
                 const Uint8* ctab);
// Recomposes the screen from the layers where the flame changed, or over every row but
// the last (0 to 2*height - 2) when `whole` is set or the drawing's account is missing
// or incomplete, and lists in g->rects the bands of rows the frame sends to the display.
void XFUpdate(FlameDrawing* g, int width, int height, bool whole);
