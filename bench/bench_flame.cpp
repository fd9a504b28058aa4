// Cost of one flame frame at 640 x 480: simulation, 2x2 drawing and the recomposition
// of what changed onto a 32-bit screen. Run from the build's data directory with
// SDL_VIDEODRIVER=dummy.
#include <benchmark/benchmark.h>

#include "display/display.h"
#include "core/options.h"
#include "support.h"
#include "flame/xflame.h"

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

}  // namespace
