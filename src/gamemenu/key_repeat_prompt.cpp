// The options menu's prompt for the keyboard repeat factor.
#include <cstdio>

#include "core/options.h"
#include "display/display.h"
#include "gamemenu/gamemenu.h"
#include "menu/text_entry.h"
#include "platform/behaviour.h"

int pick_key_repeat(SDL_Surface* s) {
    const int current = Options.key_repeat;
    // The handheld keeps its old hint and takes an empty answer as 1, the slowest; the
    // desktop names the real default and keeps the current factor.
    const bool true_default = Platform.key_repeat_true_default;
    char hint[64];
    std::snprintf(hint, sizeof hint, "(1 = Slow Repeat, %d = Default, 32 = Fastest)",
                  true_default ? static_cast<int>(DEFAULT_KEY_REPEAT) : 16);
    NumberRules rules{1, 32};
    rules.if_blank = true_default ? current : 0;
    const int factor =
        input_number(s, hint, "Keyboard repeat delay factor:", rules).value_or(current);
    clear_screen_to_flame();
    return factor;
}
