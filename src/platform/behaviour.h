// Where the handheld and the desktop differ, in one record. The game reads the field that
// names a difference, never which build it is, so a difference is found by its name and a
// test can play either side of it on any build. The build chooses the record once, before
// the program starts: OBRIX_HANDHELD, defined while compiling this folder only, chooses the
// handheld's; every other build is a desktop. The README's table of the handheld build
// lists every field with the side that has it, and a test holds the two together.
#pragma once

// Each field is true where the behaviour it names is this build's.
struct PlatformBehaviour {
    // ---- the machine ---------------------------------------------------------------------
    bool always_full_screen;           // else a window unless `full_screen` is 1
    bool picture_enlarged;             // the 640x480 picture is enlarged to fit the display
    bool hands_back_to_launcher;       // at exit the console's launcher replaces the program
    bool players_folder_of_their_own;  // the players' files under $XDG_DATA_HOME/obrix
    bool gamepads_by_family;           // else joystick 0's buttons are the game's codes
    bool run_only_switches;            // command-line switches hold for their run only

    // ---- keys and typing -----------------------------------------------------------------
    bool desktop_keys;                 // arrows beside letters, Escape, F1 and the like
    bool number_keys_end_boards;       // the keys 1 to 4 end a board without --debug-keys
    bool letters_of_any_script;        // else typing gives the buttons' one-byte codes
    bool digits_only_numbers;          // number prompts take digits only
    bool escape_cancels_choosers;      // Escape chooses a chooser's Cancel item
    bool network_chooser_cancel_item;  // the client-or-server chooser has a way back

    // ---- text and notices ----------------------------------------------------------------
    bool readable_text;                   // colours lifted to read on black, a dark backing
    bool padded_menu_items;               // menu items' labels kept clear of their frames
    bool wrapped_notices;                 // a notice's text wrapped and kept on the screen
    bool notices_name_keys;               // a notice names the keys or the pad's buttons
    bool welcome_press_any_key;           // the welcome screen says "Press any key"
    bool answered_notices_leave_nothing;  // an answered notice gives back what lay under it

    // ---- the game screen -----------------------------------------------------------------
    bool clock_in_its_box;           // the clock centred inside its box, grown to fit
    bool clock_stops_at_zero;        // else a game without a limit counts below 0:00
    bool clock_kept_between_boards;  // the clock stays shown between boards and games
    bool set_summed_up;              // a set's last notice gives its results and level
    bool pause_when_window_left;     // a person's game pauses when the window is left
    bool outcome_sound_plays_out;    // a new game leaves the last outcome's sound playing
    bool flame_around_demo_score;    // the strip above a board shows the flame, not black
    bool captions_on_plate;          // captions under a board stand on a dark plate

    // ---- the menu ------------------------------------------------------------------------
    bool labelled_style_rows;       // the main menu's style rows say which list they open
    bool help_key_under_menu;       // the menu names its help key
    bool menu_remembers_game_type;  // the menu opens on the last game type played
    bool sound_chosen_in_menu;      // the sound-style row turns sound on or off for good
    bool key_repeat_true_default;   // the key-repeat prompt names the real default
    bool rebindable_controls;       // Special Options end with the Controls screen

    // ---- players and scores --------------------------------------------------------------
    bool second_player_on_free_name;  // the second chooser opens on a name not taken
    bool typed_names_fit;             // a typed name stops where the screen has room
    bool new_names_checked;           // a name already in use is refused
    bool new_player_plays_at_once;    // else the chooser's list comes back
    bool high_scores_need_points;     // a marathon that scored nothing is not listed

    // ---- network play --------------------------------------------------------------------
    bool asks_router;             // the server asks the home router to forward the port
    bool waiting_screen_invites;  // the waiting server lists what the client can type
    bool server_prompt_hint;      // the client's server prompt says what to type
};

// The handheld's behaviour and the desktop's.
extern const PlatformBehaviour HANDHELD_BEHAVIOUR;
extern const PlatformBehaviour DESKTOP_BEHAVIOUR;

// This build's behaviour. Only tests change it, and put it back (KeepPlatform).
extern PlatformBehaviour Platform;
