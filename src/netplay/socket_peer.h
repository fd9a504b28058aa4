// The play loop's peer over a real connection: in-game messages encoded and decoded with
// the wire format. A failed send or a broken message ends the connection; the loop then
// learns at its next receive that the peer has gone.
#pragma once
#include <cstddef>

#include "net/connection.h"
#include "play/play.h"
#include "net/wire.h"

class SocketPeer : public PeerLink {
public:
    // A pass of the play loop acts on at most this many messages; a flood's rest waits in
    // the connection's buffer (and, past it, in the network) for the passes that follow, so
    // the loop still looks at the keyboard every pass. A fair peer sends a few per pass.
    static constexpr int MAX_MESSAGES_PER_PASS = 4096;

    SocketPeer(PeerConnection& conn, size_t board_cells) : conn_(conn), board_cells_(board_cells) {}

    void send_board(const Grid* g) override;
    void send_score(int score) override;
    void send_garbage() override;
    void send_blank() override;
    void send_pause() override;
    void send_result(int result) override;
    bool receive_all(PeerEvents& loop) override;

private:
    void send(const std::vector<uint8_t>& bytes);
    // False when the message breaks the protocol.
    bool hand_over(const PeerMessage& m, PeerEvents& loop);

    PeerConnection& conn_;
    size_t board_cells_;
    bool result_received_ = false;
};
