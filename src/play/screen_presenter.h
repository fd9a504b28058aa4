// The play loop's presenter: what the rule steps report, drawn on the screen, sounded in
// the players' sound styles, captioned under the boards and told to the network peer.
#pragma once

#include "play/peer_presenter.h"
#include "play/play.h"

class ScreenPresenter : public PeerPresenter {
public:
    // The game's screen, styles, boards and peer; `num_player` simulated players, whose
    // clocks tick.
    ScreenPresenter(const GameSetup& game, int num_player)
        : PeerPresenter(game), game(game), num_player(num_player) {}

    void game_started() override;
    void clock_changed(int seconds) override;
    void piece_landed(int p) override;
    void landed_piece_placed(int p) override;
    void power_used(int p, int special) override;
    void board_changed(int p) override;
    void blocks_moved(int p) override;
    void falling_frame(int p, int frame) override;
    void blocks_came_to_rest(int p) override;
    void rows_cleared(int p, int rows) override;
    void landing_scored(int p, int rows, const Attack& attack) override;
    void board_blanked(int p, bool was_visible) override;
    void garbage_received(int p) override;
    void pieces_dealt(int p) override;
    void board_won(int p) override;
    void board_lost(int p) override;
    void time_ran_out() override;
    void board_decided_by_peer(int p) override;
    void game_abandoned() override;

private:
    void stop_clocks();

    const GameSetup game;
    const int num_player;
};
