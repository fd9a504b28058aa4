// Which keys and gamepad directions are held during a game, so that a physical press
// counts once and a held move key or direction repeats on its own timer, independently of
// every other held one. SDL repeats only the key pressed last, which breaks two players
// sharing one keyboard (or one a keyboard and the other a gamepad).
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "display/buttons.h"

// The first repeat never comes sooner than this, so a quick tap is always one move.
constexpr int kShortestRepeatDelay = 150;

// What can be held: a key by its SDLKey, or one of a gamepad's directions after the keys.
using HeldInput = int;
constexpr int kHeldPads = 2, kHeldPadDirections = 4;
constexpr HeldInput held_key(SDLKey sym) { return sym; }
// `pad` from 0 to kHeldPads - 1, `direction` from 0 to kHeldPadDirections - 1.
constexpr HeldInput held_pad_direction(int pad, int direction) {
    return SDLK_LAST + pad * kHeldPadDirections + direction;
}

// Forgets every held key. Keys that repeat do so first `delay_ms` after the press (but
// not sooner than kShortestRepeatDelay), then every `interval_ms`.
void reset_held_keys(int delay_ms, int interval_ms);
// `input` went down at `now`; `repeat_button` is the button its repeats press, or NO_BUTTON
// for one that never repeats. Returns false when it is already held: the press is one of
// SDL's own repeats and must be swallowed.
bool press_held_key(HeldInput input, int repeat_button, uint32_t now);
void release_held_key(HeldInput input);
// Everything counts as released (the window lost the keyboard).
void release_all_held_keys();
// The button of the held input whose repeat is due at `now`, the longest overdue first,
// and moves its timer on in whole intervals past now (missed repeats are skipped,
// not made up); NO_BUTTON when no repeat is due.
int due_key_repeat(uint32_t now);
