// The options menu's prompt for the keyboard repeat factor.
#include <algorithm>
#include <string>

#include "decimal.h"
#include "display.h"
#include "gamemenu.h"
#include "text_entry.h"

int pick_key_repeat(SDL_Surface* s) {
    clear_screen_to_flame();
    const int cx = s->w / 2, cy = s->h / 2;
    draw_string("(1 = Slow Repeat, 16 = Default, 32 = Fastest)", color_purple, cx, cy,
                DS_CENTER | DS_BOTTOM | DS_UPDATE);
    draw_string("Keyboard repeat delay factor:", color_purple, cx, cy, DS_RIGHT | DS_UPDATE);
    const std::string typed = input_string(s, cx, cy, 0);
    int factor = 0;  // nothing usable typed counts as 0, which the range turns into 1
    if (!parse_int(typed.c_str(), &factor)) factor = 0;
    clear_screen_to_flame();
    return std::clamp(factor, 1, 32);
}
