// A network game's talk with the peer: its messages acted on, and the end of the game
// agreed.
#include "core/clock.h"
#include "core/log.h"
#include "core/options.h"
#include "draw/gamescreen.h"
#include "draw/grid_draw.h"
#include "play/captions.h"
#include "play/game_loop.h"
#include "play/presenter.h"
#include "sound/sound.h"

namespace {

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
        const bool was_visible = blank_board(0);
        g.presenter->board_blanked(0, was_visible);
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
}  // namespace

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
        g.presenter->board_decided_by_peer(0);
        return 0;
    }
    return LOOP_GOES_ON;
}
