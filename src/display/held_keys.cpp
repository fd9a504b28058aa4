/*
 * Keeps a held flag and a repeat deadline for each input in one fixed array indexed by HeldInput;
 * find ignores any input outside it. Deadlines are compared by signed difference, so they stay
 * correct when the millisecond tick count wraps around.
 */
#include "display/held_keys.h"

namespace {

struct HeldKey {
    bool held;
    int repeat_button;  // NO_BUTTON: never repeats
    uint32_t next_repeat;
};

// One slot for each SDL key below SDLK_LAST, then one for each pad direction;
// held_pad_direction(kHeldPads, 0) is the first index past the last direction.
HeldKey keys[held_pad_direction(kHeldPads, 0)];
uint32_t first_delay = kShortestRepeatDelay;
uint32_t interval = 15;

HeldKey* find(HeldInput i) {
    return i >= 0 && i < static_cast<int>(sizeof keys / sizeof keys[0]) ? &keys[i] : nullptr;
}

bool due(uint32_t deadline, uint32_t now) { return static_cast<int32_t>(deadline - now) <= 0; }

}  // namespace

void reset_held_keys(int delay_ms, int interval_ms) {
    release_all_held_keys();
    first_delay =
        static_cast<uint32_t>(delay_ms > kShortestRepeatDelay ? delay_ms : kShortestRepeatDelay);
    interval = static_cast<uint32_t>(interval_ms > 0 ? interval_ms : 1);
}

bool press_held_key(HeldInput input, int repeat_button, uint32_t now) {
    HeldKey* k = find(input);
    if (!k) return true;
    if (k->held) return false;
    *k = HeldKey{true, repeat_button, now + first_delay};
    return true;
}

void release_held_key(HeldInput input) {
    if (HeldKey* k = find(input)) k->held = false;
}

void release_all_held_keys() {
    for (HeldKey& k : keys) k.held = false;
}

int due_key_repeat(uint32_t now) {
    HeldKey* first = nullptr;
    for (HeldKey& k : keys) {
        if (!k.held || k.repeat_button == NO_BUTTON || !due(k.next_repeat, now)) continue;
        if (!first || static_cast<int32_t>(k.next_repeat - first->next_repeat) < 0) first = &k;
    }
    if (!first) return NO_BUTTON;
    while (due(first->next_repeat, now)) first->next_repeat += interval;
    return first->repeat_button;
}
