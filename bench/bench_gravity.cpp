// Settle cycle without drawing (as the computer players' look-ahead runs it) and one
// gravity pass, on a busy 10x20 board.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/fastrand.h"
#include "board/grid.h"

namespace {

constexpr int W = 10, H = 20, CELLS = W * H;

// Rows 4 to 19 hold blocks of five colours with one hole each, except every third
// row, which is full; the bottom two rows are garbage bands.
Grid busy_board() {
    Grid g = generate_board(W, H, 0);
    SeedRandom(20240601);
    for (int y = 4; y < H; y++) {
        int hole = y % 3 == 0 ? -1 : FastRandom(W);
        for (int x = 0; x < W; x++) {
            if (x == hole) continue;
            uint8_t c =
                y >= H - 2 ? uint8_t{CELL_GARBAGE} : static_cast<uint8_t>(2 + FastRandom(5));
            set_contents(&g, x, y, c);
            set_fall(&g, x, y, FALL_RESTING);
        }
    }
    return g;
}

void restore(Grid* g, const Grid& from) {
    std::memcpy(g->contents, from.contents, CELLS);
    std::memcpy(g->fall, from.fall, CELLS);
    std::memcpy(g->changed, from.changed, CELLS);
}

void mark_all(Grid* g) {
    for (int y = 0; y < g->h; y++)
        for (int x = 0; x < g->w; x++) set_fall(g, x, y, FALL_MARKED);
}

int settle(Grid* g) {
    int rows = 0;
    for (int n = check_tumblor(g); n > 0; n = check_tumblor(g)) {
        rows += n;
        cleanup_grid(g);
        mark_all(g);
        run_gravity(g);
        while (determine_falling(g)) {
            fall_down(g);
            cleanup_grid(g);
            run_gravity(g);
        }
    }
    return rows;
}

void BM_SettleCycle(benchmark::State& state) {
    Grid start = busy_board();
    Grid g = generate_board(W, H, 0);
    int rows = 0;
    for (auto _ : state) {
        restore(&g, start);
        rows = settle(&g);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows_cleared"] = rows;
    release_grid(&g);
    release_grid(&start);
}
BENCHMARK(BM_SettleCycle);

void BM_RunGravity(benchmark::State& state) {
    Grid start = busy_board();
    check_tumblor(&start);
    cleanup_grid(&start);
    mark_all(&start);
    Grid g = generate_board(W, H, 0);
    for (auto _ : state) {
        restore(&g, start);
        benchmark::DoNotOptimize(run_gravity(&g));
    }
    release_grid(&g);
    release_grid(&start);
}
BENCHMARK(BM_RunGravity);

}  // namespace
