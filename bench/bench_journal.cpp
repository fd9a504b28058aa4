// Recording cost: every clock read of a recorded run passes through the journal.
#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "replay/recorder.h"

namespace {

uint32_t fake_reads = 0;
// A clock that moves on one millisecond every eight reads, about what a busy play loop
// with a computer player sees.
uint32_t busy_clock() { return ++fake_reads >> 3; }

// One ticks() of a run being recorded: the hook, the read below it and the run-length
// count.
void BM_RecordedClockRead(benchmark::State& state) {
    set_clock_hooks({busy_clock, nullptr, nullptr});
    start_recording(JournalHeader{});
    for (auto _ : state) benchmark::DoNotOptimize(ticks());
    Journal j = finish_recording();
    state.counters["stream_bytes"] = static_cast<double>(j.stream.size());
    reset_clock_hooks();
}
BENCHMARK(BM_RecordedClockRead);

// The same read without recording, for comparison.
void BM_PlainClockRead(benchmark::State& state) {
    set_clock_hooks({busy_clock, nullptr, nullptr});
    for (auto _ : state) benchmark::DoNotOptimize(ticks());
    reset_clock_hooks();
}
BENCHMARK(BM_PlainClockRead);

}  // namespace
