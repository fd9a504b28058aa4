// The settle cycle after a landing: clear full rows, let unsupported blocks fall with
// their animation, repeat for chain reactions, then score and attack.
#include "core/clock.h"
#include "display/display.h"
#include "draw/grid_draw.h"
#include "core/options.h"
#include "core/rules.h"
#include "play/captions.h"
#include "play/play.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {

constexpr int CLEAR_LEAD_IN = 256;
constexpr int CLEAR_SPACING = 6144;  // second "clear1" starts after the first has played

void play_clear_sounds(const sound_style* ss, int rows) {
    if (rows >= 3) {
        play_sound(ss, SOUND_CLEAR4, CLEAR_LEAD_IN);
        return;
    }
    for (int i = 0; i < rows; ++i) play_sound(ss, SOUND_CLEAR1, i * CLEAR_SPACING + CLEAR_LEAD_IN);
}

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

void score_and_attack(const GameSetup& game, int p, Attack* attack) {
    int r = State[p].rows_total;
    Score[p] += r * r * game.levels[p];
    caption_landing_settled(p);
    if (r > BLANK_ROWS_OVER) caption_attack_sent(p, CAPTION_FROM_NEXT_PASS);
    if (game.peer) {
        game.peer->send_score(Score[p]);
        if (r > GARBAGE_ROWS_OVER) {
            game.peer->send_garbage();
            r -= GARBAGE_ROWS_OVER;
        }
        for (int i = BLANK_ROWS_OVER; i < r; ++i) game.peer->send_blank();
    } else {
        if (r > GARBAGE_ROWS_OVER) {
            attack->garbage = 1;
            r -= GARBAGE_ROWS_OVER;
        }
        if (r > BLANK_ROWS_OVER) attack->blank = r - BLANK_ROWS_OVER;
    }
    draw_score(game.screen, p);
    State[p].rows_total = 0;
}

SettlePhase clear_step(const GameSetup& game, int p) {
    const int n = check_tumblor(&game.grids[p]);
    State[p].rows_now = n;
    State[p].rows_total += n;
    play_clear_sounds(game.ss[p], n);
    caption_rows_cleared(p, n, CAPTION_FROM_NEXT_PASS);
    State[p].settle_interval = 1;
    return SETTLE_GRAVITY;
}

SettlePhase gravity_step(const GameSetup& game, int p, Attack* attack) {
    Grid* g = &game.grids[p];
    const int visible = State[p].visible;
    if (game.peer) game.peer->send_board(g);
    draw_grid(game.screen, game.cs[p], g, visible);
    const int n = g->w * g->h;
    for (int i = 0; i < n; ++i) g->temp[i] = g->fall[i];
    for (int y = 0; y < g->h; ++y)
        for (int x = 0; x < g->w; ++x) set_fall(g, x, y, FALL_MARKED);
    run_gravity(g);
    mark_support_changes(g);
    draw_grid(game.screen, game.cs[p], g, visible);
    if (determine_falling(g)) {
        State[p].settle_interval = 1;
        return SETTLE_FIRST_FRAME;
    }
    score_and_attack(game, p, attack);
    return SETTLE_NONE;
}

SettlePhase frame_step(const GameSetup& game, int p, SettlePhase phase) {
    if (State[p].visible)
        draw_falling(game.screen, game.cs[p]->tile_w, &game.grids[p],
                     phase - SETTLE_FIRST_FRAME + 1);
    State[p].settle_interval = SETTLE_FRAME_INTERVAL_MS;
    return static_cast<SettlePhase>(phase + 1);
}

SettlePhase drop_step(const GameSetup& game, int p) {
    Grid* g = &game.grids[p];
    fall_down(g);
    draw_grid(game.screen, game.cs[p], g, State[p].visible);
    if (run_gravity(g)) play_sound(game.ss[p], SOUND_THUD, 0);
    State[p].settle_interval = SETTLE_FRAME_INTERVAL_MS;
    if (determine_falling(g)) return SETTLE_FIRST_FRAME;
    if (check_tumblor(g)) return SETTLE_CLEAR;
    return SETTLE_GRAVITY;
}

}  // namespace

SettlePhase tumblor_event(const GameSetup& game, int p, SettlePhase phase, Attack* attack) {
    if (phase == SETTLE_CLEAR) return clear_step(game, p);
    if (phase == SETTLE_GRAVITY) return gravity_step(game, p, attack);
    if (phase >= SETTLE_FIRST_FRAME && phase <= SETTLE_LAST_FRAME)
        return frame_step(game, p, phase);
    if (phase == SETTLE_DROP) return drop_step(game, p);
    return SETTLE_NONE;
}
