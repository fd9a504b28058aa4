#include "netplay/socket_peer.h"

#include "core/log.h"
#include "net/wire.h"

void SocketPeer::send(const std::vector<uint8_t>& bytes) {
    // A failure closes the connection; the next receive reports the peer gone.
    if (conn_.is_open()) conn_.send_bytes(bytes);
}

void SocketPeer::send_board(const Grid* g) {
    send(encode_board(g->contents, static_cast<size_t>(g->w * g->h)));
}
void SocketPeer::send_score(int score) { send(encode_score(score)); }
void SocketPeer::send_garbage() { send(encode_code(MSG_GARBAGE)); }
void SocketPeer::send_blank() { send(encode_code(MSG_BLANK)); }
void SocketPeer::send_pause() { send(encode_code(MSG_PAUSE)); }
void SocketPeer::send_result(int result) { send(encode_code(static_cast<uint8_t>(result))); }

bool SocketPeer::hand_over(const PeerMessage& m, PeerEvents& loop) {
    if (is_result_code(m.code)) {
        loop.result(m.code);
        result_received_ = true;
        return true;
    }
    switch (m.code) {
        case MSG_BOARD: return loop.board(m.cells, m.cell_count);
        case MSG_BLANK: loop.blank(); return true;
        case MSG_GARBAGE: loop.garbage(); return true;
        case MSG_SCORE: loop.score(m.score); return true;
        case MSG_PAUSE: loop.pause(); return true;
        default: return true;  // unknown codes are ignored
    }
}

bool SocketPeer::receive_all(PeerEvents& loop) {
    // After the peer's result the stream carries the exchange after the game.
    if (result_received_) return true;
    bool still_connected = conn_.receive_pending();
    PeerMessage m;
    for (int handled = 0; handled < MAX_MESSAGES_PER_PASS; handled++) {
        size_t length = decode_message(conn_.buffered(), conn_.buffered_size(), board_cells_, &m);
        if (length == 0) return still_connected;
        bool fits = hand_over(m, loop);
        conn_.consume(length);
        if (!fits) {
            log_line("event_loop", "WARNING: Other player broke the protocol; hanging up.\n");
            conn_.close();
            return false;
        }
        // The game ends in this pass; what follows is read by the driver.
        if (result_received_) return true;
    }
    // The rest waits for the next pass, even when the peer has hung up after sending it.
    return true;
}
