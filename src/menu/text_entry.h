// One-line text entry with a blinking cursor, used by every name and address prompt.
#pragma once
#include <SDL/SDL.h>

#include <string>

// Room for the text, counting the leading space that is always drawn and the terminator.
constexpr std::size_t TEXT_ENTRY_BUFFER = 1024;

// What an entry starts with and how much it takes.
struct EntryRules {
    std::string initial;  // shown typed already, ready to accept or edit
    int max_width = 0;    // widest text in pixels (in the entry's font); 0: no limit
};

// Lets the player type at (x, y), the top-left corner of the text: printable characters
// are added, BUTTON_A (Backspace) deletes the last one, BUTTON_X (Return) finishes.
// `opaque` gives the field a solid black background instead of the flame. Returns the
// text typed; the text stays drawn. A window close ends the entry with what was typed so
// far (callers look at quit_requested()).
std::string input_string(SDL_Surface* screen, int x, int y, int opaque,
                         const EntryRules& rules = {});

// A prompt for one number: `hint` centred above the screen's centre row and `label`
// ending at the centre column, then a line typed after the label. Returns the number
// clamped into low..high; text that does not read as a number counts as 0. The prompt
// stays on the screen.
int input_number(SDL_Surface* screen, const char* hint, const char* label, int low, int high);
