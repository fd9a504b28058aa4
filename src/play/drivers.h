// One driver per local game type: plays a series of games and moves levels up and down.
#pragma once
#include <cstdint>

#include "ai/ai.h"
#include "board/grid.h"
#include "players/identity.h"
#include "board/piece.h"
#include "sound/sound.h"
#include "display/color_style.h"
#include "play/play.h"

int play_SINGLE(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p);
int play_MARATHON(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p);
void play_TWO_PLAYERS(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p1,
                      person* p2);
// The person against a computer player at the person's level; returns the person's new
// level.
int play_SINGLE_VS_AI(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p,
                      AI_Player* computer);
// Two computer players at a random level, game after game, until one is abandoned.
void play_AI_VS_AI(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                   AI_Player* first, AI_Player* second);

// A game on these boards with the chosen styles on both; the caller adds who plays, the
// clock and the seed.
GameSetup chosen_game(const color_styles* cs, const piece_styles* ps, const sound_styles* ss,
                      Grid* grids, const int* levels, int* adjust);

// The levels and result histories of a series of two-board games with a person in it:
// three games' results, once the two players' cancel out, move a level.
struct LevelSeries {
    int levels[2];
    int h1[3] = {-1, -1, -1};                    // player 1's results since the levels last moved
    int h2[3] = {-1, -1, -1};                    // player 2's
    int slot = 0;                                // where the next game's results go
    int adjust[2] = {RESULT_NONE, RESULT_NONE};  // the last game's results

    // Files the last game's results (none after an abandoned game) and moves the levels.
    void file_results();
};

// Between games a desktop's Time Left box, drawn anew, shows what the last game's clock
// came to; the handheld's stays empty.
void show_time_left(int seconds);
// Each of the first `boards` boards says in words how its game went (results as the
// play loop gives them; none for an abandoned game).
void show_outcomes(const int* adjust, int boards);
// The block width the game screen is drawn with.
int block_width(const color_styles* cs);
// Fresh boards for both players from one seed, so players at the same level start with
// the same garbage; the generator is left seeded with it for the game.
void new_boards_from_seed(Grid* grids, const int* levels, uint32_t seed);

// Takes the remembered style choices and game type from the preferences where they are
// still valid; otherwise the loaders' own choices stay and the game type is 0.
void restore_choices(piece_styles* ps, color_styles* cs, sound_styles* ss);
