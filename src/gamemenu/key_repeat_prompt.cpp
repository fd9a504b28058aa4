// The options menu's prompt for the keyboard repeat factor.
#include <cstdio>

#include "core/options.h"
#include "display/display.h"
#include "gamemenu/gamemenu.h"
#include "menu/text_entry.h"
#include "platform/handheld.h"

int pick_key_repeat(SDL_Surface* s) {
    const int current = Options.key_repeat;
    // The handheld keeps its old hint and takes an empty answer as 1, the slowest; the
    // desktop names the real default and keeps the current factor.
    const bool handheld = handheld_build();
    char hint[64];
    std::snprintf(hint, sizeof hint, "(1 = Slow Repeat, %d = Default, 32 = Fastest)",
                  handheld ? 16 : static_cast<int>(DEFAULT_KEY_REPEAT));
    NumberRules rules{1, 32};
    rules.if_blank = handheld ? 0 : current;
    const int factor =
        input_number(s, hint, "Keyboard repeat delay factor:", rules).value_or(current);
    clear_screen_to_flame();
    return factor;
}
