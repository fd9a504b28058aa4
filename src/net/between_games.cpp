/*
 * Carries out each side's half of the exchanges between network games over one PeerConnection, as
 * int32 messages only. Server and client must make the same calls in the same order with opposite
 * roles, or one side waits for a value the other never sends. Reads are bounded by
 * EXCHANGE_TIMEOUT_MS, except the cancellable decision wait.
 */
#include "net/between_games.h"

#include "net/wire.h"

namespace {

bool read_value(PeerConnection& conn, int32_t* value) {
    return conn.read_int32(value, EXCHANGE_TIMEOUT_MS) == PeerConnection::Wait::Done;
}

}  // namespace

bool agree_on_seed(PeerConnection& conn, bool server, uint32_t server_seed, uint32_t* seed) {
    if (server) {
        *seed = server_seed;
        return conn.send_int32(static_cast<int32_t>(server_seed));
    }
    int32_t value = 0;
    // On a failed read *seed is left as it was, and the caller gets false.
    if (!read_value(conn, &value)) return false;
    *seed = static_cast<uint32_t>(value);
    return true;
}

bool exchange_scores(PeerConnection& conn, int32_t ours, int32_t* theirs) {
    return conn.send_int32(ours) && read_value(conn, theirs);
}

Sync synchronise(PeerConnection& conn, bool server) {
    int32_t answer = 0;
    if (server) {
        if (!conn.send_int32(SYNC_SERVER_MARKER)) return Sync::Failed;
        if (!read_value(conn, &answer)) return Sync::Failed;
        return answer == SYNC_CLIENT_MARKER ? Sync::Agreed : Sync::WrongMarker;
    }
    if (!read_value(conn, &answer)) return Sync::Failed;
    if (answer != SYNC_SERVER_MARKER) return Sync::WrongMarker;
    return conn.send_int32(SYNC_CLIENT_MARKER) ? Sync::Agreed : Sync::Failed;
}

int read_decision(PeerConnection& conn, const std::function<bool()>& keep_waiting) {
    int32_t answer = 0;
    switch (conn.read_int32(&answer, DECISION_TIMEOUT_MS, keep_waiting)) {
        case PeerConnection::Wait::Cancelled: return QUIT;
        case PeerConnection::Wait::Failed: return -1;
        case PeerConnection::Wait::Done: break;
    }
    // Any value other than GO_ON counts as QUIT, so a garbled decision ends the series rather than
    // continuing it.
    return answer == GO_ON ? GO_ON : QUIT;
}
