// The one seam through which the program reads time and sleeps, so tests can drive
// timing logic with a fake clock instead of sleeping.
#pragma once
#include <cstdint>

uint32_t ticks();            // milliseconds, SDL_GetTicks() by default
void delay_ms(uint32_t ms);  // SDL_Delay() by default
long wall_seconds();         // time(nullptr) by default (seeds, dates)

struct ClockHooks {
    uint32_t (*ticks)();
    void (*delay)(uint32_t);
    long (*wall_seconds)();
};
// Replaces the clock; a null member keeps the real source for that function.
void set_clock_hooks(const ClockHooks& hooks);
void reset_clock_hooks();
// The hooks in use, so a recorder can pass reads on to whatever clock is installed.
ClockHooks current_clock_hooks();
