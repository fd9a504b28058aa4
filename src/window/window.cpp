#include "window/window.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "platform/video_mode.h"
#include "window/icon.h"
#include "window/scale.h"

namespace {

constexpr int kIconSize = 32;

struct View {
    SDL_Surface* picture = nullptr;  // the game's picture; null while it is the display
    SDL_Surface* display = nullptr;
    int desktop_w = 0, desktop_h = 0;  // 0 when the driver does not say
    int window_scale = 1;
    int depth = 0;
    bool full_screen = false;
    PictureLayout layout = {PICTURE_W, PICTURE_H, 1, 0, 0};
    std::vector<SDL_Rect> shown;  // the enlarged rectangles of one update
};
View view;

// Whether each row of pixels fits in the surface's pitch. SDL's dummy driver gives a
// 15-bit display one byte a pixel, half of what its rows need.
bool rows_fit(const SDL_Surface* s) { return s->pitch >= s->w * s->format->BytesPerPixel; }

// SDL_SetVideoMode, but a depth of part bytes (15 bits) that cannot be had or gives a
// display too narrow for its own rows is asked again at whole bytes (16 bits): SDL 1.2
// over SDL 2 refuses 15 bits. Null when no usable mode could be set.
SDL_Surface* set_video_mode(int w, int h, int* bpp, Uint32 flags) {
    SDL_Surface* display = SDL_SetVideoMode(w, h, *bpp, flags);
    if ((!display || !rows_fit(display)) && *bpp % 8 != 0) {
        log_line(__func__, "No usable %d-bit display: asking for %d bits.\n", *bpp,
                 (*bpp + 7) / 8 * 8);
        *bpp = (*bpp + 7) / 8 * 8;
        display = SDL_SetVideoMode(w, h, *bpp, flags);
    }
    return display && rows_fit(display) ? display : nullptr;
}

// Sets the video mode for a window or a full screen; false when it cannot be set.
bool set_mode(bool full_screen) {
    const PictureLayout l =
        layout_picture(view.desktop_w, view.desktop_h, full_screen, view.window_scale);
    SDL_Surface* display =
        set_video_mode(l.display_w, l.display_h, &view.depth, full_screen ? SDL_FULLSCREEN : 0);
    if (!display) return false;
    view.display = display;
    view.full_screen = full_screen;
    view.layout = l;
    SDL_FillRect(display, nullptr, SDL_MapRGB(display->format, 0, 0, 0));
    SDL_UpdateRect(display, 0, 0, 0, 0);
    return true;
}

void set_icon() {
    SDL_Surface* icon = make_icon(kIconSize);
    if (!icon) return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

void show_whole_picture() {
    SDL_Rect all = {0, 0, PICTURE_W, PICTURE_H};
    update_picture_rects(view.picture, 1, &all);
}

SDL_Rect clipped_to_picture(SDL_Rect r) {
    const int x0 = std::max<int>(r.x, 0), y0 = std::max<int>(r.y, 0);
    const int x1 = std::min(r.x + r.w, PICTURE_W), y1 = std::min(r.y + r.h, PICTURE_H);
    SDL_Rect c = {static_cast<Sint16>(x0), static_cast<Sint16>(y0), 0, 0};
    if (x1 > x0 && y1 > y0) {
        c.w = static_cast<Uint16>(x1 - x0);
        c.h = static_cast<Uint16>(y1 - y0);
    }
    return c;
}

}  // namespace

int window_scale_for(int asked, int desktop_w, int desktop_h) {
    const int fitting = automatic_window_scale(desktop_w, desktop_h);
    if (asked < 1 || asked > MAX_WINDOW_SCALE) return fitting;
    // A desktop of unknown size cannot say what fits: the asked scale stands.
    if (desktop_w <= 0 || desktop_h <= 0 || asked <= fitting) return asked;
    log_line("open_window",
             "A window %d times larger does not fit the %d x %d desktop: "
             "%d times instead.\n",
             asked, desktop_w, desktop_h, fitting);
    return fitting;
}

SDL_Surface* open_window(int bpp, bool full_screen, int scale) {
    set_icon();
    if (!Platform.picture_enlarged)
        return set_video_mode(PICTURE_W, PICTURE_H, &bpp, video_mode_flags(full_screen ? 1 : 0));
    // Before the first mode is set, the current mode is the desktop's.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    view.desktop_w = info ? info->current_w : 0;
    view.desktop_h = info ? info->current_h : 0;
    view.window_scale = window_scale_for(scale, view.desktop_w, view.desktop_h);
    view.depth = bpp;
    if (!set_mode(full_screen)) return nullptr;
    // Later modes keep the first one's depth, so the picture's pixels copy as they are.
    const SDL_PixelFormat* f = view.display->format;
    view.depth = f->BitsPerPixel;
    view.picture = SDL_CreateRGBSurface(SDL_SWSURFACE, PICTURE_W, PICTURE_H, f->BitsPerPixel,
                                        f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (view.picture)
        log_line(__func__, "Picture shown %d times larger (%d x %d display).\n", view.layout.factor,
                 view.display->w, view.display->h);
    return view.picture;
}

void update_picture_rects(SDL_Surface* picture, int n, SDL_Rect* rects) {
    update_picture_changes(picture, n, rects, n, rects);
}

void update_picture_changes(SDL_Surface* picture, int n_changed, const SDL_Rect* changed,
                            int n_bands, SDL_Rect* bands) {
    if (!view.picture || picture != view.picture) {
        SDL_UpdateRects(picture, n_bands, bands);
        return;
    }
    SDL_Surface* d = view.display;
    const PictureLayout& l = view.layout;
    if (SDL_MUSTLOCK(d) && SDL_LockSurface(d) < 0) return;
    for (int i = 0; i < n_changed; ++i) {
        const SDL_Rect r = clipped_to_picture(changed[i]);
        if (r.w > 0 && r.h > 0) scale_rect(picture, r, d, l.factor, l.origin_x, l.origin_y);
    }
    if (SDL_MUSTLOCK(d)) SDL_UnlockSurface(d);
    view.shown.resize(static_cast<size_t>(n_bands));
    int count = 0;
    for (int i = 0; i < n_bands; ++i) {
        const SDL_Rect r = clipped_to_picture(bands[i]);
        if (r.w == 0 || r.h == 0) continue;
        view.shown[count++] = {static_cast<Sint16>(l.origin_x + r.x * l.factor),
                               static_cast<Sint16>(l.origin_y + r.y * l.factor),
                               static_cast<Uint16>(r.w * l.factor),
                               static_cast<Uint16>(r.h * l.factor)};
    }
    SDL_UpdateRects(d, count, view.shown.data());
}

void toggle_full_screen() {
    if (!view.picture) {
        SDL_WM_ToggleFullScreen(SDL_GetVideoSurface());
        return;
    }
    // A mode that cannot be set may have dropped the old one: ask for the old one again.
    if (!set_mode(!view.full_screen) && !set_mode(view.full_screen))
        Panic(__func__, __FILE__, "Could not set a video mode");
    // The player's choice, kept for the next start.
    choose_option(&OptionsRecord::full_screen, view.full_screen ? 1 : 0);
    show_whole_picture();
}

bool display_to_picture(int* x, int* y) {
    return !view.picture || layout_point_to_picture(view.layout, x, y);
}

bool layout_point_to_picture(const PictureLayout& l, int* x, int* y) {
    const int px = *x - l.origin_x, py = *y - l.origin_y;
    if (px < 0 || py < 0 || px >= PICTURE_W * l.factor || py >= PICTURE_H * l.factor) return false;
    *x = px / l.factor;
    *y = py / l.factor;
    return true;
}
