// The enlarged picture: one whole 640 x 480 screen scaled onto the display at x2 and x3
// (32-bit pixels), the work done before every full update of a scaled window.
#include <benchmark/benchmark.h>

#include "window/scale.h"

static void BM_ScaledUpdate(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, PICTURE_W, PICTURE_H, 32, 0, 0, 0, 0);
    SDL_Surface* display =
        SDL_CreateRGBSurface(SDL_SWSURFACE, PICTURE_W * factor, PICTURE_H * factor, 32, 0, 0, 0, 0);
    auto* pixels = static_cast<Uint32*>(picture->pixels);
    for (int i = 0; i < PICTURE_W * PICTURE_H; ++i)
        pixels[i] = static_cast<Uint32>(i * 2654435761u);
    const SDL_Rect all = {0, 0, PICTURE_W, PICTURE_H};
    for (auto _ : state) {
        scale_rect(picture, all, display, factor, 0, 0);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(display);
}
BENCHMARK(BM_ScaledUpdate)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
