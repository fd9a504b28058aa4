// The input filter through which the menu drives its demonstration games.
#include "display/display.h"
#include "display/help_screen.h"
#include "window/window.h"
#include "gamemenu/gamemenu.h"
#include "display/input.h"
#include "core/options.h"

namespace {

void leave_menu_for(int chosen_gametype) {
    game_menu.start_playing = 1;
    gametype = chosen_gametype;
}

}  // namespace

int menu_handler(SDL_Event* event) {
    if (event->type == SDL_JOYBUTTONDOWN) {
        if (event->jbutton.button == BUTTON_FULL_SCREEN) {
            toggle_full_screen();
            return 1;
        }
        if (event->jbutton.button == BUTTON_HELP) {
            show_help();
            return 1;  // a fresh demonstration under the menu
        }
        if (event->jbutton.button == BUTTON_QUIT) {
            leave_menu_for(GAME_QUIT);
            game_menu._local_gametype = GAME_QUIT;
            return 1;
        }
    }
    // The window's close button leaves through the normal exit path, as Quit does.
    if (event->type == SDL_QUIT || quit_requested()) {
        leave_menu_for(GAME_QUIT);
        return 1;
    }
    return handle_radio_event(&game_menu.wrg, event) != -1 ? 1 : 0;
}
