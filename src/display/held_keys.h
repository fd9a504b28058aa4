// Which keys are held during a game, so that a physical press counts once and a held
// move key repeats on its own timer, independently of every other held key. SDL repeats
// only the key pressed last, which breaks two players sharing one keyboard.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "display/buttons.h"

// The first repeat never comes sooner than this, so a quick tap is always one move.
constexpr int kShortestRepeatDelay = 150;

// Forgets every held key. Keys that repeat do so first `delay_ms` after the press (but
// not sooner than kShortestRepeatDelay), then every `interval_ms`.
void reset_held_keys(int delay_ms, int interval_ms);
// `sym` went down at `now`; `repeat_button` is the button its repeats press, or NO_BUTTON
// for a key that never repeats. Returns false when the key is already held: the press is one
// of SDL's own repeats and must be swallowed.
bool press_held_key(SDLKey sym, int repeat_button, uint32_t now);
void release_held_key(SDLKey sym);
// Every key counts as released (the window lost the keyboard).
void release_all_held_keys();
// The button of the held key whose repeat is due at `now`, the longest overdue first,
// and moves that key's timer on in whole intervals past now (missed repeats are skipped,
// not made up); NO_BUTTON when no repeat is due.
int due_key_repeat(uint32_t now);
