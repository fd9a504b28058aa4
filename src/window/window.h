// Where the game's 640 x 480 picture is shown. On a desktop the game draws into a picture
// of its own, shown N times larger (nearest neighbour) in a window, or at the largest
// whole factor centred on black in a full screen at the desktop's own resolution. On the
// handheld the picture is the display itself.
#pragma once
#include <SDL/SDL.h>

#include "window/scale.h"

// Sets the window's icon and opens the display at depth `bpp` (0: the desktop's).
// `scale` 1 to MAX_WINDOW_SCALE enlarges a window that many times; 0 takes the largest
// factor that fits the desktop with room for the window's frame. Returns the picture the
// game draws into, or null when no video mode could be set.
SDL_Surface* open_window(int bpp, bool full_screen, int scale);
// The window's scale for an asked one (0: none asked): never larger than fits the desktop
// (said in the log when it had to be smaller), the largest that fits when none is asked.
int window_scale_for(int asked, int desktop_w, int desktop_h);
// Hands rectangles of `picture` to the display, enlarged when the picture is. Rectangles
// are clipped to the picture first.
void update_picture_rects(SDL_Surface* picture, int n, SDL_Rect* rects);
// The same for scattered changes: the `changed` rectangles are enlarged, and the display
// refreshes the `bands`, which cover them in fewer and larger rectangles (every refresh is
// a request to the display of its own).
void update_picture_changes(SDL_Surface* picture, int n_changed, const SDL_Rect* changed,
                            int n_bands, SDL_Rect* bands);
// Full screen on or off; the picture and what it shows stay.
void toggle_full_screen();
// A point of the display (a mouse click) as a point of the picture; false when it lies
// outside the picture (on the black round it in full screen).
bool display_to_picture(int* x, int* y);
// The same for a display laid out as `l`.
bool layout_point_to_picture(const PictureLayout& l, int* x, int* y);
