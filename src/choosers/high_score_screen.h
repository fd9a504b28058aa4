// The high-score table on screen, and the sequence after a marathon game.
#pragma once
#include <SDL/SDL.h>

#include "players/high_scores.h"

extern SDL_Rect hs;         // inside of the table's frame
extern SDL_Rect hs_border;  // outer rectangle of the frame
extern int score_height;    // row pitch of the shown table

// Computes `hs` from the screen size and draws its frame with an opaque black inside.
void prep_hs_bg();
void show_high_scores(const high_score_table& table = high_scores());
// Inserts `score` when it reaches the table, lets the player type a name into its row and
// saves the file; 0 when the score does not qualify.
int update_high_scores(int score, high_score_table& table = high_scores());
// After a marathon that reached `level` (negative: nothing to record) with `score`:
// records a qualifying score, shows the table and waits for a button. 0 when there was
// nothing to record or the window was closed before the table appeared.
int high_score_check(int level, int score, high_score_table& table = high_scores());
