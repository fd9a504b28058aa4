// The settle cycle after a landing: clear full rows, let unsupported blocks fall with
// their animation, repeat for chain reactions, then score and attack.
#include "display/display.h"
#include "draw/grid_draw.h"
#include "core/options.h"
#include "play/play.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {

enum {
    PHASE_DONE = 0,
    PHASE_CLEAR = 1,
    PHASE_GRAVITY = 2,
    PHASE_FIRST_FRAME = 3,
    PHASE_LAST_FRAME = 22,
    PHASE_DROP = 23,
};

constexpr int FRAME_INTERVAL_MS = 4;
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

void score_and_attack(SDL_Surface* screen, int level, PeerLink* peer, int* blank_out,
                      int* garbage_out, int p) {
    int r = State[p].rows_total;
    Score[p] += r * r * level;
    if (peer) {
        peer->send_score(Score[p]);
        if (r > 4) {
            peer->send_garbage();
            r -= 4;
        }
        for (int i = 2; i < r; ++i) peer->send_blank();
    } else {
        if (r > 4) {
            *garbage_out = 1;
            r -= 4;
        }
        if (r > 2) *blank_out = r - 2;
    }
    draw_score(screen, p);
    State[p].rows_total = 0;
}

int clear_step(int32_t* settle_interval, const sound_style* ss, Grid* g, int p) {
    const int n = check_tumblor(g);
    State[p].rows_now = n;
    State[p].rows_total += n;
    play_clear_sounds(ss, n);
    *settle_interval = 1;
    return PHASE_GRAVITY;
}

int gravity_step(int32_t* settle_interval, SDL_Surface* screen, const color_style* cs, Grid* g,
                 int level, PeerLink* peer, int visible, int* blank_out, int* garbage_out,
                 int p) {
    if (peer) peer->send_board(g);
    draw_grid(screen, cs, g, visible);
    const int n = g->w * g->h;
    for (int i = 0; i < n; ++i) g->temp[i] = g->fall[i];
    for (int y = 0; y < g->h; ++y)
        for (int x = 0; x < g->w; ++x) set_fall(g, x, y, FALL_MARKED);
    run_gravity(g);
    mark_support_changes(g);
    draw_grid(screen, cs, g, visible);
    if (determine_falling(g)) {
        *settle_interval = 1;
        return PHASE_FIRST_FRAME;
    }
    score_and_attack(screen, level, peer, blank_out, garbage_out, p);
    return PHASE_DONE;
}

int drop_step(int32_t* settle_interval, SDL_Surface* screen, const color_style* cs,
              const sound_style* ss, Grid* g, int visible) {
    fall_down(g);
    draw_grid(screen, cs, g, visible);
    if (run_gravity(g)) play_sound(ss, SOUND_THUD, 0);
    *settle_interval = FRAME_INTERVAL_MS;
    if (determine_falling(g)) return PHASE_FIRST_FRAME;
    if (check_tumblor(g)) return PHASE_CLEAR;
    return PHASE_GRAVITY;
}

}  // namespace

int tumblor_event(int32_t* settle_interval, int phase, SDL_Surface* screen,
                  const piece_style* /*ps*/, const color_style* cs, const sound_style* ss,
                  Grid* g, int level, PeerLink* peer, int visible, int* blank_out,
                  int* garbage_out, int p) {
    if (phase == PHASE_CLEAR) return clear_step(settle_interval, ss, g, p);
    if (phase == PHASE_GRAVITY)
        return gravity_step(settle_interval, screen, cs, g, level, peer, visible, blank_out,
                            garbage_out, p);
    if (phase >= PHASE_FIRST_FRAME && phase <= PHASE_LAST_FRAME) {
        if (visible) draw_falling(screen, cs->tile_w, g, phase - PHASE_FIRST_FRAME + 1);
        *settle_interval = FRAME_INTERVAL_MS;
        return phase + 1;
    }
    if (phase == PHASE_DROP) return drop_step(settle_interval, screen, cs, ss, g, visible);
    return PHASE_DONE;
}
