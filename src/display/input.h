// Turns key presses and releases into the handheld's joystick-button events, by what the
// program is waiting for. On the handheld its joystick buttons are the game's buttons as
// they are; on a desktop the first two joysticks are gamepads, whose buttons, hat and left
// stick become the game's buttons by the pad table (display/gamepad.h).
//
// During a game a physical key press gives one button press: SDL's automatic repeats
// stay key events (which the play loop ignores), and a held move key (Left, Right, a, d)
// or pad direction makes its own repeats instead, each on its own timer.
#pragma once
#include <SDL/SDL.h>

#include "controls/actions.h"

// Rewrites a keyboard event in place into SDL_JOYBUTTONDOWN/UP when the key is bound to an
// action that makes a button in the context (controls/bindings.h, the bindings in use),
// and a gamepad's event into the first game button it makes (the others wait for
// poll_input; one that makes none becomes SDL_NOEVENT); other events are left alone.
// Also records a window-manager quit request.
void translate_input(SDL_Event* ev, InputContext ctx);
// The next button a pad event made, else SDL_PollEvent followed by translate_input; in a
// game, when nothing is pending, a due repeat of a held move key or pad direction.
// Returns 0 when there is no event. A journal played back hands over its own instead
// (set_game_input).
int poll_input(SDL_Event* ev, InputContext ctx);
// A game starts: no key or pad direction counts as held, and held move keys repeat first
// after `delay_ms` (never sooner than kShortestRepeatDelay) and then every `interval_ms`.
void start_game_keys(int delay_ms, int interval_ms);
// Gamepad `pad` (0 or 1) is read by `layout` (display/pad_family.h) from now on; a pad
// never given one is read as an XInput-style pad.
struct PadLayout;
void set_pad_layout(int pad, const PadLayout& layout);
// Called (once a run for each pad) when a pad that waits for its answer is used in a menu;
// null: never.
void set_pad_asker(void (*asker)(int pad));
// True when gamepad `pad` is of no family and its player has not said which buttons
// choose and give up.
bool gamepad_needs_answer(int pad);
// True when the last press came from a gamepad rather than the keyboard.
bool last_input_from_pad();
// How the notices name the give-up and go-on buttons of the pad that pressed last, as
// its family labels them.
struct PadPromptNames {
    const char* quit;
    const char* go_on;
};
PadPromptNames last_pad_names();
// Whether joystick events are gamepads or the handheld's buttons; the platform decides
// (platform/joystick.h), and tests that speak the handheld's button codes choose.
void read_joysticks_as_gamepads(bool gamepads);
// True for a button press made by holding a move key rather than by pressing it.
bool is_key_repeat(const SDL_Event& ev);
// Where raw events come from: SDL's queue, or a journal of raw keys (kept from older
// versions) that replays them through the translation.
struct InputSource {
    int (*poll)(SDL_Event* ev);  // SDL_PollEvent by default
    bool (*pending)();           // whether an event waits, without taking it
};
// Replaces the source; a null member keeps SDL's for that function.
void set_input_source(const InputSource& source);
void reset_input_source();
InputSource current_input_source();
// True when an event waits: a pad's further button, or one in the source.
bool input_pending();
// What the game is handed, after translation: every event poll_input gives and every
// answer of input_pending. A journal records these on the way, or hands recorded ones
// back in their place, so a replay never goes through this machine's keys.
struct GameInput {
    int (*poll)(SDL_Event* ev, InputContext ctx);
    bool (*pending)();
};
// Replaces them; a null member keeps the translation of the source for that function.
void set_game_input(const GameInput& input);
GameInput current_game_input();
// SDL's own keyboard repeat (a held key sends presses again), owned here: chooser and
// menus between games take a slow one, a game its own, a notice none.
constexpr int kChooserRepeatDelay = 5000, kChooserRepeatInterval = 30;
constexpr int kMenuRepeatDelay = 5000, kMenuRepeatInterval = 300;
struct KeyRepeat {
    int delay_ms, interval_ms;
};
void set_key_repeat(KeyRepeat repeat);
KeyRepeat key_repeat();

// Whether a key press's Unicode character types something in a text entry.
bool text_entry_character(Uint16 unicode);

// True once SDL_QUIT has been seen: every waiting loop unwinds to the exit path.
bool quit_requested();
void set_quit_requested(bool value);
