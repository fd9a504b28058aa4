// Recording cost: every clock read of a recorded run passes through the journal.
#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "replay/recorder.h"

namespace {

uint32_t fake_reads = 0;
// A clock that moves on one millisecond every eight reads, about what a busy play loop
// with a computer player sees.
uint32_t busy_clock() { return ++fake_reads >> 3; }

// A recorded run reads the clock about this often before its journal is written: a
// five-minute game's worth at a busy loop's pace. A run's journal is a few hundred
// kilobytes, not the gigabytes a benchmark's count of reads would otherwise grow.
constexpr int READS_PER_RUN = 1 << 22;

// One ticks() of a run being recorded: the read below it and the tap's run-length count
// (a new value hands the run to the journal's writer), with each run's journal finished
// and a new run started every READS_PER_RUN reads.
void BM_RecordedClockRead(benchmark::State& state) {
    set_clock_hooks({busy_clock, nullptr, nullptr});
    start_recording(JournalHeader{});
    int reads = 0;
    size_t stream_bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ticks());
        if (++reads == READS_PER_RUN) {
            stream_bytes = finish_recording().stream.size();
            start_recording(JournalHeader{});
            reads = 0;
        }
    }
    finish_recording();
    state.counters["run_stream_bytes"] = static_cast<double>(stream_bytes);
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
