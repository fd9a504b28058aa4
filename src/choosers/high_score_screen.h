// The high-score table on screen, and the sequence after a marathon game.
#pragma once
#include <SDL/SDL.h>

#include <string>

#include "players/high_scores.h"

// Where the table stands on the screen.
struct HighScoreFrame {
    SDL_Rect inside;  // inside of the table's frame
    SDL_Rect border;  // outer rectangle of the frame
    int row_height;   // row pitch of the shown table
};
const HighScoreFrame& high_score_frame();

// Computes the frame from the screen size and draws it with an opaque black inside.
void prep_hs_bg();
void show_high_scores(const high_score_table& table = high_scores());
// Inserts `score` when it reaches the table, lets the player type a name into its row
// (starting with `name`, ready to accept or edit) and saves the file; 0 when the score
// does not qualify.
int update_high_scores(int score, const std::string& name, high_score_table& table = high_scores());
// After a marathon that `name` played up to `level` (negative: nothing to record) with
// `score`: records a qualifying score, shows the table and waits for a button. 0 when
// there was nothing to record or the window was closed before the table appeared.
int high_score_check(int level, int score, const std::string& name,
                     high_score_table& table = high_scores());
