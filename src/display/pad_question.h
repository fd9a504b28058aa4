// The question a gamepad of no family asks the first time it is used in a menu: which of
// its buttons chooses and which gives up. Drawn over whatever is shown, which comes back
// afterwards; read straight from SDL (a journal sees none of it, and the menu goes on as
// if it had not been asked).
#pragma once
#include <string>

// Asks the player of gamepad `pad` (0 or 1), named `name` with `buttons` buttons, for
// the two buttons; Escape (or closing the window) puts the question off. An answer is
// saved in the controls file at `controls_path` under the pad's name and read from now
// on. True when answered.
bool ask_pad_buttons(int pad, const char* name, int buttons, const std::string& controls_path);

// A question that waits for one press, framed over the middle of the screen: its title,
// the question and a hint on leaving it, one line each.
void show_question_box(const std::string& title, const std::string& question,
                       const std::string& hint);
