/*
 * Decides how large the picture is shown and where, and enlarges rectangles of it by repeating
 * pixels. whole_factor_fitting underlies both automatic_window_scale and layout_picture.
 * scale_rect widens each source row into the first row of its block, picking a copier by pixel
 * size, then copies that row down the rest of the block. 32-bit pixels at factor 2 take a path
 * that writes both rows of the block at once.
 */
#include "window/scale.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template <class Pixel>
void widen_row(const Uint8* in, Uint8* out, int w, int factor) {
    const Pixel* from = reinterpret_cast<const Pixel*>(in);
    Pixel* to = reinterpret_cast<Pixel*>(out);
    for (int x = 0; x < w; ++x) {
        const Pixel p = from[x];
        for (int k = 0; k < factor; ++k) *to++ = p;
    }
}

// The usual case, 32-bit pixels at a whole factor known when compiling: the compiler
// writes each pixel's block with wide stores instead of a loop per pixel.
template <int Factor>
void widen_row_32(const Uint8* in, Uint8* out, int w) {
    const Uint32* from = reinterpret_cast<const Uint32*>(in);
    Uint32* to = reinterpret_cast<Uint32*>(out);
    for (int x = 0; x < w; ++x, to += Factor)
        for (int k = 0; k < Factor; ++k) to[k] = from[x];
}

void widen_row_32_any(const Uint8* in, Uint8* out, int w, int factor) {
    switch (factor) {
        case 1: std::memcpy(out, in, static_cast<size_t>(w) * 4); break;
        case 3: widen_row_32<3>(in, out, w); break;
        case 4: widen_row_32<4>(in, out, w); break;
        // Factor 2 never gets here from scale_rect, which doubles 32-bit pixels itself. Factors
        // from 5 up take the loop per pixel.
        default: widen_row<Uint32>(in, out, w, factor); break;
    }
}

// 32-bit pixels twice as large: each pixel written twice into both rows of its block at
// once, four pixels at a time where the machine can.
void double_row_32(const Uint8* in, Uint8* out, Uint8* out_below, int w) {
    const Uint32* from = reinterpret_cast<const Uint32*>(in);
    Uint32* to = reinterpret_cast<Uint32*>(out);
    Uint32* to_below = reinterpret_cast<Uint32*>(out_below);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        // Source pixels a b c d become a a b b and c c d d: eight destination pixels for four.
        const __m128i first = _mm_unpacklo_epi32(four, four),
                      second = _mm_unpackhi_epi32(four, four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * x), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * x + 4), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to_below + 2 * x), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to_below + 2 * x + 4), second);
    }
#endif
    // Handles the pixels left over when w is not a multiple of 4, or all of them without SSE2.
    for (; x < w; ++x) to[2 * x] = to[2 * x + 1] = to_below[2 * x] = to_below[2 * x + 1] = from[x];
}

// 24-bit pixels have no integer type: copy their three bytes.
void widen_row_bytes(const Uint8* in, Uint8* out, int w, int factor, int bytes) {
    for (int x = 0; x < w; ++x, in += bytes)
        for (int k = 0; k < factor; ++k, out += bytes) std::memcpy(out, in, bytes);
}

}  // namespace

int whole_factor_fitting(int w, int h, int room_w, int room_h) {
    // A zero size would divide by zero. Room smaller than the picture gives 0, which is raised to
    // 1.
    if (w <= 0 || h <= 0) return 1;
    // With 1920 x 1080 of room, 1920 / 640 = 3 and 1080 / 480 = 2, so the factor is 2.
    return std::max(1, std::min(room_w / w, room_h / h));
}

int automatic_window_scale(int desktop_w, int desktop_h) {
    // Room for a title bar and a panel or two.
    constexpr int kFrameRoom = 80;
    if (desktop_w <= 0 || desktop_h <= 0) return 1;
    // A 1920 x 1080 desktop leaves room of 1840 x 1000, which fits twice.
    return std::min(
        MAX_WINDOW_SCALE,
        whole_factor_fitting(PICTURE_W, PICTURE_H, desktop_w - kFrameRoom, desktop_h - kFrameRoom));
}

PictureLayout layout_picture(int desktop_w, int desktop_h, bool full_screen, int window_scale) {
    PictureLayout l;
    if (full_screen && desktop_w > 0 && desktop_h > 0) {
        l.display_w = desktop_w;
        l.display_h = desktop_h;
        // A 1920 x 1080 full screen gets factor 2: a 1280 x 960 picture at (320, 60).
        l.factor = whole_factor_fitting(PICTURE_W, PICTURE_H, desktop_w, desktop_h);
    } else {
        // A full screen of unknown size shows the picture unenlarged at its own size, and a scale
        // below 1 counts as 1. Either way the origin below comes out 0.
        l.factor = full_screen ? 1 : std::max(window_scale, 1);
        l.display_w = PICTURE_W * l.factor;
        l.display_h = PICTURE_H * l.factor;
    }
    l.origin_x = (l.display_w - PICTURE_W * l.factor) / 2;
    l.origin_y = (l.display_h - PICTURE_H * l.factor) / 2;
    return l;
}

void scale_rect(const SDL_Surface* src, SDL_Rect r, SDL_Surface* dst, int factor, int origin_x,
                int origin_y) {
    const int bytes = src->format->BytesPerPixel;
    const int row_bytes = r.w * factor * bytes;
    const Uint8* in = static_cast<const Uint8*>(src->pixels) + r.y * src->pitch + r.x * bytes;
    Uint8* out = static_cast<Uint8*>(dst->pixels) + (origin_y + r.y * factor) * dst->pitch +
                 (origin_x + r.x * factor) * bytes;
    if (bytes == 4 && factor == 2) {  // the usual window
        // out moves down two destination rows, one block, for each source row.
        for (int y = 0; y < r.h; ++y, in += src->pitch, out += 2 * dst->pitch)
            double_row_32(in, out, out + dst->pitch, r.w);
        return;
    }
    for (int y = 0; y < r.h; ++y, in += src->pitch) {
        switch (bytes) {
            case 4: widen_row_32_any(in, out, r.w, factor); break;
            case 2: widen_row<Uint16>(in, out, r.w, factor); break;
            case 1: widen_row<Uint8>(in, out, r.w, factor); break;
            default: widen_row_bytes(in, out, r.w, factor, bytes); break;
        }
        // The other rows of the block are copies of the first.
        Uint8* first = out;
        out += dst->pitch;
        // After this loop out is at the first row of the next source row's block.
        for (int k = 1; k < factor; ++k, out += dst->pitch) std::memcpy(out, first, row_bytes);
    }
}
