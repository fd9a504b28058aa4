// One-line text entry with a blinking cursor, used by every name and address prompt.
#pragma once
#include <SDL/SDL.h>

#include <optional>
#include <string>

// Room for the text, counting the leading space that is always drawn and the terminator.
constexpr std::size_t TEXT_ENTRY_BUFFER = 1024;

// What an entry starts with and how much it takes.
struct EntryRules {
    std::string initial;       // shown typed already, ready to accept or edit
    int max_width = 0;         // widest text in pixels (in the entry's font); 0: no limit
    bool digits_only = false;  // a number prompt: other characters are not taken
};

// Lets the player type at (x, y), the top-left corner of the text: printable characters
// are added (on a desktop any Unicode character the keyboard types, kept as UTF-8, whole
// characters only, as many as the buffer and `max_width` allow), BUTTON_A (Backspace)
// deletes the last one, BUTTON_X (Return) finishes and
// BUTTON_CANCEL (Escape, on the desktop) cancels. `opaque` gives the field a solid black
// background instead of the flame. Returns the text typed (the text stays drawn), or
// nothing when cancelled. A window close ends the entry with what was typed so far
// (callers look at quit_requested()).
std::optional<std::string> ask_string(SDL_Surface* screen, int x, int y, int opaque,
                                      const EntryRules& rules = {});
// ask_string where cancelling counts as typing nothing.
std::string input_string(SDL_Surface* screen, int x, int y, int opaque,
                         const EntryRules& rules = {});

// The entry of a number prompt: digits only on a desktop; the handheld takes any
// character as it always has.
EntryRules number_entry();

// What a number prompt takes.
struct NumberRules {
    int low, high;     // the answer is clamped into low..high
    int if_blank = 0;  // the answer when nothing (or only spaces) was typed
};
// A prompt for one number: `hint` centred above the screen's centre row and `label`
// ending at the centre column, then a line typed after the label. Text that does not
// read as a number counts as 0. Nothing when the player cancelled. The prompt stays on
// the screen.
std::optional<int> input_number(SDL_Surface* screen, const char* hint, const char* label,
                                NumberRules rules);
