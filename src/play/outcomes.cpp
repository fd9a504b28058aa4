// Wins and losses: a board's result, the clock running out, a game abandoned.
#include "play/game_loop.h"
#include "play/presenter.h"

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

int win(Game& g, int p) {
    if (result_already_settled(g, p)) return LOOP_GOES_ON;
    g.presenter->board_won(p);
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
    g.presenter->board_lost(p);
    g.adjust[p] = RESULT_LOST;
    if (g.num_player == 2 && !g.peer) g.adjust[1 - p] = RESULT_NEUTRAL;
    if (!g.peer) return 0;
    finish_locally(p);
    return LOOP_GOES_ON;
}

int abandon(Game& g) {
    for (int i = 0; i < g.num_player; i++) g.adjust[i] = RESULT_NONE;
    g.presenter->game_abandoned();
    return -1;
}

int time_is_up(Game& g) {
    g.presenter->time_ran_out();
    g.adjust[0] = RESULT_LOST;
    if (g.num_player == 2) g.adjust[1] = RESULT_LOST;
    return 0;
}
