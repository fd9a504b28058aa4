// One game from start to result: timers, input, piece control, the settle cycle,
// computer players, attacks between players and the results.
#include <SDL/SDL.h>

#include <algorithm>

#include "core/clock.h"
#include "platform/behaviour.h"
#include "display/display.h"
#include "display/help_screen.h"
#include "draw/grid_draw.h"
#include "display/input.h"
#include "core/log.h"
#include "core/options.h"
#include "core/rules.h"
#include "play/captions.h"
#include "play/play.h"
#include "flame/xflame.h"
#include "display/color_style.h"
#include "draw/piece_draw.h"
#include "draw/gamescreen.h"

namespace {

// Everything one game keeps between passes of the loop: its set-up (the peer is dropped
// when it leaves) and the loop's own state.
struct Game : GameSetup {
    int num_player;      // simulated players: 1 or 2
    int persons;         // players at this machine's buttons: 0, 1 or 2
    int blockWidth;      // pixels per cell
    int P;               // the player this pass serves
    int paused;
    uint32_t pause_start;
    uint32_t end_time;   // the clock shows 0 then
    int shown_seconds;   // what the clock shows
};

enum { LOOP_GOES_ON = 1 };  // a step that did not end the game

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

// Moves a deadline on in whole intervals until it lies after now: the schedule never
// drifts, missed ticks are skipped, and nothing runs twice within one millisecond.
void advance(uint32_t* deadline, int interval, uint32_t now) {
    uint32_t step = interval > 0 ? static_cast<uint32_t>(interval) : 1;
    while (static_cast<int32_t>(*deadline - now) <= 0) *deadline += step;
}

int count_garbage(const Grid& grid) {
    int n = 0;
    for (int i = 0; i < grid.w * grid.h; i++) n += grid.contents[i] == CELL_GARBAGE;
    return n;
}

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
    draw_next_piece(g.screen, g.ps, g.cs[i], &s.piece, &s.next_piece, i);
    g.adjust[i] = RESULT_NONE;
    s.fall_delay = fall_delay_for_level(g.levels[i]);
    s.next_fall = now + s.fall_delay;
    if (place_this_piece(i, g.blockWidth, g.grids) == PIECE_NO_ROOM) {
        // A board full at the start is only noticed with the next piece.
        const SDL_Rect& b = g.grids[i].board;
        pos[i].x = pos[i].old_x = b.x + b.w / 2;
        pos[i].y = pos[i].old_y = b.y;
        pos[i].rot = pos[i].old_rot = 0;
    }
    if (s.computer) {
        AI_Player* ai = g.ai[i];
        s.next_think = s.next_move = now;
        if (gametype == GAME_DEMO || gametype == GAME_AI_VS_AI || ai->delay_factor == 0) {
            s.ai_delay = std::min(s.fall_delay, AI_FAST_DELAY_MS);
        } else {
            ai->delay_factor =
                std::clamp(ai->delay_factor, AI_DELAY_FACTOR_MIN, AI_DELAY_FACTOR_MAX);
            s.ai_delay = ai->delay_factor;
        }
        s.ai_state = ai->reset(s.ai_state, &g.grids[i]);
    }
}

// The settle cycle finished: bring in the next piece, or decide the game.
int next_piece_comes_in(Game& g, int p) {
    PlayState& s = State[p];
    s.piece = s.next_piece;
    s.next_piece = generate_piece(*g.ps, g.cs[p]->num_color, s.piece_seed);
    s.piece_seed += 1;
    draw_next_piece(g.screen, g.ps, g.cs[p], &s.piece, &s.next_piece, p);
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
    s.settle_phase = tumblor_event(g, p, s.settle_phase, &attack);
    if (g.num_player == 2) {
        int other = 1 - p;
        if (attack.blank) {
            do_blank(g.screen, g.ss, g.grids, other);
            caption_blanked(other, CAPTION_FROM_NEXT_PASS);
        }
        if (attack.garbage) {
            caption_garbage_received(other, CAPTION_FROM_NEXT_PASS);
            add_garbage(&g.grids[other]);
            play_sound(g.ss[other], SOUND_GARBAGE1, 1);
            draw_grid(g.screen, g.cs[other], &g.grids[other], State[other].visible);
        }
    }
    advance(&s.next_settle, s.settle_interval, ticks());
    if (s.settle_phase == SETTLE_NONE) return next_piece_comes_in(g, p);
    return LOOP_GOES_ON;
}

void piece_grid_position(const Game& g, int p, int* col, int* row) {
    screen_to_grid_coords(&g.grids[p], g.blockWidth, pos[p].x, pos[p].y, row, col);
}

void computer_thinks(Game& g, int p) {
    PlayState& s = State[p];
    int col, row;
    piece_grid_position(g, p, &col, &row);
    g.ai[p]->think(s.ai_state, &g.grids[p], &s.piece, &s.next_piece, col, row, pos[p].rot);
}

void toggle_pause(Game& g) {
    g.paused = !g.paused;
    do_pause(g.paused, ticks(), &g.pause_start, &g.end_time);
}

// The help stops the game as a pause does, and a game paused before stays paused. Over
// the network the game cannot wait for the reader: there the help is not offered.
void show_help_paused(Game& g) {
    if (g.peer) return;
    const bool was_paused = g.paused;
    if (!was_paused) toggle_pause(g);
    show_help();
    if (!was_paused) toggle_pause(g);
}

// `repeat`: the press comes from a held move key rather than from the player pressing it.
int button_pressed(Game& g, int b, bool repeat) {
    int q;
    switch (b) {
        case BUTTON_A: case BUTTON_DOWN: case BUTTON_RIGHT: case BUTTON_LEFT: q = 1; break;
        case BUTTON_P1_ROTATE: case BUTTON_P1_DROP: case BUTTON_P1_LEFT: case BUTTON_P1_RIGHT:
            q = 0;
            break;
        case BUTTON_START:
            if (!g.peer) return abandon(g);
            // Over the network the local player gives up and waits for the peer.
            if (result_already_settled(g, 0)) return LOOP_GOES_ON;
            finish_locally(0);
            g.adjust[0] = RESULT_LOST;
            return LOOP_GOES_ON;
        case BUTTON_B:
            toggle_full_screen_with_control();
            return LOOP_GOES_ON;
        case BUTTON_HELP:
            show_help_paused(g);
            return LOOP_GOES_ON;
        default: return LOOP_GOES_ON;
    }
    if (g.persons == 0) return LOOP_GOES_ON;
    if (g.persons == 1) q = 0;
    PlayState& s = State[q];
    // Any other press ends fast falling; a held move key sliding the piece does not.
    if (b != BUTTON_P1_DROP && !repeat) s.fall_step = 1;
    if (!s.controllable) return LOOP_GOES_ON;
    if ((b == BUTTON_A || b == BUTTON_P1_ROTATE) && s.rotate_armed) pos[q].request = REQ_ROTATE;
    if ((b == BUTTON_DOWN || b == BUTTON_P1_DROP) && s.drop_armed) pos[q].request = REQ_DROP;
    if (b == BUTTON_RIGHT || b == BUTTON_P1_RIGHT) pos[q].request = REQ_RIGHT;
    if (b == BUTTON_LEFT || b == BUTTON_P1_LEFT) pos[q].request = REQ_LEFT;
    return LOOP_GOES_ON;
}

int button_released(Game& g, int b) {
    switch (b) {
        case BUTTON_DOWN:
            State[1].drop_armed = 1;
            if (g.persons == 1) State[0].drop_armed = 1;
            break;
        case BUTTON_A:
            State[1].rotate_armed = 1;
            if (g.persons == 1) State[0].rotate_armed = 1;
            break;
        case BUTTON_P1_ROTATE: State[0].rotate_armed = 1; break;
        case BUTTON_P1_DROP: State[0].drop_armed = 1; break;
        case BUTTON_P1_WINS: g.P = 0; return win(g, 0);
        case BUTTON_P1_LOSES: g.P = 0; return lose(g, 0);
        // The second player's shortcuts need a second player on this machine.
        case BUTTON_P2_WINS:
            if (g.num_player == 2) { g.P = 1; return win(g, 1); }
            break;
        case BUTTON_P2_LOSES:
            if (g.num_player == 2) { g.P = 1; return lose(g, 1); }
            break;
        case BUTTON_PAUSE:
            if (gametype == GAME_DEMO) break;
            // After our result the peer reads the final scores, not messages.
            if (g.peer && !State[0].result_sent) g.peer->send_pause();
            toggle_pause(g);
            break;
        default: break;
    }
    return LOOP_GOES_ON;
}

// A desktop player who leaves the window (another window takes the keyboard, or it is
// minimised) comes back to a paused game. A network game cannot wait for them, and
// computers playing each other need nobody.
void pause_when_window_left(Game& g, const SDL_ActiveEvent& a) {
    const bool left = !a.gain && (a.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
    if (left && Platform.pause_when_window_left && !g.peer && g.persons > 0 && !g.paused)
        toggle_pause(g);
}

int take_input(Game& g) {
    SDL_Event ev;
    // A filter (the game menu over its demonstration) reads the keys the menu's way.
    if (!poll_input(&ev, g.handle ? InputContext::GameMenu : InputContext::Game)) return LOOP_GOES_ON;
    if (g.handle) {
        if (g.handle(&ev) || quit_requested()) return -1;
        return LOOP_GOES_ON;
    }
    switch (ev.type) {
        case SDL_JOYBUTTONDOWN: return button_pressed(g, ev.jbutton.button, is_key_repeat(ev));
        case SDL_JOYBUTTONUP: return button_released(g, ev.jbutton.button);
        case SDL_ACTIVEEVENT:
            pause_when_window_left(g, ev.active);
            return LOOP_GOES_ON;
        case SDL_QUIT:
            log_line("event_loop", "Window-manager exit request.\n");
            return abandon(g);
        default: return LOOP_GOES_ON;
    }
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

// A hostile peer could otherwise push the blanking's length past what an int holds.
constexpr int MAX_PEER_BLANK_MS = 30000;

// The peer's messages acted on: its board is our picture of the opponent, its attacks
// hit player 1, its pause pauses us, its result ends the game. Many messages may arrive
// together (a flooding peer sends millions): each changes the game at once, but what they
// show is drawn once, by show(), after the last of them.
struct LoopPeerEvents : PeerEvents {
    explicit LoopPeerEvents(Game& game) : g(game), was_paused(game.paused) {}
    Game& g;
    const int was_paused;
    bool their_board = false, our_board = false, their_score = false;
    bool garbage_arrived = false;

    bool board(const uint8_t* cells, size_t count) override {
        Grid& theirs = g.grids[1];
        if (count != static_cast<size_t>(theirs.w * theirs.h)) return false;
        if (!opponent_cells_valid(cells, count, g.cs[1]->num_color)) {
            log_line("event_loop", "WARNING: Other player sent a cell its colours cannot hold.\n");
            return false;
        }
        take_opponent_board(&theirs, cells);
        their_board = true;
        return true;
    }
    void blank() override {
        if (!State[0].visible && State[0].blank_length >= MAX_PEER_BLANK_MS) return;
        do_blank(g.screen, g.ss, g.grids, 0);
        caption_blanked(0, CAPTION_FROM_NEXT_PASS);
    }
    void garbage() override {
        add_garbage(&g.grids[0]);
        garbage_arrived = our_board = true;
    }
    void score(int32_t score) override {
        Score[1] = score;
        their_score = true;
    }
    void pause() override {
        g.paused = !g.paused;
        shift_for_pause(g.paused, ticks(), &g.pause_start, &g.end_time);
    }
    void result(int result) override {
        State[0].opponent_done = 1;
        g.adjust[1] = result;
    }

    // A pause that ends puts the boards kept aside back before they are drawn anew; one
    // that starts keeps the new pictures.
    void show() {
        const bool pause_changed = g.paused != was_paused;
        if (pause_changed && !g.paused) draw_pause(0);
        if (garbage_arrived) {
            caption_garbage_received(0, CAPTION_FROM_NEXT_PASS);
            play_sound(g.ss[0], SOUND_GARBAGE1, 1);
        }
        if (our_board) draw_grid(g.screen, g.cs[0], &g.grids[0], State[0].visible);
        if (their_board) draw_grid(g.screen, g.cs[1], &g.grids[1], 1);
        if (their_score) draw_score(g.screen, 1);
        if (pause_changed && g.paused) draw_pause(1);
    }
};

void send_our_result(Game& g) {
    g.peer->send_result(g.adjust[0]);
    State[0].result_sent = 1;
}

// Network games: act on the peer's messages and agree on the end of the game.
int talk_to_peer(Game& g) {
    OBRIX_ASSERT_AS(g.P == 0, "P == 0");
    LoopPeerEvents events(g);
    const bool connected = g.peer->receive_all(events);
    events.show();
    if (!connected) {
        log_line("event_loop", "WARNING: Other player has left?\n");
        abandon(g);
        return LOOP_PEER_LEFT;
    }
    PlayState& s = State[0];
    if (s.done && s.opponent_done) {
        OBRIX_ASSERT_AS(g.adjust[0] != -1 && g.adjust[1] != -1,
                        "adjust[0] != -1 && adjust[1] != -1");
        // Finished in the same pass as the peer's result came: the peer still waits for ours.
        if (!s.result_sent) send_our_result(g);
        // Our clock stopped when our game did; stopping it now would cut the outcome sound.
        return 0;
    }
    if (s.done && !s.result_sent) send_our_result(g);
    if (!s.done && s.opponent_done) {
        if (g.adjust[1] == RESULT_LOST)
            g.adjust[0] = RESULT_NEUTRAL;
        else
            g.adjust[0] = *g.time_left > 0 ? RESULT_NEUTRAL : RESULT_LOST;
        finish_locally(0);
        send_our_result(g);
        stop_playing_sound(g.ss[0], SOUND_CLOCK);
        return 0;
    }
    return LOOP_GOES_ON;
}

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

int one_pass(Game& g) {
    if (g.num_player == 2) g.P = 1 - g.P;
    int P = g.P;
    PlayState& s = State[P];
    uint32_t now = ticks();
    update_clock(g, now);
    expire_captions(now);
    if (*g.time_left < 0 && g.timed && !g.paused) {
        stop_clocks(g);
        play_sound(g.ss[0], SOUND_LEVELDOWN, 0);
        g.adjust[0] = RESULT_LOST;
        if (g.num_player == 2) {
            play_sound(g.ss[1], SOUND_LEVELDOWN, 0);
            g.adjust[1] = RESULT_LOST;
        }
        return 0;
    }
    blank_progress(g.screen, g.cs, g.grids, P, now, g.paused);
    if (s.falling && s.next_fall <= now && !g.paused) {
        advance(&s.next_fall, s.fall_delay, now);
        if (!fall_step(P, g.blockWidth, g.grids, g.screen, g.cs[P], g.ss[P], g.peer, now))
            return LOOP_GOES_ON;  // moved or still settling: next pass at once
    }
    if (s.settle_phase && s.next_settle <= now && !g.paused) {
        int r = settle_step(g, P);
        if (r != LOOP_GOES_ON) return r;
    }
    if (s.computer && s.next_think <= now && !g.paused) {
        if (s.visible) computer_thinks(g, P);
        advance(&s.next_think, s.ai_delay, now);
    }
    if (s.computer && s.controllable && s.next_move <= now && !g.paused) {
        int col, row;
        piece_grid_position(g, P, &col, &row);
        pos[P].request =
            g.ai[P]->move(s.ai_state, &g.grids[P], &s.piece, &s.next_piece, col, row, pos[P].rot);
        advance(&s.next_move, AI_MOVE_EVERY * s.ai_delay, now);
    }
    int r = take_input(g);
    if (r != LOOP_GOES_ON) return r;
    for (int i = 0; i < g.num_player; i++) {
        execute_request(i, g.blockWidth, g.grids);
        pos[i].request = REQ_NONE;
    }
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
    for (int i = 0; i < g.num_player; i++) {
        PlayState& s = State[i];
        if (s.computer && g.ai[i]->release) g.ai[i]->release(s.ai_state);
        s.ai_state = nullptr;
    }
}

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

bool is_simulated(int kind) { return kind == KIND_PERSON || kind == KIND_COMPUTER; }

}  // namespace

// The rules' own curve, levels paired by (L + 1) / 2 and a slower slope past the knee;
// it reaches 1 ms at level 29 (15 with double difficulty). It looks smoothable; it is
// not: levels, records and the computer players' pace all assume it.
int fall_delay_for_level(int L) {
    // Double difficulty takes a step every level, the usual speeds every second level.
    const int last_slow =
        Options.double_difficulty ? FALL_DELAY_SLOW_LAST_LEVEL_DOUBLE : FALL_DELAY_SLOW_LAST_LEVEL;
    const int step = Options.double_difficulty ? L : (L + 1) / 2;
    const int d = L <= last_slow ? FALL_DELAY_START_MS - FALL_DELAY_STEP_MS * step
                                 : FALL_DELAY_FAST_FROM_MS - step;
    return std::max(d, FALL_DELAY_MIN_MS);
}

int event_loop(const GameSetup& setup) {
    Game g{};
    static_cast<GameSetup&>(g) = setup;
    g.blockWidth = g.cs[0]->tile_w;

    int repeat = Options.key_repeat > 0 ? Options.key_repeat : 1;
    const int repeat_delay = 500 / repeat, repeat_interval = 15;
    // The menu over its demonstration keeps its own slow repeat: the game's fast one
    // would turn one tap of an arrow into several steps through the menu.
    if (!g.handle) set_key_repeat({repeat_delay, repeat_interval});
    // The keyboard layer swallows SDL's repeats and times each held key itself.
    start_game_keys(repeat_delay, repeat_interval);
    if (gametype != GAME_DEMO) silence_before_game();
    for (int i = 0; i < 2; i++) {
        pos[i] = PiecePos{};
        State[i] = PlayState{};
    }
    reset_captions();

    const int kind1 = g.kind[0], kind2 = g.kind[1];
    if (kind1 == KIND_NONE || kind1 == KIND_PERSON) OBRIX_ASSERT_AS(!g.handle, "!handle");
    if (kind1 == KIND_COMPUTER) State[0].computer = 1;
    if (kind1 == KIND_NETWORK) Panic(__func__, __FILE__, "Cannot have player 1 over the network!");
    if (kind2 == KIND_PERSON) OBRIX_ASSERT_AS(!g.handle, "!handle");
    if (kind2 == KIND_COMPUTER) State[1].computer = 1;
    if (kind2 == KIND_NETWORK) OBRIX_ASSERT_AS(g.peer, "sock");
    g.num_player = is_simulated(kind1) + is_simulated(kind2);
    g.persons = (kind1 == KIND_PERSON) + (kind2 == KIND_PERSON);
    OBRIX_ASSERT_AS(g.num_player >= 1 && g.num_player <= 2, "NUM_PLAYER >= 1 && NUM_PLAYER <= 2");

    uint32_t now = ticks();
    g.end_time = now + static_cast<uint32_t>(*g.time_left * 1000);
    for (int i = 0; i < g.num_player; i++) setup_player(g, i, g.seed, now);
    setup_distraction(g.grids, g.cs, g.seed, g.num_player);
    if (g.peer) g.peer->send_board(&g.grids[0]);

    draw_clock(0);
    g.shown_seconds = 0;
    draw_grid(g.screen, g.cs[0], &g.grids[0], 1);
    draw_score(g.screen, 0);
    if (g.num_player == 2) {
        draw_grid(g.screen, g.cs[1], &g.grids[1], 1);
        draw_score(g.screen, 1);
    }
    if (g.peer) draw_score(g.screen, 1);
    g.P = 0;
    if (game_start_hook) game_start_hook(setup);

    int r;
    do {
        r = one_pass(g);
    } while (r == LOOP_GOES_ON);
    clear_captions();
    release_computer_states(g);
    if (game_end_hook) game_end_hook(g.grids, g.peer || g.num_player == 2 ? 2 : 1, g.adjust);
    return r;
}

void set_game_end_observer(game_end_observer observer) { game_end_hook = observer; }
void set_game_start_observer(game_start_observer observer) { game_start_hook = observer; }
