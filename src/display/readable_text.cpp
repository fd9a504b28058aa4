/*
 * Colours and text surfaces made legible against black. contrast_on_black rates a colour by its
 * sRGB relative luminance; readable_on_black mixes in white step by step until that rating reaches
 * 4.5. render_backed_text renders blended text and then turns every pixel within two pixels of a
 * glyph opaque, laid over the backing colour. Both leave colours and text as they are when
 * Platform.readable_text is off.
 */
#include "display/readable_text.h"

#include <cmath>
#include <vector>

#include "platform/behaviour.h"

namespace {

constexpr double READABLE_CONTRAST = 4.5;
// A radius of 2 checks a 5 x 5 neighbourhood around each pixel.
constexpr int BACKING_RADIUS = 2;
// Glyph pixels fainter than this are anti-aliasing fringe and cast no backing.
constexpr Uint8 BACKING_THRESHOLD = 48;

// An sRGB channel (0 to 255) converted to linear light.
double linear(Uint8 channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Mixing in white shrinks the channels' differences by one factor, so the hue stays.
SDL_Color toward_white(SDL_Color c, int step) {
    // Step 0 keeps v and step 255 gives 255; v = 0 at step 128 gives 0 + 255 * 128 / 255 = 128.
    auto mix = [step](Uint8 v) { return static_cast<Uint8>(v + (255 - v) * step / 255); };
    SDL_Color out = c;
    out.r = mix(c.r);
    out.g = mix(c.g);
    out.b = mix(c.b);
    return out;
}

Uint8 blend(Uint8 front, Uint8 back, Uint32 alpha) {
    // Front 255 over back 0 at alpha 128 gives 32640 / 255 = 128.
    return static_cast<Uint8>((front * alpha + back * (255 - alpha)) / 255);
}

// Every pixel within the radius of a glyph pixel becomes backing, with the glyph's own
// colour laid over it by the glyph's alpha.
void add_backing(SDL_Surface* s, SDL_Color colour, SDL_Color backing) {
    // When the surface cannot be locked it is returned unchanged, without backing.
    if (SDL_LockSurface(s) != 0) return;
    const SDL_PixelFormat* f = s->format;
    const int w = s->w, h = s->h;
    auto at = [s](int x, int y) {
        // Each pixel is read as 32 bits, the format of blended TTF output.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
    };
    // Alphas are copied first, so pixels already turned into backing do not count as glyph pixels
    // for their neighbours.
    std::vector<Uint8> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(*at(x, y), f, &r, &g, &b, &a);
            alpha[static_cast<size_t>(y) * w + x] = a;
        }
    auto near_glyph = [&](int x, int y) {
        for (int dy = -BACKING_RADIUS; dy <= BACKING_RADIUS; ++dy)
            for (int dx = -BACKING_RADIUS; dx <= BACKING_RADIUS; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                if (alpha[static_cast<size_t>(ny) * w + nx] >= BACKING_THRESHOLD) return true;
            }
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!near_glyph(x, y)) continue;
            const Uint32 a = alpha[static_cast<size_t>(y) * w + x];
            *at(x, y) = SDL_MapRGBA(f, blend(colour.r, backing.r, a), blend(colour.g, backing.g, a),
                                    blend(colour.b, backing.b, a), 255);
        }
    SDL_UnlockSurface(s);
}

}  // namespace

double contrast_on_black(SDL_Color c) {
    const double luminance = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    // Black gives 0.05 / 0.05 = 1 and white gives 1.05 / 0.05 = 21.
    return (luminance + 0.05) / 0.05;
}

SDL_Color readable_on_black(SDL_Color c) {
    if (!Platform.readable_text) return c;
    // The first step that passes is returned, so the colour gets the least white that reaches the
    // ratio.
    for (int step = 0; step <= 255; ++step) {
        const SDL_Color mixed = toward_white(c, step);
        if (contrast_on_black(mixed) >= READABLE_CONTRAST) return mixed;
    }
    return toward_white(c, 255);
}

SDL_Surface* render_backed_text(TTF_Font* f, const char* text, SDL_Color colour,
                                SDL_Color backing) {
    SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, text, colour) : nullptr;
    if (s && Platform.readable_text) add_backing(s, colour, backing);
    return s;
}
