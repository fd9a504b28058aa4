/*
 * Builds the handheld's and the desktop's behaviour records from one constexpr function, so each
 * field is set from a single test of which side it is. Both records are constant expressions.
 * Platform is copied from one of them, chosen by OBRIX_HANDHELD, and is filled in during static
 * initialisation, before any dynamic start-up code runs.
 */
#include "platform/behaviour.h"

namespace {

// Every field is a difference: the side named on its line has it, the other does not.
constexpr PlatformBehaviour behaviour(bool handheld) {
    const bool desktop = !handheld;
    // Value-initialised first, so a field missed below stays false on both sides.
    PlatformBehaviour b{};
    b.always_full_screen = handheld;
    b.picture_enlarged = desktop;
    b.hands_back_to_launcher = handheld;
    b.players_folder_of_their_own = desktop;
    b.gamepads_by_family = desktop;
    b.run_only_switches = desktop;

    b.desktop_keys = desktop;
    b.number_keys_end_boards = handheld;
    b.letters_of_any_script = desktop;
    b.digits_only_numbers = desktop;
    b.escape_cancels_choosers = desktop;
    b.network_chooser_cancel_item = desktop;

    b.readable_text = desktop;
    b.padded_menu_items = desktop;
    b.wrapped_notices = desktop;
    b.notices_name_keys = desktop;
    b.welcome_press_any_key = desktop;

    b.clock_in_its_box = desktop;
    b.clock_stops_at_zero = desktop;
    b.clock_kept_between_boards = desktop;
    b.set_summed_up = desktop;
    b.pause_when_window_left = desktop;
    b.outcome_sound_plays_out = desktop;

    b.labelled_style_rows = desktop;
    b.help_key_under_menu = desktop;
    b.menu_remembers_game_type = desktop;
    b.sound_chosen_in_menu = desktop;
    b.key_repeat_true_default = desktop;

    b.second_player_on_free_name = desktop;
    b.typed_names_fit = desktop;
    b.new_names_checked = desktop;
    b.new_player_plays_at_once = desktop;
    b.high_scores_need_points = desktop;

    b.asks_router = desktop;
    b.waiting_screen_invites = desktop;
    b.server_prompt_hint = desktop;
    b.rebindable_controls = desktop;
    b.flame_around_demo_score = desktop;
    b.captions_on_plate = desktop;
    b.answered_notices_leave_nothing = desktop;
    return b;
}

}  // namespace

// Evaluated at compile time; a non-constant step in behaviour() would fail the build here.
constexpr PlatformBehaviour HANDHELD_BEHAVIOUR = behaviour(true);
constexpr PlatformBehaviour DESKTOP_BEHAVIOUR = behaviour(false);

// Constant: set before any other file's start-up code can read it.
#ifdef OBRIX_HANDHELD
PlatformBehaviour Platform = HANDHELD_BEHAVIOUR;
#else
// Without OBRIX_HANDHELD every build takes the desktop's record.
PlatformBehaviour Platform = DESKTOP_BEHAVIOUR;
#endif
