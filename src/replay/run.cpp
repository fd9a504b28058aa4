/*
 * Plays a RunSetup with the driver of its game type and says which game types are journaled.
 */
#include "replay/run.h"

#include "core/options.h"
#include "netplay/network_game.h"
#include "play/drivers.h"

int run_driver(const RunSetup& run) {
    person* const* p = run.people;
    AI_Player* const* ai = run.computers;
    switch (run.game_type) {
        case GAME_SINGLE:
            // Single, single against AI and network store the driver's result as the person's
            // level; marathon returns it instead; two players and AI against AI only play.
            p[0]->level = play_SINGLE(run.cs, run.ps, run.ss, run.grids, p[0]);
            return 0;
        case GAME_MARATHON: return play_MARATHON(run.cs, run.ps, run.ss, run.grids, p[0]);
        case GAME_SINGLE_VS_AI:
            // The computer is always the one on the second board.
            p[0]->level = play_SINGLE_VS_AI(run.cs, run.ps, run.ss, run.grids, p[0], ai[1]);
            return 0;
        case GAME_TWO_PLAYERS:
            play_TWO_PLAYERS(run.cs, run.ps, run.ss, run.grids, p[0], p[1]);
            return 0;
        case GAME_NETWORK:
            // True tells the series this side listened.
            p[0]->level = play_network_series(run.peer_fd, run.network_role == NETWORK_LISTENED,
                                              run.cs, run.ps, run.ss, run.grids, p[0]);
            return 0;
        case GAME_AI_VS_AI:
            play_AI_VS_AI(run.cs, run.ps, run.ss, run.grids, ai[0], ai[1]);
            return 0;
    }
    // An unlisted game type plays nothing and returns 0.
    return 0;
}

bool is_journaled_game_type(int t) {
    return t == GAME_SINGLE || t == GAME_MARATHON || t == GAME_SINGLE_VS_AI ||
           t == GAME_TWO_PLAYERS || t == GAME_NETWORK || t == GAME_AI_VS_AI;
}
