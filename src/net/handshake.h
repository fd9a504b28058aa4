// The opening exchange of a network game: both instances must play with the same
// number of colours and shapes and the same power-piece and difficulty settings; then
// each introduces itself with its level, colour style and name.
#pragma once
#include <cstdint>
#include <string>

#include "core/rules.h"
#include "net/connection.h"

struct HandshakeSettings {
    int32_t num_color;
    int32_t num_shapes;
    int32_t power_pieces;
    int32_t double_difficulty;
    int32_t level;
    int32_t style_index;
    std::string name;
};

// The levels a peer may announce: the range of the identity file's levels, so that no
// level arithmetic after any number of games can overflow.
constexpr int32_t PEER_LEVEL_LIMIT = LEVEL_LIMIT;

struct PeerIntroduction {
    int32_t level = 0;
    int32_t style_index = 0;
    std::string name;
};

struct HandshakeOutcome {
    enum Kind { Agreed, Mismatch, NetworkError } kind;
    std::string message;  // the mismatch to show, or what went wrong on the network
};

// The whole exchange is bounded too: HANDSHAKE_TIMEOUT_MS (core/rules.h).

// The peer's announced level is brought into ±PEER_LEVEL_LIMIT, with a message when it
// had to be.
HandshakeOutcome exchange_handshake(PeerConnection& conn, const HandshakeSettings& ours,
                                    PeerIntroduction* theirs);
