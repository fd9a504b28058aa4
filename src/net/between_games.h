// The exchanges between the games of a network series, each side's part by its role: the
// server sends the seed, both send their scores, the server starts the synchronisation
// and its player decides whether to go on. Every read is bounded and checked; nothing here
// draws, so the reads can be tested and fuzzed on their own.
#pragma once
#include <cstdint>
#include <functional>

#include "core/rules.h"  // DECISION_TIMEOUT_MS
#include "net/connection.h"

// The server sends `server_seed`; the client reads the server's into *seed.
bool agree_on_seed(PeerConnection& conn, bool server, uint32_t server_seed, uint32_t* seed);
// Sends our final score and reads the peer's.
bool exchange_scores(PeerConnection& conn, int32_t ours, int32_t* theirs);

enum class Sync { Agreed, WrongMarker, Failed };
Sync synchronise(PeerConnection& conn, bool server);

// The server's decision after a game, as sent: 1 quit, 0 go on.
enum Decision : int32_t { GO_ON = 0, QUIT = 1 };
// The client's wait for it: GO_ON, QUIT (also for any other value, and when
// `keep_waiting` gives up), or -1 when the connection failed.
int read_decision(PeerConnection& conn, const std::function<bool()>& keep_waiting);
