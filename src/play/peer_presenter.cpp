/*
 * Passes rule steps to the network peer, or nothing when peer is null: player 0's board at the
 * start, a changed board, and a landing's score and attacks.
 */
#include "play/peer_presenter.h"

#include "core/options.h"

void PeerPresenter::game_started() {
    if (peer) peer->send_board(&grids[0]);
}

void PeerPresenter::board_changed(int p) {
    if (peer) peer->send_board(&grids[p]);
}

void PeerPresenter::landing_scored(int p, int /*rows*/, const Attack& attack) {
    if (!peer) return;
    peer->send_score(Score[p]);
    if (attack.garbage) peer->send_garbage();
    for (int i = 0; i < attack.blank; ++i) peer->send_blank();
}
