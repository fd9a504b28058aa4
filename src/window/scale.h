// Nearest-neighbour enlargement of the game's 640 x 480 picture for a large display, and
// where the enlarged picture goes.
#pragma once
#include <SDL/SDL.h>

constexpr int PICTURE_W = 640;
constexpr int PICTURE_H = 480;
constexpr int MAX_WINDOW_SCALE = 4;

// The largest whole factor, at least 1, at which a w x h picture fits in room_w x room_h.
int whole_factor_fitting(int w, int h, int room_w, int room_h);

// A window's scale when none is asked for: the largest, up to MAX_WINDOW_SCALE, that fits
// the desktop with room for the window's frame and the desktop's panels; 1 when the
// desktop's size is not known (0).
int automatic_window_scale(int desktop_w, int desktop_h);

// The display's size, the picture's enlargement and its top-left corner on the display.
struct PictureLayout {
    int display_w, display_h, factor, origin_x, origin_y;
};
// A window is `window_scale` times the picture. A full screen keeps the desktop's size
// (the picture's when not known) and shows the picture as large as fits, centred.
PictureLayout layout_picture(int desktop_w, int desktop_h, bool full_screen, int window_scale);

// Copies rectangle r of `src` onto `dst` `factor` times larger: every pixel becomes a
// factor x factor block, the rectangle's top-left landing at (origin_x + factor * r.x,
// origin_y + factor * r.y). Both surfaces share one pixel format and are locked (or need
// no lock); r lies inside `src` and its enlargement inside `dst`.
void scale_rect(const SDL_Surface* src, SDL_Rect r, SDL_Surface* dst, int factor, int origin_x,
                int origin_y);
