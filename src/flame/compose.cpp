#include "flame/compose.h"

#include <algorithm>

namespace {

bool same_rgb_layout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

bool lock(SDL_Surface* s) { return !SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0; }
void unlock(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace

RowComposer::RowComposer(SDL_Surface* flame, SDL_Surface* widgets, SDL_Surface* screen)
    : flame_(flame), widgets_(widgets), screen_(screen) {
    if (!single_pass_fits()) return;
    const SDL_Palette* palette = flame_->format->palette;
    for (int i = 0; i < palette->ncolors && i < 256; ++i) {
        const SDL_Color& c = palette->colors[i];
        flame_colour_[i] = SDL_MapRGB(screen_->format, c.r, c.g, c.b);
    }
}

bool RowComposer::single_pass_fits() const {
    const SDL_PixelFormat* f = flame_->format;
    const SDL_PixelFormat* w = widgets_->format;
    const SDL_PixelFormat* s = screen_->format;
    return f->BitsPerPixel == 8 && f->palette && !(flame_->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) &&
           w->BytesPerPixel == 4 && w->Amask == 0 && same_rgb_layout(w, s) &&
           (widgets_->flags & SDL_SRCCOLORKEY) && !(widgets_->flags & SDL_SRCALPHA);
}

void RowComposer::compose(const SDL_Rect* rects, int count) {
    if (single_pass_fits())
        compose_in_one_pass(rects, count);
    else
        compose_by_blits(rects, count);
}

void RowComposer::compose_by_blits(const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        // The library clips (and rewrites) the rectangles it is given: hand it copies.
        SDL_Rect src = rects[i], dst = rects[i];
        SDL_BlitSurface(flame_, &src, screen_, &dst);
        src = rects[i];
        dst = rects[i];
        SDL_BlitSurface(widgets_, &src, screen_, &dst);
    }
}

void RowComposer::compose_in_one_pass(const SDL_Rect* rects, int count) {
    if (!lock(flame_)) return;
    if (!lock(widgets_)) return unlock(flame_);
    if (!lock(screen_)) return unlock(widgets_), unlock(flame_);
    const int width = std::min({flame_->w, widgets_->w, screen_->w});
    const int height = std::min({flame_->h, widgets_->h, screen_->h});
    const Uint32 key = widgets_->format->colorkey;
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, int{rects[i].x}), x1 = std::min(width, rects[i].x + rects[i].w);
        const int y0 = std::max(0, int{rects[i].y}), y1 = std::min(height, rects[i].y + rects[i].h);
        for (int y = y0; y < y1; ++y) {
            const Uint8* flame = static_cast<const Uint8*>(flame_->pixels) + y * flame_->pitch;
            const Uint32* widget = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(widgets_->pixels) + y * widgets_->pitch);
            Uint32* out =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen_->pixels) + y * screen_->pitch);
            for (int x = x0; x < x1; ++x)
                out[x] = widget[x] == key ? flame_colour_[flame[x]] : widget[x];
        }
    }
    unlock(screen_);
    unlock(widgets_);
    unlock(flame_);
}
