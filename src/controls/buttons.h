// The game's buttons: every code a joystick-button event carries. The handheld sends its
// own buttons' numbers; on a desktop the input layer (display/input.h) turns keys and pad
// buttons into these codes by the actions they are bound to (controls/actions.h), and the
// keyboard-only buttons are the character codes of their default keys. A button's meaning
// depends on where the program is waiting: the comments give each use.
#pragma once

enum Button : int {
    // The handheld's buttons, by their hardware numbers; those without a use here have
    // none in any context.
    BUTTON_UP = 0,  // menus: previous item
    BUTTON_UP_LEFT = 1,
    BUTTON_LEFT = 2,  // game: player 2 (or the only player) left; menus: previous list
    BUTTON_DOWN_LEFT = 3,
    BUTTON_DOWN = 4,  // game: player 2 drop; menus: next item
    BUTTON_DOWN_RIGHT = 5,
    BUTTON_RIGHT = 6,  // game: player 2 right; menus: next list
    BUTTON_UP_RIGHT = 7,
    BUTTON_START = 8,  // game: give up; notices: quit
    BUTTON_SELECT = 9,
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_A = 12,  // game: player 2 rotate; notices: go on; text entry: delete
    BUTTON_B = 13,  // menus: choose; game and notices: full screen while Control is held
    BUTTON_X = 14,  // text entry: finish
    BUTTON_Y = 15,
    BUTTON_VOLUME_UP = 16,
    BUTTON_VOLUME_DOWN = 17,
    BUTTON_STICK_CLICK = 18,
    // Keyboard only: the character codes of the keys.
    BUTTON_P1_LEFT = 'a',
    BUTTON_P1_RIGHT = 'd',
    BUTTON_P1_DROP = 's',
    BUTTON_P1_ROTATE = 'w',
    BUTTON_PAUSE = 'p',
    BUTTON_QUIT = 'q',     // game menu: end the program; connecting: give up
    BUTTON_P1_WINS = '1',  // released in a game: the result is decided at once
    BUTTON_P1_LOSES = '2',
    BUTTON_P2_WINS = '3',
    BUTTON_P2_LOSES = '4',
    // Keyboard only, no character: Control+Return in the game menu, where B chooses.
    BUTTON_FULL_SCREEN = 0x80,
    // Desktop keyboard only: Escape in choosers and prompts does what their Cancel does;
    // F1 (and h in the game menu) shows the help screen. No typed character has these codes.
    BUTTON_CANCEL = 0x1B,
    BUTTON_HELP = 0x81,
};

// What the input layer answers for a key that stays a key event, and what a held key
// repeats when it never repeats.
constexpr int NO_BUTTON = -1;
