// The table of built-in computer players.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "ai/ai.h"
#include "ai/double_think.h"
#include "core/log.h"
#include "ai/ryl.h"
#include "ai/velm.h"

namespace {

// The built-in players, in the order the chooser lists them. Simple Robot and Rovoveder
// share everything but their pace of thinking.
const AI_Player kBuiltInPlayers[] = {
    {"Simple Robot", "An introductory opponent.", ryl_ai_move, beginner_ai_think, ryl_ai_reset, 0,
     ryl_ai_release, ryl_ai_searching},
    {"Rovoveder", "Warp-speed heuristics.", ryl_ai_move, ryl_ai_think, ryl_ai_reset, 0,
     ryl_ai_release, ryl_ai_searching},
    {"Velm", "Pell's codified wit and wisdom.", velmMove, velmCogitate, velmReset, 0, velmRelease,
     velmSearching},
    {"Double-Think", "Brilliant but slow.", double_ai_move, double_ai_think, double_ai_reset, 0,
     double_ai_release, double_ai_searching},
};
// std::size gives the table's entry count at compile time; the cast fits the int count field of
// AI_Players.
constexpr int BUILT_IN_PLAYERS = static_cast<int>(std::size(kBuiltInPlayers));

}  // namespace

AI_Players* AI_Players_Setup() {
    // Each call builds a fresh heap copy of the table, so a caller can change an entry (the
    // opponent's delay_factor is set before a game) without touching kBuiltInPlayers.
    AI_Players* retval = static_cast<AI_Players*>(checked_calloc(1, sizeof(AI_Players), "retval"));
    retval->player = static_cast<AI_Player*>(
        checked_calloc(BUILT_IN_PLAYERS, sizeof(AI_Player), "retval->player"));
    retval->num_player = BUILT_IN_PLAYERS;
    // The copy keeps the table's order, so an index chosen from the list names the same player in
    // every copy.
    std::copy(std::begin(kBuiltInPlayers), std::end(kBuiltInPlayers), retval->player);
    log_line("AI_Players_Setup", "AI Players Initialized (%d AIs).\n", retval->num_player);
    return retval;
}

void release_ai_players(AI_Players* players) {
    // A null holder is ignored; otherwise the array is freed before the holder that points to it.
    if (!players) return;
    std::free(players->player);
    std::free(players);
}
