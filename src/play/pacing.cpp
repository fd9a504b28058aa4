// The loop's timers and pace: deadlines moved on in whole intervals, and the time until
// the next one slept away or given to the computer players.
#include <algorithm>

#include "core/clock.h"
#include "display/input.h"
#include "play/game_loop.h"

namespace {

// The longest nap of the menu's demonstration: a key in the menu waits at most a frame.
constexpr int32_t DEMO_NAP_MS = 16;

bool any_search_going(const Game& g) {
    for (int i = 0; i < g.num_player; i++) {
        const PlayState& s = State[i];
        if (s.computer && s.visible && (!g.ai[i]->searching || g.ai[i]->searching(s.ai_state)))
            return true;
    }
    return false;
}

}  // namespace

// Moves a deadline on in whole intervals until it lies after now: the schedule never
// drifts, missed ticks are skipped, and nothing runs twice within one millisecond.
void advance(uint32_t* deadline, int interval, uint32_t now) {
    uint32_t step = interval > 0 ? static_cast<uint32_t>(interval) : 1;
    while (static_cast<int32_t>(*deadline - now) <= 0) *deadline += step;
}

// Sleeps until the next deadline, or gives the spare time to the computer players.
void pace(Game& g) {
    uint32_t now = ticks();
    // The menu's demonstration is never recorded: once no computer player has a search to
    // finish, the thinking is idle, and the loop naps until the piece moves instead of
    // waking every millisecond.
    const bool napping = g.handle && !any_search_going(g);
    bool have_deadline = false;
    uint32_t deadline = 0;
    auto consider = [&](uint32_t t) {
        if (!have_deadline || static_cast<int32_t>(t - deadline) < 0) deadline = t;
        have_deadline = true;
    };
    bool any_computer = false;
    for (int i = 0; i < g.num_player; i++) {
        const PlayState& s = State[i];
        // Timers that are not running would leave a stale deadline and make the loop spin.
        if (s.falling) consider(s.next_fall);
        if (s.settle_phase) consider(s.next_settle);
        if (s.computer) {
            any_computer = true;
            if (!napping) consider(s.next_think);
            if (s.controllable) consider(s.next_move);
        }
    }
    if (g.paused) have_deadline = false;
    int32_t wait = have_deadline ? static_cast<int32_t>(deadline - now) : 4;
    if (input_pending()) return;
    if (wait >= 4) {
        if (!any_computer) {
            delay_ms(2);
            return;
        }
        if (napping) {
            delay_ms(static_cast<uint32_t>(std::min(wait, DEMO_NAP_MS)));
            return;
        }
        delay_ms(1);
        for (int i = 0; i < g.num_player; i++) {
            if (State[i].computer && State[i].visible && !g.paused)
                computer_thinks(g, i);
            else
                delay_ms(1);
        }
    } else if (wait > 0) {
        delay_ms(static_cast<uint32_t>(wait));
    }
}
