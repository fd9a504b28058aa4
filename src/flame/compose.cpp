/*
 * Builds screen pixels from an 8-bit paletted flame layer and a 32-bit colour-keyed widget layer.
 * The constructor maps each palette entry to a screen pixel and decides whether the flame's
 * colours can be computed arithmetically. compose repeats the format test and takes either a
 * single pass or two library blits. The single pass locks all three surfaces, clips each rectangle
 * to their common size and composes row by row. It works sixteen pixels at a time with SSE2 when
 * the colours can be computed, and falls back to a per-pixel table lookup otherwise.
 */
#include "flame/compose.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "flame/xflame.h"

namespace {

// Equal bytes per pixel and equal masks let a widget pixel be written to the screen unchanged.
bool same_rgb_layout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// A heat value's colour as a 0x00RRGGBB pixel, as the sixteen-at-a-time path computes it.
Uint32 packed_heat_colour(int i) {
    const SDL_Color c = heat_colour(i);
    return Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
}

#if defined(__SSE2__)
// Sixteen flame pixels' colours (heat_colour of their palette indices), as four groups of
// four 0x00RRGGBB pixels.
void sixteen_computed_colours(__m128i indices, __m128i colours[4]) {
    const __m128i zero = _mm_setzero_si128();
    // The channels are 3v, 3v - 240 and 3v - 480, so indices are tripled in 16-bit lanes. For
    // example, index 100 gives 300: red saturates to 255, green is 60, and blue is 0.
    auto triple = [](__m128i i) { return _mm_add_epi16(i, _mm_add_epi16(i, i)); };
    const __m128i low = triple(_mm_unpacklo_epi8(indices, zero));
    const __m128i high = triple(_mm_unpackhi_epi8(indices, zero));
    // Packing with unsigned saturation holds each channel to 0..255.
    auto channel = [&](int minus) {
        const __m128i m = _mm_set1_epi16(static_cast<short>(minus));
        return _mm_packus_epi16(_mm_sub_epi16(low, m), _mm_sub_epi16(high, m));
    };
    const __m128i red = channel(0), green = channel(240), blue = channel(480);
    // Interleaving the bytes as blue, green, red, zero makes each 32-bit lane read 0x00RRGGBB in
    // little-endian order.
    const __m128i blue_green_low = _mm_unpacklo_epi8(blue, green);
    const __m128i blue_green_high = _mm_unpackhi_epi8(blue, green);
    const __m128i red_low = _mm_unpacklo_epi8(red, zero), red_high = _mm_unpackhi_epi8(red, zero);
    colours[0] = _mm_unpacklo_epi16(blue_green_low, red_low);
    colours[1] = _mm_unpackhi_epi16(blue_green_low, red_low);
    colours[2] = _mm_unpacklo_epi16(blue_green_high, red_high);
    colours[3] = _mm_unpackhi_epi16(blue_green_high, red_high);
}
#endif

// A surface that needs no locking counts as locked.
bool lock(SDL_Surface* s) { return !SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0; }
void unlock(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace

RowComposer::RowComposer(SDL_Surface* flame, SDL_Surface* widgets, SDL_Surface* screen)
    : flame_(flame), widgets_(widgets), screen_(screen) {
    // When the single pass does not fit, the colour table stays zeroed and computed_ stays false;
    // compose then takes the blit path.
    if (!single_pass_fits()) return;
    const SDL_Palette* palette = flame_->format->palette;
    for (int i = 0; i < palette->ncolors && i < 256; ++i) {
        const SDL_Color& c = palette->colors[i];
        flame_colour_[i] = SDL_MapRGB(screen_->format, c.r, c.g, c.b);
    }
    const SDL_PixelFormat* f = screen_->format;
    // Computing colours requires a 0x00RRGGBB screen and every entry below FLAME_PALETTE_SIZE to
    // map to exactly its heat_colour.
    computed_ = f->Rmask == 0xff0000 && f->Gmask == 0xff00 && f->Bmask == 0xff;
    for (int i = 0; i < FLAME_PALETTE_SIZE && computed_; ++i)
        computed_ = palette->ncolors > i && flame_colour_[i] == packed_heat_colour(i);
}

bool RowComposer::single_pass_fits() const {
    const SDL_PixelFormat* f = flame_->format;
    const SDL_PixelFormat* w = widgets_->format;
    const SDL_PixelFormat* s = screen_->format;
    // The flame must be 8-bit paletted with no key or alpha, and the widgets must be 4-byte,
    // keyed, alpha-free, and laid out like the screen.
    return f->BitsPerPixel == 8 && f->palette &&
           !(flame_->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) && w->BytesPerPixel == 4 &&
           w->Amask == 0 && same_rgb_layout(w, s) && (widgets_->flags & SDL_SRCCOLORKEY) &&
           !(widgets_->flags & SDL_SRCALPHA);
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
        // The flame is blitted first; the widget blit then skips keyed pixels, so the flame shows
        // through them.
        SDL_BlitSurface(flame_, &src, screen_, &dst);
        src = rects[i];
        dst = rects[i];
        SDL_BlitSurface(widgets_, &src, screen_, &dst);
    }
}

void RowComposer::compose_in_one_pass(const SDL_Rect* rects, int count) {
    if (!lock(flame_)) return;
    // A failed lock releases only the surfaces already locked and composes nothing.
    if (!lock(widgets_)) return unlock(flame_);
    if (!lock(screen_)) return unlock(widgets_), unlock(flame_);
    // Clipping to the smallest of the three sizes keeps every row pointer inside all three
    // surfaces.
    const int width = std::min({flame_->w, widgets_->w, screen_->w});
    const int height = std::min({flame_->h, widgets_->h, screen_->h});
    const Uint32 key = widgets_->format->colorkey;
    for (int i = 0; i < count; ++i) {
        // For example, a rectangle with x = -10 and w = 30 on a 640-pixel width gives x0 = 0 and
        // x1 = 20.
        const int x0 = std::max(0, int{rects[i].x}), x1 = std::min(width, rects[i].x + rects[i].w);
        const int y0 = std::max(0, int{rects[i].y}), y1 = std::min(height, rects[i].y + rects[i].h);
        for (int y = y0; y < y1; ++y) {
            const Uint8* flame = static_cast<const Uint8*>(flame_->pixels) + y * flame_->pitch;
            const Uint32* widget = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(widgets_->pixels) + y * widgets_->pitch);
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen_->pixels) +
                                                    y * screen_->pitch);
            compose_row(flame, widget, out, x0, x1, key);
        }
    }
    unlock(screen_);
    unlock(widgets_);
    unlock(flame_);
}

void RowComposer::compose_row(const Uint8* flame, const Uint32* widget, Uint32* out, int x0, int x1,
                              Uint32 key) const {
    int x = x0;
#if defined(__SSE2__)
    // Sixteen pixels at a time where the flame's colours can be computed: those of the
    // palette's entries, which are all the drawing uses.
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i last_entry = _mm_set1_epi8(static_cast<char>(FLAME_PALETTE_SIZE - 1));
    // Blocks of sixteen are taken only while computed_ holds and a full block remains; the rest of
    // the row goes to compose_pixels.
    for (; computed_ && x + 16 <= x1; x += 16) {
        __m128i w[4], flame_shows[4];
        int shows_any = 0;
        for (int k = 0; k < 4; ++k) {
            w[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(widget + x + 4 * k));
            flame_shows[k] = _mm_cmpeq_epi32(w[k], keys);
            shows_any |= _mm_movemask_epi8(flame_shows[k]);
        }
        // When no widget pixel in the block equals the key, the widget pixels are stored as they
        // are and the flame is not read.
        if (shows_any) {
            const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flame + x));
            // Any non-zero lane marks an index past the palette, which cannot be computed, so
            // those sixteen pixels go through the table instead.
            const __m128i past = _mm_subs_epu8(indices, last_entry);  // 0 for the entries
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(past, _mm_setzero_si128())) != 0xffff) {
                compose_pixels(flame, widget, out, x, x + 16, key);
                continue;
            }
            __m128i colours[4];
            sixteen_computed_colours(indices, colours);
            // Each lane takes the computed flame colour where the widget holds the key, and keeps
            // the widget pixel elsewhere.
            for (int k = 0; k < 4; ++k)
                w[k] = _mm_or_si128(_mm_and_si128(flame_shows[k], colours[k]),
                                    _mm_andnot_si128(flame_shows[k], w[k]));
        }
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4 * k), w[k]);
    }
#endif
    compose_pixels(flame, widget, out, x, x1, key);
}

void RowComposer::compose_pixels(const Uint8* flame, const Uint32* widget, Uint32* out, int x0,
                                 int x1, Uint32 key) const {
    for (int x = x0; x < x1; ++x) out[x] = widget[x] == key ? flame_colour_[flame[x]] : widget[x];
}
