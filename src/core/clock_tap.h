// A recorder's tap on ticks(): every value it returns, run-length counted right there, so
// the common read (the same millisecond again) costs an increment and no call. The tap
// holds the run so far; a new value goes to `changed`, which takes that run and starts
// the next.
#pragma once
#include <cstdint>

struct ClockTap {
    uint32_t value = 0;
    uint64_t count = 0;  // reads of `value` in the run so far
    void (*changed)(ClockTap* tap, uint32_t next) = nullptr;
};

// Null removes the tap.
void set_clock_tap(ClockTap* tap);
ClockTap* current_clock_tap();
