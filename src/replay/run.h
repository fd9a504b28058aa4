// One driver run: who plays which board and with which styles, whether the choosers
// decided it or a journal recorded it, and the driver that plays it.
#pragma once
#include "ai/ai.h"
#include "board/grid.h"
#include "board/piece.h"
#include "display/color_style.h"
#include "players/identity.h"
#include "sound/sound.h"

struct RunSetup {
    int game_type = 0;
    person* people[2] = {nullptr, nullptr};        // the people, by board
    AI_Player* computers[2] = {nullptr, nullptr};  // the computer players, by board
    piece_styles* ps = nullptr;
    color_styles* cs = nullptr;
    sound_styles* ss = nullptr;
    Grid* grids = nullptr;
    // Network series: which side this is, and the connected socket (-1 when a journal
    // serves the connection).
    int network_role = 0;
    int peer_fd = -1;
};

// network_role of the side that listened for the other and of the one that called.
enum { NETWORK_LISTENED = 1, NETWORK_CALLED = 2 };

// Plays the run with the driver of its game type; the people's levels are left as the
// driver moved them. Returns the level a marathon reached (0 for other game types).
int run_driver(const RunSetup& run);

// Game types whose runs are recorded and played back.
bool is_journaled_game_type(int game_type);
