/*
 * Turns each rule-step report into screen drawing, sounds in that player's sound style and
 * captions, indexing the setup's screens, styles and grids by player p. game_started,
 * board_changed and landing_scored also pass the report on to PeerPresenter for the network peer.
 * Whether a board is drawn comes from State[p].visible, so a blanked board is drawn hidden. The
 * clock sound starts in clock_changed; board_decided_by_peer stops it for one player, and
 * stop_clocks stops it for both on a win, loss, time-out or abandoned game.
 */
#include "play/screen_presenter.h"

#include "board/power.h"
#include "core/options.h"
#include "core/rules.h"
#include "display/color_style.h"
#include "display/display.h"
#include "draw/gamescreen.h"
#include "draw/grid_draw.h"
#include "draw/piece_draw.h"
#include "play/captions.h"
#include "sound/sound.h"

namespace {

// A power piece acts on the board, then sounds; the arrow's thud starts later.
constexpr int POWER_LEAD_IN = 256;
constexpr int ARROW_LEAD_IN = 512;

constexpr int CLEAR_LEAD_IN = 256;
constexpr int CLEAR_SPACING = 6144;  // second "clear1" starts after the first has played

// Three or more rows play a single clear4; fewer play one clear1 per row, spaced apart, so two
// rows sound at 256 and 6400, and zero rows play nothing.
void play_clear_sounds(const sound_style* ss, int rows) {
    if (rows >= 3) {
        play_sound(ss, SOUND_CLEAR4, CLEAR_LEAD_IN);
        return;
    }
    for (int i = 0; i < rows; ++i) play_sound(ss, SOUND_CLEAR1, i * CLEAR_SPACING + CLEAR_LEAD_IN);
}

}  // namespace

void ScreenPresenter::game_started() {
    PeerPresenter::game_started();
    draw_clock(0);
    draw_grid(game.screen, game.cs[0], &game.grids[0], 1);
    draw_score(game.screen, 0);
    // Player 1's board and score are drawn only when both players are simulated here.
    if (num_player == 2) {
        draw_grid(game.screen, game.cs[1], &game.grids[1], 1);
        draw_score(game.screen, 1);
    }
    // A network game also shows score slot 1, though no second board is drawn.
    if (game.peer) draw_score(game.screen, 1);
}

// The clock ticks audibly in the last half minute; a player who has finished (over the
// network, waiting for the peer) hears no clock.
void ScreenPresenter::clock_changed(int seconds) {
    draw_clock(seconds);
    // Negative seconds mean the clock has run out, so it no longer ticks. The sound starts only
    // when it is not already playing, so a tick each second does not restart it.
    if (seconds >= 0 && seconds <= 30 && !State[0].done) {
        play_sound_unless_already_playing(game.ss[0], SOUND_CLOCK, 0);
        if (num_player == 2) play_sound_unless_already_playing(game.ss[1], SOUND_CLOCK, 0);
    }
}

void ScreenPresenter::piece_landed(int p) { play_sound(game.ss[p], SOUND_THUD, 0); }

void ScreenPresenter::landed_piece_placed(int p) {
    const PlayState& st = State[p];
    PiecePos& pp = pos[p];
    // A hidden board skips the draw and keeps the old pose, so the next visible draw erases from
    // where the piece was last shown.
    if (!st.visible) return;
    draw_play_piece(game.screen, game.cs[p], &st.piece, pp.old_x, pp.old_y, pp.old_rot, &st.piece,
                    pp.x, pp.y, pp.rot);
    // The pose just drawn becomes the one to erase next time.
    pp.old_x = pp.x;
    pp.old_y = pp.y;
    pp.old_rot = pp.rot;
}

void ScreenPresenter::power_used(int p, int special) {
    // Bomb and skull share the row-clear sound; any power not listed is silent.
    switch (special) {
        case POWER_BOMB:
        case POWER_SKULL: play_sound(game.ss[p], SOUND_CLEAR1, POWER_LEAD_IN); break;
        case POWER_DRIP: play_sound(game.ss[p], SOUND_GARBAGE1, POWER_LEAD_IN); break;
        case POWER_ARROW: play_sound(game.ss[p], SOUND_THUD, ARROW_LEAD_IN); break;
        default: break;
    }
}

void ScreenPresenter::board_changed(int p) {
    PeerPresenter::board_changed(p);
    blocks_moved(p);
}

void ScreenPresenter::blocks_moved(int p) {
    draw_grid(game.screen, game.cs[p], &game.grids[p], State[p].visible);
}

void ScreenPresenter::falling_frame(int p, int frame) {
    if (State[p].visible) draw_falling(game.screen, game.cs[p]->tile_w, &game.grids[p], frame);
}

void ScreenPresenter::blocks_came_to_rest(int p) { play_sound(game.ss[p], SOUND_THUD, 0); }

void ScreenPresenter::rows_cleared(int p, int rows) {
    play_clear_sounds(game.ss[p], rows);
    caption_rows_cleared(p, rows, CAPTION_FROM_NEXT_PASS);
}

void ScreenPresenter::landing_scored(int p, int rows, const Attack& attack) {
    caption_landing_settled(p);
    if (rows > BLANK_ROWS_OVER) caption_attack_sent(p, CAPTION_FROM_NEXT_PASS);
    PeerPresenter::landing_scored(p, rows, attack);
    // Score[p] already holds the new score when this runs, so drawing it last shows the total just
    // earned.
    draw_score(game.screen, p);
}

void ScreenPresenter::board_blanked(int p, bool was_visible) {
    play_sound(game.ss[p], SOUND_GARBAGE1, 1);
    // Only a board that was showing is painted over in dark grey; lengthening a blanking only
    // sounds and captions.
    if (was_visible) {
        SDL_Rect r = game.grids[p].board;
        SDL_FillRect(game.screen, &r, SDL_MapRGB(game.screen->format, 32, 32, 32));
        checked_update(&r);
    }
    caption_blanked(p, CAPTION_FROM_NEXT_PASS);
}

void ScreenPresenter::garbage_received(int p) {
    caption_garbage_received(p, CAPTION_FROM_NEXT_PASS);
    play_sound(game.ss[p], SOUND_GARBAGE1, 1);
    blocks_moved(p);
}

void ScreenPresenter::pieces_dealt(int p) {
    draw_next_piece(game.screen, game.ps, game.cs[p], &State[p].piece, &State[p].next_piece, p);
}

// Outcome sounds come after the clock is stopped: stopping matches every sound of the
// style file, so stopping the clock afterwards would silence them too.
void ScreenPresenter::board_won(int p) {
    stop_clocks();
    play_sound(game.ss[p], SOUND_LEVELUP, 256);
}

void ScreenPresenter::board_lost(int p) {
    stop_clocks();
    play_sound(game.ss[p], SOUND_LEVELDOWN, 0);
}

void ScreenPresenter::time_ran_out() {
    stop_clocks();
    play_sound(game.ss[0], SOUND_LEVELDOWN, 0);
    if (num_player == 2) play_sound(game.ss[1], SOUND_LEVELDOWN, 0);
}

// Only this player's clock sound stops; the other simulated player's clock keeps ticking.
void ScreenPresenter::board_decided_by_peer(int p) { stop_playing_sound(game.ss[p], SOUND_CLOCK); }

void ScreenPresenter::game_abandoned() { stop_clocks(); }

void ScreenPresenter::stop_clocks() {
    stop_playing_sound(game.ss[0], SOUND_CLOCK);
    if (num_player == 2) stop_playing_sound(game.ss[1], SOUND_CLOCK);
}
