// The Controls screen, opened from the special options: every action with its keys and
// pad inputs. Choosing an action waits for the next key or pad input and makes it the
// action's own; "Defaults" puts back the default table. Each change is used at once and
// saved in the controls file. Keyboard, mouse and gamepad each work it alone.
#pragma once
#include <string>
#include <vector>

#include "controls/bindings.h"
#include "menu/radio.h"

// An action's row: its label, then its keys and, after a bar, its pad inputs
// ("Player 1: Rotate: w | Pad Up, Pad South").
std::string controls_row(const Bindings& bindings, Action action);

// What a choice on the screen did, as the line under the list tells it.
struct ControlsNews {
    std::string text;
    bool refused = false;
    bool changed = false;
};
// What pressing `trigger` for `action` does to `bindings`: the trigger becomes the
// action's only one of its kind, or it is refused with the reason ("Space refused: already
// used by Player 1: Drop."); a trigger the action has already keeps everything as it was
// (so a gamepad alone can leave the question).
ControlsNews press_for(Bindings* bindings, Action action, const Trigger& trigger);

// The screen's two lists as it shows them, for the bindings in use: the players' and the
// game's actions on the left; the menus' and typing's, "Defaults" and "-- Back --" on the
// right. Each list is short enough to show whole, so a mouse reaches every row.
void fill_controls_lists(radio_group* wrg);

// Shows the screen until "-- Back --", Escape or a window close, saving each change in the
// controls file at `controls_path`; leaves the bare flame on the screen. Returns the lines
// it told the player under its list, in order (the log has them too).
std::vector<std::string> edit_controls(const std::string& controls_path);
