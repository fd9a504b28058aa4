// What choosing an item of each group of the game menu does.
#include "core/controls_lines.h"
#include "display/display.h"
#include "gamemenu/controls_screen.h"
#include "window/window.h"
#include "gamemenu/gamemenu.h"
#include "core/log.h"
#include "core/options.h"
#include "platform/behaviour.h"

namespace {

// A style list can be empty; choosing in it must not pick a style that does not exist.
bool is_item_of(const radio* wr, int count) { return wr->selected >= 0 && wr->selected < count; }

// Choices made here last: they are saved whatever the command line said for this run.
void flip(int32_t OptionsRecord::*option) { choose_option(option, Options.*option == 0 ? 1 : 0); }

// Rows 0 to 4 open the group of the same index in the right third, in place of any
// other open one; it is drawn when the next demonstration starts.
void open_submenu(int group) {
    for (int i = 0; i <= SpecialOptionsRow; ++i) {
        radio& wr = game_menu.wrg.wr[i];
        if (wr.hidden) continue;
        clear_radio(&wr);
        wr.hidden = 1;
    }
    game_menu.wrg.wr[group].hidden = 0;
    game_menu.wrg.focus = group;
}

}  // namespace

int ColorStyleMenu_action(radio* wr) {
    if (!is_item_of(wr, game_menu._cs->num_style)) return 1;
    game_menu._cs->choice = wr->selected;
    updateMenu(ColorStyleMenu, wr->selected);
    return 1;
}

int SoundStyleMenu_action(radio* wr) {
    if (!is_item_of(wr, game_menu._ss->num_style)) return 1;
    game_menu._ss->choice = wr->selected;
    // On a desktop the row is where sound is turned on or off for good ("No Sound" is the
    // last style); a list of "No Sound" alone (-q) leaves the preference as it is.
    const int styles = game_menu._ss->num_style;
    if (Platform.sound_chosen_in_menu && styles > 1)
        choose_option(&OptionsRecord::sound_wanted, wr->selected == styles - 1 ? 0 : 1);
    // Let the user hear the new style at once.
    play_all_sounds(game_menu._ss->style[game_menu._ss->choice]);
    updateMenu(SoundStyleMenu, wr->selected);
    return 1;
}

int PieceStyleMenu_action(radio* wr) {
    if (!is_item_of(wr, game_menu._ps->num_style)) return 1;
    game_menu._ps->choice = wr->selected;
    updateMenu(PieceStyleMenu, wr->selected);
    return 1;
}

int GameMenu_action(radio* wr) {
    game_menu._local_gametype = wr->selected;
    updateMenu(GameMenu, wr->selected);
    return 1;
}

int OptionsMenu_action(radio* wr) {
    switch (wr->selected) {
        case FullScreenItem: toggle_full_screen(); break;
        case FlameItem: flip(&OptionsRecord::flame); break;
        case PowerPiecesItem: flip(&OptionsRecord::power_pieces); break;
        case DoubleDifficultyItem: flip(&OptionsRecord::double_difficulty); break;
        case LongSettleItem: flip(&OptionsRecord::long_settle); break;
        case UpwardRotationItem: flip(&OptionsRecord::upward_rotation); break;
        case KeyRepeatItem:
            choose_option(&OptionsRecord::key_repeat, pick_key_repeat(screen));
            break;
        case RouterPortItem: flip(&OptionsRecord::open_router_port); break;
        case ControlsItem: edit_controls(controls_file_path()); break;
        default: break;
    }
    OptionsMenu_setup();
    clear_radio(wr);
    setup_radio(wr);
    return 0;
}

int MainMenu_action(radio* wr) {
    const int row = wr->selected;
    if (row >= 0 && row <= SpecialOptionsRow) {
        open_submenu(row);
    } else if (row == PlayRow) {
        game_menu.start_playing = 1;
        gametype = game_menu._local_gametype;
    } else if (row == ReplaysRow) {
        game_menu.start_playing = 1;
        gametype = GAME_REPLAYS;
    } else if (row == QuitRow) {
        game_menu.start_playing = 1;
        gametype = GAME_QUIT;
    } else {
        log_line(__func__, "Invalid menu choice %d.\n", row);
    }
    return 1;
}
