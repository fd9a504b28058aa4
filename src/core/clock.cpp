/*
 * Routes every time read and sleep through a table of function pointers that starts on SDL and the
 * C clock and can be swapped whole or in part. ticks() also feeds an installed tap, counting
 * repeats of one value inline and calling its changed hook only when the value moves;
 * untapped_ticks and pace_ticks skip the tap.
 */
#include "core/clock.h"

#include <SDL/SDL.h>

#include "core/clock_tap.h"

#include <ctime>

namespace {
uint32_t real_ticks() { return SDL_GetTicks(); }
void real_delay(uint32_t ms) { SDL_Delay(ms); }
long real_wall_seconds() { return static_cast<long>(std::time(nullptr)); }
ClockHooks hooks = {real_ticks, real_delay, real_wall_seconds, real_ticks};
ClockTap* tap = nullptr;
}  // namespace

uint32_t ticks() {
    if (!tap) return hooks.ticks();
    const uint32_t t = hooks.ticks();
    // A repeat of the current run's value only bumps the count; a new value goes to changed, which
    // takes the run and starts the next.
    if (t == tap->value) {
        ++tap->count;
    } else {
        tap->changed(tap, t);
    }
    return t;
}
uint32_t untapped_ticks() { return hooks.ticks(); }
void delay_ms(uint32_t ms) { hooks.delay(ms); }
long wall_seconds() { return hooks.wall_seconds(); }
uint32_t pace_ticks() { return hooks.pace_ticks(); }

void set_clock_hooks(const ClockHooks& h) {
    hooks.ticks = h.ticks ? h.ticks : real_ticks;
    hooks.delay = h.delay ? h.delay : real_delay;
    hooks.wall_seconds = h.wall_seconds ? h.wall_seconds : real_wall_seconds;
    hooks.pace_ticks = h.pace_ticks ? h.pace_ticks : hooks.ticks;
}

void reset_clock_hooks() { hooks = {real_ticks, real_delay, real_wall_seconds, real_ticks}; }

ClockHooks current_clock_hooks() { return hooks; }

void set_clock_tap(ClockTap* t) { tap = t; }

ClockTap* current_clock_tap() { return tap; }
