// Which family a gamepad belongs to, by the name and button count the system reports
// (SDL_JoystickName, SDL_JoystickNumButtons), and where that family puts its buttons.
// Every pad's buttons are renumbered as an XInput-style pad numbers them before anything
// else reads them (and before a journal records them), so the game and its replays read
// one numbering whatever pad was plugged in; a pad of no family is renumbered by the
// answers its player gave (core/pad_answers.h), and until then only its directions count.
#pragma once
#include <SDL/SDL.h>

#include <string>

#include "core/pad_answers.h"

// The one numbering: what an XInput-style pad's buttons are numbered under Linux.
enum PadRole : int {
    ROLE_SOUTH = 0,
    ROLE_EAST = 1,
    ROLE_WEST = 2,
    ROLE_NORTH = 3,
    ROLE_LEFT_SHOULDER = 4,
    ROLE_RIGHT_SHOULDER = 5,
    ROLE_SELECT = 6,
    ROLE_START = 7,
};
constexpr int kPadRoleCount = 8;

// A pad as the game came to read it: each raw button's role (-1: not read) and the raw
// buttons that are a d-pad (-1: none), which are read as a hat.
struct PadLayout {
    std::string family;  // for the log; empty for a pad of no family
    // The give-up (start) and go-on (south) buttons as notices name them.
    const char* quit_name = "'Start'";
    const char* go_on_name = "'A'";
    signed char role[kMaxPadButtons];
    int dpad_up, dpad_down, dpad_left, dpad_right;
    bool needs_answer;  // of no family and no answers saved: its buttons wait for them
};

// The layout of a pad named `name` with `buttons` buttons, from the family table, else
// from the saved answer for that name (null when none).
PadLayout pad_layout(const char* name, int buttons, const PadAnswer* answer);
// A pad whose layout is `layout` made `ev` (a joystick button event): rewrites it in the
// one numbering (a d-pad button becomes a hat motion; `dpad` keeps which are held) and
// returns true, or false when the game does not read that button.
bool renumber_pad_event(const PadLayout& layout, unsigned* dpad, SDL_Event* ev);
