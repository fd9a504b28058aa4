// What a game's rule steps report as it happens: landings, clears and chain steps,
// attacks, wins and losses. The play loop's presenter draws, sounds, captions and tells the
// network peer, in the order the reports come; this base shows nothing, so the rules run
// the same without a screen, a sound device or a peer. Drawing a board erases its vacated
// cells and empties them; after every report of a board the rule step empties whatever
// is left, so the board comes out the same whether it was drawn or not.
#pragma once

#include "play/play.h"

struct Presenter {
    virtual ~Presenter() = default;

    // The game starts on its boards as they stand, the clock at zero; the peer sees our
    // board.
    virtual void game_started() {}
    // The clock's whole seconds left changed (negative once it ran out).
    virtual void clock_changed(int /*seconds*/) {}
    // Player p's piece came to rest, before the board takes it.
    virtual void piece_landed(int /*p*/) {}
    // The landed piece, as it lies, where it was last shown.
    virtual void landed_piece_placed(int /*p*/) {}
    // A power piece (`special`) acted on player p's board.
    virtual void power_used(int /*p*/, int /*special*/) {}
    // Player p's board took a piece or lost rows: the peer sees it too.
    virtual void board_changed(int /*p*/) {}
    // Blocks of player p's board lost or found support, or fell a row.
    virtual void blocks_moved(int /*p*/) {}
    // Frame `frame` (1 to 20) of the falling blocks' animation.
    virtual void falling_frame(int /*p*/, int /*frame*/) {}
    // Falling blocks came to rest on others.
    virtual void blocks_came_to_rest(int /*p*/) {}
    // One clear step of the settle cycle removed `rows` rows (perhaps none).
    virtual void rows_cleared(int /*p*/, int /*rows*/) {}
    // The landing's rows are scored (Score[p] holds the new score); `attack` is what the
    // rows send to the opponent.
    virtual void landing_scored(int /*p*/, int /*rows*/, const Attack& /*attack*/) {}
    // Player p's board was blanked by an attack (it was shown until now if `was_visible`,
    // else the blanking under way was lengthened).
    virtual void board_blanked(int /*p*/, bool /*was_visible*/) {}
    // A garbage row was pushed into player p's board.
    virtual void garbage_received(int /*p*/) {}
    // Player p's new piece and the next one.
    virtual void pieces_dealt(int /*p*/) {}
    // Player p won or lost the board.
    virtual void board_won(int /*p*/) {}
    virtual void board_lost(int /*p*/) {}
    // A timed game's clock ran out: every simulated player lost.
    virtual void time_ran_out() {}
    // The peer's result decided player p's board (network games).
    virtual void board_decided_by_peer(int /*p*/) {}
    // The game was abandoned without a result.
    virtual void game_abandoned() {}
};
