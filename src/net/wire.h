// The bytes two game instances exchange. Every number is a 32-bit two's-complement
// integer in little-endian order; a name is its length followed by its raw bytes; an
// in-game message is one code byte, sometimes followed by a payload. Plain functions over
// bytes: no sockets here, so the format can be tested and fuzzed on its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int NETWORK_PORT = 7741;

// Between games the server sends its marker and the client answers with its own.
constexpr int32_t SYNC_SERVER_MARKER = 0x53594E43;
constexpr int32_t SYNC_CLIENT_MARKER = 0x4F4B4159;

// Longest player name accepted from a peer; a longer announcement is a broken peer.
constexpr int32_t MAX_NAME_BYTES = 1000;

// In-game message codes. A result message is the code alone: the sender's result.
enum : uint8_t {
    MSG_RESULT_WON = 0,
    MSG_RESULT_NEUTRAL = 1,
    MSG_RESULT_LOST = 2,
    MSG_BLANK = 'b',
    MSG_BOARD = 'c',
    MSG_GARBAGE = 'g',
    MSG_PAUSE = 'p',
    MSG_SCORE = 's',
};

inline bool is_result_code(uint8_t code) { return code <= MSG_RESULT_LOST; }

void put_int32(std::vector<uint8_t>* out, int32_t value);
int32_t get_int32(const uint8_t* bytes);

std::vector<uint8_t> encode_board(const uint8_t* cells, size_t count);
std::vector<uint8_t> encode_score(int32_t score);
// A message without payload: blank, garbage, pause or a result.
std::vector<uint8_t> encode_code(uint8_t code);

struct PeerMessage {
    uint8_t code = 0;
    int32_t score = 0;               // MSG_SCORE
    const uint8_t* cells = nullptr;  // MSG_BOARD: points into the decoded bytes
    size_t cell_count = 0;
};

// Decodes the first message of `bytes`; returns its length in bytes, or 0 while it has
// not arrived whole. An unknown code is a message of one byte that asks for nothing.
size_t decode_message(const uint8_t* bytes, size_t length, size_t board_cells, PeerMessage* out);

// The handshake's self-introduction: level, colour-style index, name length and name.
std::vector<uint8_t> encode_introduction(int32_t level, int32_t style_index,
                                         const std::string& name);
inline bool name_length_acceptable(int32_t length) {
    return length >= 0 && length <= MAX_NAME_BYTES;
}
