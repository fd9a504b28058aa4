// What the rule steps did, told to the network peer and to nobody else: the presenter of a
// game no one watches (a journal verified headless), and the peer's part of the screen's.
#pragma once

#include "play/play.h"
#include "play/presenter.h"

class PeerPresenter : public Presenter {
public:
    // The game's boards and its peer (null in a local game, which tells nobody).
    explicit PeerPresenter(const GameSetup& game) : peer(game.peer), grids(game.grids) {}

    void game_started() override;
    void board_changed(int p) override;
    void landing_scored(int p, int rows, const Attack& attack) override;

private:
    PeerLink* const peer;
    Grid* const grids;
};
