// The game's clock: the seconds left, reported to the presenter as they change.
#include "play/game_loop.h"
#include "play/presenter.h"

void update_clock(Game& g, uint32_t now) {
    int32_t before_end = static_cast<int32_t>(g.end_time - now);
    *g.time_left = before_end >= 0 ? before_end / 1000 : -((-before_end) / 1000);
    if (*g.time_left == g.shown_seconds || g.paused) return;
    g.shown_seconds = *g.time_left;
    g.presenter->clock_changed(*g.time_left);
}
