// Cost of a flame frame at 640 x 480 (simulation, 2x2 drawing and the recomposition of
// what changed onto a 32-bit screen) and of its parts. Run from the build's data
// directory with SDL_VIDEODRIVER=dummy.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/fastrand.h"
#include "core/options.h"
#include "display/display.h"
#include "flame/xflame.h"
#include "support.h"
#include "window/window.h"

namespace {

void BM_FlameFrame(benchmark::State& state) {
    init_test_display(32);
    set_default_options();
    obrix_xflame_setup(flame_layer, widget_layer, screen);
    // Some widgets over the flame, as behind a menu.
    SDL_Rect box = make_rect(40, 120, 160, 240);
    SDL_FillRect(widget_layer, &box, int_grey);
    for (auto _ : state) {
        if (!obrix_run_flame()) state.SkipWithError("the flame did not draw");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlameFrame)->Unit(benchmark::kMicrosecond);

constexpr int kHeatWidth = 320, kHeatStrideExp = 9, kHeatHeight = 240;

// A 320 x 240 heat grid (as behind a 640 x 480 screen) where the fire has risen.
struct RisenFire {
    std::vector<int> heat, shown;
    RisenFire()
        : heat(static_cast<std::size_t>(kHeatHeight) << kHeatStrideExp), shown(heat.size()) {
        SeedRandom(0);
        XFSetRandomFlameBase(heat.data(), kHeatWidth, kHeatStrideExp, kHeatHeight);
        for (int i = 0; i < 200; ++i) step();
    }
    void step() {
        XFModifyFlameBase(heat.data(), kHeatWidth, kHeatStrideExp, kHeatHeight);
        XFProcessFlame(heat.data(), kHeatWidth, kHeatStrideExp, kHeatHeight, shown.data());
        XFCapFlameEdges(heat.data(), kHeatWidth, kHeatStrideExp, kHeatHeight);
    }
};

// The heat pass alone.
void BM_FlameHeat(benchmark::State& state) {
    RisenFire fire;
    for (auto _ : state) {
        fire.step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlameHeat)->Unit(benchmark::kMicrosecond);

// The 2x2 drawing alone, of two states of the fire in turn, so that every frame changes
// the layer as a burning fire does.
void BM_FlameDrawing(benchmark::State& state) {
    init_test_display(32);
    RisenFire fire;
    std::vector<int> before = fire.shown;
    fire.step();
    Uint8 table[FLAME_MAX_HEAT];
    FlameDrawing g;
    g.layer = flame_layer;
    SetFlamePalette(&g, table);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        const int* shown = odd ? fire.shown.data() : before.data();
        XFDrawFlame(&g, shown, kHeatWidth, kHeatStrideExp, kHeatHeight, table);
    }
}
BENCHMARK(BM_FlameDrawing)->Unit(benchmark::kMicrosecond);

// A whole frame as the game runs it in a window twice the picture's size: the display is
// refreshed at the end, and between frames the caches are emptied, as the sleep until the
// next frame (and the display server reading the frame meanwhile) leave them.
void BM_FlameFrameInAWindowAfterASleep(benchmark::State& state) {
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return state.SkipWithError("no video");
    SDL_Surface* picture = open_window(32, false, 2);
    if (!picture) return state.SkipWithError("no window");
    setup_colors(picture);
    setup_layers(picture);
    set_default_options();
    obrix_xflame_setup(flame_layer, widget_layer, picture);
    SDL_Rect box = make_rect(40, 120, 160, 240);
    SDL_FillRect(widget_layer, &box, int_grey);
    for (int i = 0; i < 200; ++i) obrix_run_flame();  // until the fire has risen
    std::vector<unsigned char> elsewhere(32 << 20);
    unsigned char sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < elsewhere.size(); i += 64)
            sum = static_cast<unsigned char>(sum + ++elsewhere[i]);
        state.ResumeTiming();
        obrix_run_flame();
    }
    benchmark::DoNotOptimize(sum);
    SDL_FreeSurface(widget_layer);
    SDL_FreeSurface(flame_layer);
    widget_layer = flame_layer = nullptr;
    SDL_Quit();
}
BENCHMARK(BM_FlameFrameInAWindowAfterASleep)->Unit(benchmark::kMicrosecond);

}  // namespace
