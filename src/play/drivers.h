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

extern const char* event_name[2];
extern color_style* event_cs[2];
extern sound_style* event_ss[2];
extern AI_Player* event_ai[2];

int play_SINGLE(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p);
int play_MARATHON(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                  person* p);
void play_TWO_PLAYERS(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                      person* p1, person* p2);
// The person against a computer player at the person's level; returns the person's new
// level.
int play_SINGLE_VS_AI(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                      person* p, AI_Player* computer);
// Two computer players at a random level, game after game, until one is abandoned.
void play_AI_VS_AI(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                   AI_Player* first, AI_Player* second);

// A game on these boards with the styles and computer players chosen for it (event_cs,
// event_ss, event_ai); the caller adds the clock, the seed and who plays.
GameSetup chosen_game(const piece_styles* ps, Grid* grids, const int* levels, int* adjust);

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

// Folds the latest results into the two histories; returns the next slot to fill.
int level_adjust(int* h1, int* h2, int* levels, int slot);
