// The one seam through which the program reads time and sleeps, so tests can drive
// timing logic with a fake clock instead of sleeping.
#pragma once
#include <cstdint>

uint32_t ticks();            // milliseconds, SDL_GetTicks() by default
void delay_ms(uint32_t ms);  // SDL_Delay() by default
long wall_seconds();         // time(nullptr) by default (seeds, dates)
// Milliseconds for pacing the flame only. A recorded run journals every ticks() read and
// its playback answers them from the journal, so the flame's frame clock must not read
// ticks(): it reads this source, which no recording sees. Nothing a game's outcome
// depends on may read it.
uint32_t pace_ticks();
// The clock as ticks() reads it, but never seen by a recording's tap: for timing that a
// journal keeps the outcome of instead (the input layer's held-key repeats, which a
// journal holds as the presses they made). Played back from an older journal, which did
// keep these reads, it answers from that journal as ticks() does.
uint32_t untapped_ticks();

struct ClockHooks {
    uint32_t (*ticks)();
    void (*delay)(uint32_t);
    long (*wall_seconds)();
    uint32_t (*pace_ticks)() = nullptr;
};
// Replaces the clock; a null member keeps the real source for that function, except a
// null pace_ticks, which follows the ticks given (so a test's fake clock paces the flame
// too). Recorders that wrap ticks pass the wrapped clock's pace_ticks on explicitly.
void set_clock_hooks(const ClockHooks& hooks);
void reset_clock_hooks();
// The hooks in use, so a recorder can pass reads on to whatever clock is installed.
ClockHooks current_clock_hooks();
