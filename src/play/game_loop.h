// The play loop's own parts, shared by its files: the game's record between passes and
// the steps each file gives the loop. Nothing outside src/play includes this.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "play/play.h"

// Everything one game keeps between passes of the loop: its set-up (the peer is dropped
// when it leaves) and the loop's own state.
struct Game : GameSetup {
    int num_player;  // simulated players: 1 or 2
    int persons;     // players at this machine's buttons: 0, 1 or 2
    int blockWidth;  // pixels per cell
    int P;           // the player this pass serves
    int paused;
    uint32_t pause_start;
    uint32_t end_time;  // the clock shows 0 then
    int shown_seconds;  // what the clock shows
};

enum { LOOP_GOES_ON = 1 };  // a step that did not end the game

// ---- wins and losses (outcomes.cpp) ----------------------------------------------
void finish_locally(int p);
bool result_already_settled(const Game& g, int p);
int win(Game& g, int p);
int lose(Game& g, int p);
int abandon(Game& g);
// A timed game whose clock ran out: both players lose.
int time_is_up(Game& g);

// ---- buttons and the window (game_input.cpp) -------------------------------------
int take_input(Game& g);

// ---- the network peer (peer_talk.cpp) --------------------------------------------
int talk_to_peer(Game& g);

// ---- the clock (game_clock.cpp) ------------------------------------------------
void update_clock(Game& g, uint32_t now);

// ---- timers and pacing (pacing.cpp) ----------------------------------------------
// Moves a deadline on in whole intervals until it lies after now: the schedule never
// drifts, missed ticks are skipped, and nothing runs twice within one millisecond.
void advance(uint32_t* deadline, int interval, uint32_t now);
void pace(Game& g);

// ---- the loop (event.cpp) --------------------------------------------------------
void computer_thinks(Game& g, int p);
