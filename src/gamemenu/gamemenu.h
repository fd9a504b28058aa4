// The game menu: six radio groups drawn over a computer player's demonstration game.
// Through it the user picks the colour, sound and piece styles, the game type and the
// special options, then starts a game or quits.
#pragma once
#include <SDL/SDL.h>

#include "ai/ai.h"
#include "board/grid.h"
#include "board/piece.h"
#include "menu/radio.h"
#include "sound/sound.h"
#include "display/color_style.h"

// Under a desktop's main list: the keys that show the help screen.
constexpr const char* kMenuHelpHint = "h or F1: Help";

// The six groups of the menu, by index.
enum MenuGroup {
    ColorStyleMenu = 0,
    SoundStyleMenu = 1,
    PieceStyleMenu = 2,
    GameMenu = 3,
    OptionsMenu = 4,
    MainMenu = 5,
    NUM_MENU_GROUPS = 6,
};

// MainMenu rows: 0 to 4 show the current choice of the group of the same index and open
// it; then Play!, Replays (the kept games, to watch) and Quit.
enum { SpecialOptionsRow = 4, PlayRow = 5, ReplaysRow = 6, QuitRow = 7, NUM_MAIN_ROWS = 8 };

// OptionsMenu items.
enum {
    FullScreenItem = 0,
    FlameItem = 1,
    PowerPiecesItem = 2,
    DoubleDifficultyItem = 3,
    LongSettleItem = 4,
    UpwardRotationItem = 5,
    KeyRepeatItem = 6,
    // A desktop's only: the handheld asks no router, and its buttons are its own.
    RouterPortItem = 7,
    ControlsItem = 8,  // the Controls screen
    NUM_OPTION_ITEMS = 9,
};

// The menu's state, one record for the whole run. (The leading underscores are the
// menu's own names for its working copies.)
struct GameMenuState {
    radio_group wrg;              // the six groups
    int start_playing = 0;        // set by Play!, Quit or q: the demonstrations stop
    int _local_gametype = 0;      // the game type chosen so far, copied to gametype by Play!
    piece_styles* _ps = nullptr;  // the styles the lists offer
    color_styles* _cs = nullptr;
    sound_styles* _ss = nullptr;
    char key_repeat_label[16] = {};  // the key-repeat item's text
};
extern GameMenuState game_menu;

// Builds the six groups from the styles' names and choices and the options, with only
// MainMenu visible and focused; called once, on the first visit of the menu.
void build_game_menu(piece_styles* ps, color_styles* cs, sound_styles* ss);
// The game-type list opens at the game type chosen so far, so choosing it again keeps it.
void select_remembered_game_type();
// Writes the OptionsMenu item texts from Options.
void OptionsMenu_setup();
// Makes MainMenu row `row` show item `col` of group `row`, then re-renders and re-centres it.
void updateMenu(int row, int col);

int ColorStyleMenu_action(radio* wr);
int SoundStyleMenu_action(radio* wr);
int PieceStyleMenu_action(radio* wr);
int GameMenu_action(radio* wr);
int OptionsMenu_action(radio* wr);
int MainMenu_action(radio* wr);

// Runs the menu over its demonstrations until the user chooses Play! (gametype is then
// the chosen game type), Replays (GAME_REPLAYS) or Quit (GAME_QUIT). Each demonstration is played
// by one of the `num_player` computer players of the table, picked at random. Returns 0.
int choose_gametype(piece_styles* ps, color_styles* cs, sound_styles* ss, AI_Player* players,
                    int num_player);
// Demonstration games of `player` at `level` on `board`, up to three under one clock and
// then again, until the menu interrupts one; returns -1.
int play_MENU(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* board, int level,
              AI_Player* player);
// The play loop's input filter during the demonstration: non-zero ends the demonstration
// game (a choice was made, or the menu is left).
int menu_handler(SDL_Event* event);

// Asks for the keyboard repeat factor and returns it clamped into 1..32 (unreadable input
// gives 1; an empty answer or Escape keeps the current factor, on the handheld an empty
// answer gives 1); leaves the bare flame on the screen.
int pick_key_repeat(SDL_Surface* screen);
