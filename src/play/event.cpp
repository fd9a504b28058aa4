// One game from start to result: timers, input, piece control, the settle cycle,
// computer players, attacks between players and the results.
#include <SDL/SDL.h>

#include <algorithm>

#include "core/clock.h"
#include "platform/behaviour.h"
#include "display/display.h"
#include "draw/grid_draw.h"
#include "display/input.h"
#include "core/log.h"
#include "core/options.h"
#include "core/rules.h"
#include "play/captions.h"
#include "play/game_loop.h"
#include "play/presenter.h"
#include "play/peer_presenter.h"
#include "play/screen_presenter.h"
#include "flame/xflame.h"
#include "display/color_style.h"
#include "draw/piece_draw.h"
#include "draw/gamescreen.h"

namespace {

// Counts the cells holding CELL_GARBAGE over all w × h cells; next_piece_comes_in treats a count
// of zero as the board's win.
int count_garbage(const Grid& grid) {
    int n = 0;
    for (int i = 0; i < grid.w * grid.h; i++) n += grid.contents[i] == CELL_GARBAGE;
    return n;
}

// event_loop passes every player the same seed, so two players with the same colour count are
// dealt the same pieces: the first two come from seed and seed + 1, and later ones continue from
// seed + 2 upward.
void setup_player(Game& g, int i, uint32_t seed, uint32_t now) {
    PlayState& s = State[i];
    s.falling = 1;
    s.fall_step = 1;
    s.settle_phase = SETTLE_NONE;
    s.controllable = 1;
    s.done = 0;
    s.visible = 1;
    s.opponent_done = 0;
    s.blank_end = 0;
    s.result_sent = 0;
    s.piece = generate_piece(*g.ps, g.cs[i]->num_color, seed);
    s.next_piece = generate_piece(*g.ps, g.cs[i]->num_color, seed + 1);
    s.piece_seed = seed + 2;
    s.drop_armed = 1;
    s.rotate_armed = 1;
    g.presenter->pieces_dealt(i);
    g.adjust[i] = RESULT_NONE;
    // The first fall comes one full fall delay after the game starts, not at once.
    s.fall_delay = fall_delay_for_level(g.levels[i]);
    s.next_fall = now + s.fall_delay;
    if (place_this_piece(i, g.blockWidth, g.grids) == PIECE_NO_ROOM) {
        // A board full at the start is only noticed with the next piece.
        const SDL_Rect& b = g.grids[i].board;
        // The hand-set position has old and new equal, so draw_moved_piece draws nothing for this
        // board until the piece moves.
        pos[i].x = pos[i].old_x = b.x + b.w / 2;
        pos[i].y = pos[i].old_y = b.y;
        pos[i].rot = pos[i].old_rot = 0;
    }
    if (s.computer) {
        AI_Player* ai = g.ai[i];
        s.next_think = s.next_move = now;
        // Demonstrations, computer-against-computer games and a delay factor of 0 use the fast
        // pace, never slower than the fall itself. Any other factor is clamped and written back
        // into the AI_Player, so the clamped value carries into later games.
        if (g.type == GAME_DEMO || g.type == GAME_AI_VS_AI || ai->delay_factor == 0) {
            s.ai_delay = std::min(s.fall_delay, AI_FAST_DELAY_MS);
        } else {
            ai->delay_factor =
                std::clamp(ai->delay_factor, AI_DELAY_FACTOR_MIN, AI_DELAY_FACTOR_MAX);
            s.ai_delay = ai->delay_factor;
        }
        // reset is handed the previous private record and returns the one to use;
        // release_computer_states frees it when the game ends.
        s.ai_state = ai->reset(s.ai_state, &g.grids[i]);
    }
}

// The settle cycle finished: bring in the next piece, or decide the game.
int next_piece_comes_in(Game& g, int p) {
    PlayState& s = State[p];
    s.piece = s.next_piece;
    s.next_piece = generate_piece(*g.ps, g.cs[p]->num_color, s.piece_seed);
    s.piece_seed += 1;
    g.presenter->pieces_dealt(p);
    // The order of checks matters: a board with no room loses even if it has no garbage left, and
    // the win check sees the board after the new piece is placed.
    if (place_this_piece(p, g.blockWidth, g.grids) == PIECE_NO_ROOM) return lose(g, p);
    if (s.computer) s.ai_state = g.ai[p]->reset(s.ai_state, &g.grids[p]);
    if (count_garbage(g.grids[p]) == 0) return win(g, p);
    s.falling = 1;
    s.fall_step = 1;
    s.settle_phase = SETTLE_NONE;
    s.controllable = 1;
    s.next_fall = ticks() + s.fall_delay;
    return LOOP_GOES_ON;
}

int settle_step(Game& g, int p) {
    PlayState& s = State[p];
    Attack attack;
    // tumblor_event returns the next settle phase and fills in the attack this step produces. An
    // attack only reaches another board when there are two local players.
    s.settle_phase = tumblor_event(g, p, s.settle_phase, &attack, *g.presenter);
    if (g.num_player == 2) {
        int other = 1 - p;
        if (attack.blank) {
            const bool was_visible = blank_board(other);
            g.presenter->board_blanked(other, was_visible);
        }
        if (attack.garbage) {
            add_garbage(&g.grids[other]);
            g.presenter->garbage_received(other);
            // The board is tidied after garbage is added and before its next pass reads it.
            cleanup_grid(&g.grids[other]);
        }
    }
    // The settle schedule moves on before a possible new piece, so the next settle step never runs
    // within the same millisecond.
    advance(&s.next_settle, s.settle_interval, ticks());
    if (s.settle_phase == SETTLE_NONE) return next_piece_comes_in(g, p);
    return LOOP_GOES_ON;
}

void piece_grid_position(const Game& g, int p, int* col, int* row) {
    screen_to_grid_coords(&g.grids[p], g.blockWidth, pos[p].x, pos[p].y, row, col);
}

void draw_moved_piece(Game& g, int p) {
    PlayState& s = State[p];
    PiecePos& q = pos[p];
    if (!s.falling || g.paused || !s.visible) return;
    if (q.x == q.old_x && q.y == q.old_y && q.rot == q.old_rot) return;
    draw_play_piece(g.screen, g.cs[p], &s.piece, q.old_x, q.old_y, q.old_rot, &s.piece, q.x, q.y,
                    q.rot);
    q.old_x = q.x;
    q.old_y = q.y;
    q.old_rot = q.rot;
}

int one_pass(Game& g) {
    // With two players the passes take turns, so each board gets every second pass; with one
    // player P stays 0.
    if (g.num_player == 2) g.P = 1 - g.P;
    int P = g.P;
    PlayState& s = State[P];
    uint32_t now = ticks();
    update_clock(g, now);
    expire_captions(now);
    // A clock below zero ends only a timed game, and only while it is not paused.
    if (*g.time_left < 0 && g.timed && !g.paused) return time_is_up(g);
    blank_progress(g.screen, g.cs, g.grids, P, now, g.paused);
    if (s.falling && s.next_fall <= now && !g.paused) {
        advance(&s.next_fall, s.fall_delay, now);
        if (!fall_step(P, g.blockWidth, g.grids, *g.presenter, now))
            return LOOP_GOES_ON;  // moved or still settling: next pass at once
    }
    if (s.settle_phase && s.next_settle <= now && !g.paused) {
        int r = settle_step(g, P);
        if (r != LOOP_GOES_ON) return r;
    }
    // The thinking schedule keeps moving while the board is blanked, though no thinking happens
    // then.
    if (s.computer && s.next_think <= now && !g.paused) {
        if (s.visible) computer_thinks(g, P);
        advance(&s.next_think, s.ai_delay, now);
    }
    if (s.computer && s.controllable && s.next_move <= now && !g.paused) {
        int col, row;
        piece_grid_position(g, P, &col, &row);
        pos[P].request =
            g.ai[P]->move(s.ai_state, &g.grids[P], &s.piece, &s.next_piece, col, row, pos[P].rot);
        // A computer moves once every AI_MOVE_EVERY thinking intervals, so it thinks several times
        // per move.
        advance(&s.next_move, AI_MOVE_EVERY * s.ai_delay, now);
    }
    int r = take_input(g);
    if (r != LOOP_GOES_ON) return r;
    // Requests from input and from the computers are carried out for every board in one place,
    // then cleared, so each request lasts a single pass.
    for (int i = 0; i < g.num_player; i++) {
        execute_request(i, g.blockWidth, g.grids);
        pos[i].request = REQ_NONE;
    }
    // Only the board served this pass is redrawn; the other board's piece is drawn on its own
    // turn.
    draw_moved_piece(g, g.P);
    if (g.peer) {
        r = talk_to_peer(g);
        if (r != LOOP_GOES_ON) return r;
    }
    if (g.paused) flame_idle();
    pace(g);
    return LOOP_GOES_ON;
}

// Every game starts its computer players with fresh private records.
void release_computer_states(Game& g) {
    // release is called only for computer players whose AI_Player provides one. The pointer is
    // cleared for every player so setup_player's reset starts from nothing.
    for (int i = 0; i < g.num_player; i++) {
        PlayState& s = State[i];
        if (s.computer && g.ai[i]->release) g.ai[i]->release(s.ai_state);
        s.ai_state = nullptr;
    }
}

// When set, games report to a presenter that draws nothing; the hooks below are called at each
// game's start and end until replaced.
bool games_unwatched = false;
game_start_observer game_start_hook = nullptr;
game_end_observer game_end_hook = nullptr;
// What still plays goes quiet as a game starts; on the desktop the last game's outcome
// plays out rather than being cut off.
void silence_before_game() {
    if (!Platform.outcome_sound_plays_out)
        stop_all_playing();
    else
        fade_out_all_but({SOUND_LEVELUP, SOUND_LEVELDOWN});
}

// Only people and computers have a board run on this machine; a network player or an empty slot
// adds none.
bool is_simulated(int kind) { return kind == KIND_PERSON || kind == KIND_COMPUTER; }

}  // namespace

void computer_thinks(Game& g, int p) {
    PlayState& s = State[p];
    int col, row;
    piece_grid_position(g, p, &col, &row);
    g.ai[p]->think(s.ai_state, &g.grids[p], &s.piece, &s.next_piece, col, row, pos[p].rot);
}

// The rules' own curve, levels paired by (L + 1) / 2 and a slower slope past the knee;
// it reaches 1 ms at level 29 (15 with double difficulty). It looks smoothable; it is
// not: levels, records and the computer players' pace all assume it.
int fall_delay_for_level(int L) {
    // Double difficulty takes a step every level, the usual speeds every second level.
    const int last_slow =
        Options.double_difficulty ? FALL_DELAY_SLOW_LAST_LEVEL_DOUBLE : FALL_DELAY_SLOW_LAST_LEVEL;
    // For example, without double difficulty levels 3 and 4 both give step 2; with it, level 3
    // gives step 3.
    const int step = Options.double_difficulty ? L : (L + 1) / 2;
    const int d = L <= last_slow ? FALL_DELAY_START_MS - FALL_DELAY_STEP_MS * step
                                 : FALL_DELAY_FAST_FROM_MS - step;
    // The delay never falls below FALL_DELAY_MIN_MS, however high the level.
    return std::max(d, FALL_DELAY_MIN_MS);
}

int event_loop(const GameSetup& setup) {
    Game g{};
    // The set-up is copied into the game's base part; the loop's own fields start at zero.
    static_cast<GameSetup&>(g) = setup;
    g.blockWidth = g.cs[0]->tile_w;

    int repeat = Options.key_repeat > 0 ? Options.key_repeat : 1;
    // A repeat option of 0 or below counts as 1, giving a 500 ms delay; an option of 2 gives 250
    // ms.
    const int repeat_delay = 500 / repeat, repeat_interval = 15;
    // The menu over its demonstration keeps its own slow repeat: the game's fast one
    // would turn one tap of an arrow into several steps through the menu.
    if (!g.handle) set_key_repeat({repeat_delay, repeat_interval});
    // The keyboard layer swallows SDL's repeats and times each held key itself.
    start_game_keys(repeat_delay, repeat_interval);
    if (g.type != GAME_DEMO) silence_before_game();
    // Both slots are cleared even for a one-player game, so nothing is left over from the last
    // game.
    for (int i = 0; i < 2; i++) {
        pos[i] = PiecePos{};
        State[i] = PlayState{};
    }
    reset_captions(g.type == GAME_DEMO);

    const int kind1 = g.kind[0], kind2 = g.kind[1];
    if (kind1 == KIND_NONE || kind1 == KIND_PERSON) OBRIX_ASSERT_AS(!g.handle, "!handle");
    if (kind1 == KIND_COMPUTER) State[0].computer = 1;
    if (kind1 == KIND_NETWORK) Panic(__func__, __FILE__, "Cannot have player 1 over the network!");
    if (kind2 == KIND_PERSON) OBRIX_ASSERT_AS(!g.handle, "!handle");
    if (kind2 == KIND_COMPUTER) State[1].computer = 1;
    if (kind2 == KIND_NETWORK) OBRIX_ASSERT_AS(g.peer, "sock");
    // A person against a network player gives one simulated player; the peer's board is counted
    // separately at the end of the game.
    g.num_player = is_simulated(kind1) + is_simulated(kind2);
    g.persons = (kind1 == KIND_PERSON) + (kind2 == KIND_PERSON);
    OBRIX_ASSERT_AS(g.num_player >= 1 && g.num_player <= 2, "NUM_PLAYER >= 1 && NUM_PLAYER <= 2");
    ScreenPresenter on_screen(setup, g.num_player);
    PeerPresenter peer_only(setup);
    // Both presenters live on this function's stack, so a presenter chosen here is valid only
    // until event_loop returns.
    if (!g.presenter)
        g.presenter = games_unwatched ? &peer_only : static_cast<Presenter*>(&on_screen);

    uint32_t now = ticks();
    // The end time is now plus the clock's seconds in milliseconds; update_clock counts down from
    // it.
    g.end_time = now + static_cast<uint32_t>(*g.time_left * 1000);
    for (int i = 0; i < g.num_player; i++) setup_player(g, i, g.seed, now);
    setup_distraction(g.grids, g.cs, g.seed, g.num_player);
    g.presenter->game_started();
    // Boards are tidied after the distraction set-up and the presenter's start, before the first
    // pass.
    for (int i = 0; i < g.num_player; i++) cleanup_grid(&g.grids[i]);
    g.shown_seconds = 0;
    g.P = 0;
    if (game_start_hook) game_start_hook(setup);

    int r;
    // The loop runs until a step returns something other than LOOP_GOES_ON; that value, such as -1
    // from a menu filter, is what event_loop returns.
    do {
        r = one_pass(g);
    } while (r == LOOP_GOES_ON);
    clear_captions();
    release_computer_states(g);
    // The end hook is told of two boards whenever there is a peer or a second local player.
    if (game_end_hook) game_end_hook(g.grids, g.peer || g.num_player == 2 ? 2 : 1, g.adjust);
    return r;
}

void set_game_end_observer(game_end_observer observer) { game_end_hook = observer; }
void set_game_start_observer(game_start_observer observer) { game_start_hook = observer; }
void set_games_unwatched(bool unwatched) { games_unwatched = unwatched; }
