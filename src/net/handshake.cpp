/*
 * Runs the settings handshake over a PeerConnection. Four settings are exchanged one at a time in
 * a fixed order: colours, shapes, power pieces, then double difficulty. The first one that differs
 * ends the exchange with a Mismatch message. Once all four agree, our introduction goes out in one
 * write, and the peer's is read field by field, with its name length checked before any buffer is
 * sized. A HandshakeTime guard bounds every read for the whole exchange and lifts the bound on
 * every return. Both sides must run the same sequence, because each read expects the peer's next
 * value.
 */
#include "net/handshake.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/log.h"
#include "net/wire.h"

namespace {

// Carries the connection's own error text, so the player sees what the network reported.
HandshakeOutcome network_error(const PeerConnection& conn) {
    return {HandshakeOutcome::NetworkError, conn.error()};
}

// snprintf cuts the text to 127 characters; the formats used here print only two ints besides
// their fixed words.
std::string format_counts(const char* format, int ours, int theirs) {
    char text[128];
    std::snprintf(text, sizeof text, format, ours, theirs);
    return text;
}

bool read_value(PeerConnection& conn, int32_t* value) {
    // Each read has its own EXCHANGE_TIMEOUT_MS; any wait result other than Done, such as a
    // timeout, counts as failure.
    return conn.read_int32(value, EXCHANGE_TIMEOUT_MS) == PeerConnection::Wait::Done;
}

// Sends our value of one setting and reads the peer's. Both sides then compare the same
// pair, so both see a mismatch.
bool exchange_value(PeerConnection& conn, int32_t ours, int32_t* theirs) {
    return conn.send_int32(ours) && read_value(conn, theirs);
}

// Bounds the connection's reads to the handshake's whole time while it lasts.
struct HandshakeTime {
    explicit HandshakeTime(PeerConnection& c) : conn(c) {
        conn.limit_reads_to(HANDSHAKE_TIMEOUT_MS);
    }
    // Runs on every return path, early errors included, so the bound ends with the handshake.
    ~HandshakeTime() { conn.limit_reads_to(0); }
    PeerConnection& conn;
};

}  // namespace

HandshakeOutcome exchange_handshake(PeerConnection& conn, const HandshakeSettings& ours,
                                    PeerIntroduction* theirs) {
    // Declared before any exchange so that its destructor runs after every return below.
    HandshakeTime bounded(conn);
    int32_t value = 0;
    if (!exchange_value(conn, ours.num_color, &value)) return network_error(conn);
    if (value != ours.num_color)
        return {HandshakeOutcome::Mismatch,
                format_counts("The # of colors in your styles are not equal. (%d/%d)",
                              ours.num_color, value)};
    if (!exchange_value(conn, ours.num_shapes, &value)) return network_error(conn);
    if (value != ours.num_shapes)
        return {HandshakeOutcome::Mismatch,
                format_counts("The # of shapes in your styles are not equal. (%d/%d)",
                              ours.num_shapes, value)};
    if (!exchange_value(conn, ours.power_pieces, &value)) return network_error(conn);
    if (value != ours.power_pieces)
        return {HandshakeOutcome::Mismatch, "You must both agree on whether to use Power Pieces"};
    if (!exchange_value(conn, ours.double_difficulty, &value)) return network_error(conn);
    if (value != ours.double_difficulty)
        return {HandshakeOutcome::Mismatch, "You must both agree on Double Difficulty"};

    // Our introduction is sent whole before the peer's is read; the peer sends the same layout, so
    // level, style index and name length arrive in that order.
    if (!conn.send_bytes(encode_introduction(ours.level, ours.style_index, ours.name)))
        return network_error(conn);
    int32_t length = 0;
    if (!read_value(conn, &theirs->level) || !read_value(conn, &theirs->style_index) ||
        !read_value(conn, &length))
        return network_error(conn);
    // Checked before the vector is sized, so a negative or oversized length from a broken peer
    // never becomes an allocation; the connection is closed because the name bytes stay unread in
    // the stream.
    if (!name_length_acceptable(length)) {
        conn.close();
        return {HandshakeOutcome::NetworkError,
                format_counts("the other player's name is %d bytes long (at most %d)", length,
                              MAX_NAME_BYTES)};
    }
    std::vector<char> name(static_cast<size_t>(length));
    // A zero length skips the read and leaves the name empty.
    if (length > 0 && conn.read_bytes(name.data(), name.size(), EXCHANGE_TIMEOUT_MS) !=
                          PeerConnection::Wait::Done)
        return network_error(conn);
    theirs->name.assign(name.begin(), name.end());
    // With limit L, an announced level of L + 5 is played as L and logged; a level inside the
    // range passes unchanged.
    const int32_t level = std::clamp(theirs->level, -PEER_LEVEL_LIMIT, PEER_LEVEL_LIMIT);
    if (level != theirs->level)
        log_line("exchange_handshake", "the other player's level %d is played as %d\n",
                 theirs->level, level);
    theirs->level = level;
    return {HandshakeOutcome::Agreed, ""};
}
