/*
 * Encodes and decodes the wire format as byte vectors. put_int32 and get_int32 are inverses, and
 * each encoder builds one whole message that decode_message can read back.
 */
#include "net/wire.h"

#include <algorithm>

void put_int32(std::vector<uint8_t>* out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    // Lowest byte first: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

int32_t get_int32(const uint8_t* bytes) {
    uint32_t v = 0;
    // Starts at bytes[3] so that bytes[0] ends up lowest; the caller must supply four readable
    // bytes.
    for (int i = 3; i >= 0; i--) v = (v << 8) | bytes[i];
    return static_cast<int32_t>(v);
}

std::vector<uint8_t> encode_board(const uint8_t* cells, size_t count) {
    // One code byte, followed by the cells unchanged.
    std::vector<uint8_t> out(count + 1);
    out[0] = MSG_BOARD;
    std::copy(cells, cells + count, out.begin() + 1);
    return out;
}

std::vector<uint8_t> encode_score(int32_t score) {
    std::vector<uint8_t> out{MSG_SCORE};
    put_int32(&out, score);
    return out;
}

std::vector<uint8_t> encode_code(uint8_t code) { return {code}; }

// board_cells must equal the sender's board size, because a board message carries no length of its
// own.
size_t decode_message(const uint8_t* bytes, size_t length, size_t board_cells, PeerMessage* out) {
    if (length == 0) return 0;
    *out = PeerMessage{};
    out->code = bytes[0];
    switch (out->code) {
        case MSG_BOARD:
            // A partial board returns 0 so the caller waits for more bytes; *out has already been
            // overwritten by then.
            if (length < 1 + board_cells) return 0;
            out->cells = bytes + 1;
            out->cell_count = board_cells;
            return 1 + board_cells;
        case MSG_SCORE:
            if (length < 5) return 0;
            out->score = get_int32(bytes + 1);
            return 5;
        // Results, blank, garbage and pause all take this one-byte path.
        default: return 1;
    }
}

std::vector<uint8_t> encode_introduction(int32_t level, int32_t style_index,
                                         const std::string& name) {
    std::vector<uint8_t> out;
    put_int32(&out, level);
    put_int32(&out, style_index);
    // The name's byte count precedes its raw bytes, in the order exchange_handshake reads them.
    put_int32(&out, static_cast<int32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    return out;
}
