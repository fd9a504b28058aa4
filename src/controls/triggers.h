// What a player presses to make an action: a key (with Control held or not) or one of a
// gamepad's inputs. Keys and pad inputs are named here for the controls file and the
// screens alike, without SDL's video (SDL_GetKeyName needs it).
#pragma once
#include <SDL/SDL_keysym.h>

#include <string>

// What a pad offers the game: four directions (the hat, or the left stick past its dead
// zone) and the buttons of its roles (display/pad_family.h) that the game reads.
enum PadInput { PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN, PAD_SOUTH, PAD_EAST, PAD_START };
constexpr int kPadInputCount = 7;
constexpr int kPadDirectionCount = 4;  // PAD_LEFT to PAD_DOWN

struct Trigger {
    enum class Kind { Key, Pad };
    Kind kind = Kind::Key;
    SDLKey key = SDLK_UNKNOWN;  // Kind::Key
    bool control = false;       // Kind::Key: Control held ("Ctrl+Return")
    PadInput pad = PAD_SOUTH;   // Kind::Pad
};
bool operator==(const Trigger& a, const Trigger& b);
inline bool operator!=(const Trigger& a, const Trigger& b) { return !(a == b); }
Trigger key_trigger(SDLKey key, bool control = false);
Trigger pad_trigger(PadInput input);

// A key's name ("Space", "Return", "a", "F1", "Keypad Enter"); empty for a key the game
// does not name (it cannot be bound).
std::string key_name(SDLKey key);
// The trigger's name as files and screens show it: "Ctrl+Return", "Pad South".
std::string trigger_name(const Trigger& trigger);
// The trigger a name stands for, whatever its letter case; false for a name of nothing.
bool trigger_of_name(const std::string& name, Trigger* trigger);
// Whether the key types a character where a name is typed (such keys cannot be bound to
// an action read there).
bool key_types_text(SDLKey key);
