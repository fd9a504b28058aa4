// The settle cycle after a landing: clear full rows, let unsupported blocks fall with
// their animation, repeat for chain reactions, then score and attack.
#include "core/options.h"
#include "core/rules.h"
#include "play/play.h"
#include "play/presenter.h"

namespace {

// Marks every cell whose support changed in the last gravity pass, and its neighbours,
// so the redraw refreshes blocks and their edges.
void mark_support_changes(Grid* g) {
    const int n = g->w * g->h;
    for (int i = 0; i < n; ++i) g->changed[i] = 0;
    for (int y = 0; y < g->h; ++y) {
        for (int x = 0; x < g->w; ++x) {
            const int i = cell_index(*g, x, y);
            if (g->fall[i] == g->temp[i]) continue;
            g->changed[i] = 1;
            mark_neighbours_changed(g, x, y);
        }
    }
}

// The rows of one landing attack the opponent: beyond four a garbage row, and what is
// left beyond two blanks the opponent's board.
Attack attack_for_rows(int rows) {
    Attack attack;
    if (rows > GARBAGE_ROWS_OVER) {
        attack.garbage = 1;
        rows -= GARBAGE_ROWS_OVER;
    }
    if (rows > BLANK_ROWS_OVER) attack.blank = rows - BLANK_ROWS_OVER;
    return attack;
}

void score_and_attack(const GameSetup& game, int p, Attack* attack, Presenter& shown) {
    const int r = State[p].rows_total;
    Score[p] += r * r * game.levels[p];
    const Attack sent = attack_for_rows(r);
    // A network game's attack goes to the peer, which the presenter talks to.
    if (!game.peer) *attack = sent;
    shown.landing_scored(p, r, sent);
    State[p].rows_total = 0;
}

SettlePhase clear_step(const GameSetup& game, int p, Presenter& shown) {
    const int n = check_tumblor(&game.grids[p]);
    State[p].rows_now = n;
    State[p].rows_total += n;
    shown.rows_cleared(p, n);
    State[p].settle_interval = 1;
    return SETTLE_GRAVITY;
}

SettlePhase gravity_step(const GameSetup& game, int p, Attack* attack, Presenter& shown) {
    Grid* g = &game.grids[p];
    shown.board_changed(p);
    cleanup_grid(g);
    const int n = g->w * g->h;
    for (int i = 0; i < n; ++i) g->temp[i] = g->fall[i];
    for (int y = 0; y < g->h; ++y)
        for (int x = 0; x < g->w; ++x) set_fall(g, x, y, FALL_MARKED);
    run_gravity(g);
    mark_support_changes(g);
    shown.blocks_moved(p);
    cleanup_grid(g);
    if (determine_falling(g)) {
        State[p].settle_interval = 1;
        return SETTLE_FIRST_FRAME;
    }
    score_and_attack(game, p, attack, shown);
    return SETTLE_NONE;
}

SettlePhase frame_step(int p, SettlePhase phase, Presenter& shown) {
    shown.falling_frame(p, phase - SETTLE_FIRST_FRAME + 1);
    State[p].settle_interval = SETTLE_FRAME_INTERVAL_MS;
    return static_cast<SettlePhase>(phase + 1);
}

SettlePhase drop_step(const GameSetup& game, int p, Presenter& shown) {
    Grid* g = &game.grids[p];
    fall_down(g);
    shown.blocks_moved(p);
    cleanup_grid(g);
    if (run_gravity(g)) shown.blocks_came_to_rest(p);
    State[p].settle_interval = SETTLE_FRAME_INTERVAL_MS;
    if (determine_falling(g)) return SETTLE_FIRST_FRAME;
    if (check_tumblor(g)) return SETTLE_CLEAR;
    return SETTLE_GRAVITY;
}

}  // namespace

SettlePhase tumblor_event(const GameSetup& game, int p, SettlePhase phase, Attack* attack,
                          Presenter& shown) {
    if (phase == SETTLE_CLEAR) return clear_step(game, p, shown);
    if (phase == SETTLE_GRAVITY) return gravity_step(game, p, attack, shown);
    if (phase >= SETTLE_FIRST_FRAME && phase <= SETTLE_LAST_FRAME)
        return frame_step(p, phase, shown);
    if (phase == SETTLE_DROP) return drop_step(game, p, shown);
    return SETTLE_NONE;
}
