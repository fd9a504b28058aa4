// The game's clock: the seconds left, shown as they change, and its ticking in the last
// half minute.
#include "draw/gamescreen.h"
#include "play/game_loop.h"
#include "sound/sound.h"

void update_clock(Game& g, uint32_t now) {
    int32_t before_end = static_cast<int32_t>(g.end_time - now);
    *g.time_left = before_end >= 0 ? before_end / 1000 : -((-before_end) / 1000);
    if (*g.time_left == g.shown_seconds || g.paused) return;
    draw_clock(*g.time_left);
    g.shown_seconds = *g.time_left;
    // A player who has finished (over the network, waiting for the peer) hears no clock.
    if (*g.time_left >= 0 && *g.time_left <= 30 && !State[0].done) {
        play_sound_unless_already_playing(g.ss[0], SOUND_CLOCK, 0);
        if (g.num_player == 2) play_sound_unless_already_playing(g.ss[1], SOUND_CLOCK, 0);
    }
}
