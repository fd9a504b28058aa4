// The computer players' hot path: one trial (refresh the private board, drop, weigh) on
// an empty and on a busy board, a whole Rovoveder search and a whole Double-Think search.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "ai/double_think.h"
#include "ai/ryl.h"
#include "board/piece.h"
#include "ai/simulate.h"
#include "support.h"

namespace {

// A mid-game board as the settle cycle leaves it: a garbage band at the bottom with
// holes, coloured blocks of uneven height above, a few covered holes.
const std::vector<std::string> kBusyRows = {
    "......4...",  //
    "3....44..5",  //
    "33..244.55",  //
    "32.2224.56",  //
    "3222.44656",  //
    "g22g.gg666",  //
    "gg.ggg.g6g",  //
    "ggggg.gggg",  //
    "g.gggggg.g",  //
};

// Pieces as the game deals them: the installed "Default" shapes with two colours each
// from an eight-colour style.
struct Dealt {
    piece_styles styles = load_piece_styles();
    std::vector<play_piece> pieces;
    Dealt() {
        const int num_color = 8;
        const piece_style* ps = styles.style[styles.choice];
        for (uint32_t seed = 1; seed <= 64; ++seed)
            pieces.push_back(generate_piece(*ps, num_color, seed));
    }
    ~Dealt() { release_piece_styles(&styles); }
};

struct Setting {
    Dealt dealt;
    Grid real = generate_board(10, 20, 0);
    Grid trial = generate_board(10, 20, 0);
    explicit Setting(bool busy) {
        if (busy) fill_bottom(&real, kBusyRows);
    }
    ~Setting() {
        release_grid(&real);
        release_grid(&trial);
    }
    play_piece* piece(int k) { return &dealt.pieces[k % dealt.pieces.size()]; }
};

// Trials over every shape, column and rotation in turn, as a search makes them.
void run_trials(benchmark::State& state, bool busy) {
    Setting s(busy);
    int n = 0, weight = 0;
    for (auto _ : state) {
        const play_piece* piece = s.piece(n / 56);
        const int x = n % 14 - 4, rot = n / 14 % 4;
        refresh_trial(&s.trial, &s.real);
        if (drop_piece_on_grid(&s.trial, piece, x, 0, rot) != -1) weight = weight_board(&s.trial);
        benchmark::DoNotOptimize(weight);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AiTrialEmpty(benchmark::State& state) { run_trials(state, false); }
BENCHMARK(BM_AiTrialEmpty);

void BM_AiTrialBusy(benchmark::State& state) { run_trials(state, true); }
BENCHMARK(BM_AiTrialBusy);

// The searches run to their end in one think call while the clock stands still.
void freeze_clock() {
    set_clock_hooks({[]() { return 0u; }, nullptr, nullptr});
}

void BM_RovovederSearch(benchmark::State& state) {
    freeze_clock();
    Setting s(true);
    void* st = nullptr;
    int n = 0;
    for (auto _ : state) {
        play_piece* piece = s.piece(n++);
        st = ryl_ai_reset(st, &s.real);
        ryl_ai_think(st, &s.real, piece, piece, 4, 0, 0);
    }
    ryl_ai_release(st);
    reset_clock_hooks();
}
BENCHMARK(BM_RovovederSearch)->Unit(benchmark::kMicrosecond);

// Counts the drops of one whole search by letting each think call make one step.
int double_think_drops(const Grid* real, play_piece* a, play_piece* b) {
    static uint32_t now;
    set_clock_hooks({[]() { return now++; }, nullptr, nullptr});
    void* st = double_ai_reset(nullptr, real);
    int steps = 0;
    while (!static_cast<double_state*>(st)->done) {
        double_ai_think(st, real, a, b, 4, 0, 0);
        ++steps;
    }
    double_ai_release(st);
    return steps;
}

void BM_DoubleThinkSearch(benchmark::State& state) {
    Setting s(true);
    int drops = 0;
    for (int k = 0; k < 8; ++k) drops += double_think_drops(&s.real, s.piece(k), s.piece(k + 1));
    freeze_clock();
    void* st = nullptr;
    int n = 0;
    for (auto _ : state) {
        st = double_ai_reset(st, &s.real);
        double_ai_think(st, &s.real, s.piece(n % 8), s.piece(n % 8 + 1), 4, 0, 0);
        ++n;
    }
    state.counters["drops"] = drops / 8.0;
    double_ai_release(st);
    reset_clock_hooks();
}
BENCHMARK(BM_DoubleThinkSearch)->Unit(benchmark::kMillisecond);

}  // namespace
