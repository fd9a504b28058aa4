// The options menu's prompt for the keyboard repeat factor.
#include "display/display.h"
#include "gamemenu/gamemenu.h"
#include "menu/text_entry.h"

int pick_key_repeat(SDL_Surface* s) {
    const int factor = input_number(s, "(1 = Slow Repeat, 16 = Default, 32 = Fastest)",
                                    "Keyboard repeat delay factor:", 1, 32);
    clear_screen_to_flame();
    return factor;
}
