// Wins and losses: a board's result, the clock running out, a game abandoned.
#include "core/options.h"
#include "play/game_loop.h"
#include "sound/sound.h"

void stop_clocks(Game& g) {
    stop_playing_sound(g.ss[0], SOUND_CLOCK);
    if (g.num_player == 2) stop_playing_sound(g.ss[1], SOUND_CLOCK);
}

// The player's game ends while the peer plays on (network games only).
void finish_locally(int p) {
    PlayState& s = State[p];
    s.falling = s.fall_step = s.controllable = 0;
    s.settle_phase = SETTLE_NONE;
    s.done = 1;
}

// Over the network our result goes out once; a later win, loss or Start must not
// change it behind the peer's back.
bool result_already_settled(const Game& g, int p) { return g.peer && State[p].done; }

// Outcome sounds come after the clock is stopped: stopping matches every sound of the
// style file, so stopping the clock afterwards would silence them too.
int win(Game& g, int p) {
    if (result_already_settled(g, p)) return LOOP_GOES_ON;
    stop_clocks(g);
    play_sound(g.ss[p], SOUND_LEVELUP, 256);
    bool local_pair = g.num_player == 2 && !g.peer;
    if (*g.time_left > 0) {
        g.adjust[p] = RESULT_WON;
        if (local_pair) g.adjust[1 - p] = RESULT_NEUTRAL;
    } else {
        g.adjust[p] = RESULT_NEUTRAL;
        if (local_pair) g.adjust[1 - p] = RESULT_LOST;
    }
    if (!g.peer) return 0;
    finish_locally(p);
    return LOOP_GOES_ON;
}

int lose(Game& g, int p) {
    if (result_already_settled(g, p)) return LOOP_GOES_ON;
    stop_clocks(g);
    play_sound(g.ss[p], SOUND_LEVELDOWN, 0);
    g.adjust[p] = RESULT_LOST;
    if (g.num_player == 2 && !g.peer) g.adjust[1 - p] = RESULT_NEUTRAL;
    if (!g.peer) return 0;
    finish_locally(p);
    return LOOP_GOES_ON;
}

int abandon(Game& g) {
    for (int i = 0; i < g.num_player; i++) g.adjust[i] = RESULT_NONE;
    stop_clocks(g);
    return -1;
}

int time_is_up(Game& g) {
    stop_clocks(g);
    play_sound(g.ss[0], SOUND_LEVELDOWN, 0);
    g.adjust[0] = RESULT_LOST;
    if (g.num_player == 2) {
        play_sound(g.ss[1], SOUND_LEVELDOWN, 0);
        g.adjust[1] = RESULT_LOST;
    }
    return 0;
}
