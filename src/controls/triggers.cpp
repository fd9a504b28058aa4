/*
 * Converts between triggers and the names files and screens use, both ways. key_name and
 * trigger_name look a key up in the word table and fall back to the key's own character for
 * printable keys. trigger_of_name reverses that: it tries the pad names first, then an optional
 * "Ctrl+" prefix, then a key name. Every comparison ignores letter case, so "return", "RETURN" and
 * "Return" all name the same key. key_types_text decides which keys would type into a name being
 * entered.
 */
#include "controls/triggers.h"

#include <cctype>

namespace {

// Keys whose names are words; the keys of one printable character are named by it.
struct KeyWord {
    SDLKey key;
    const char* name;
};
// clang-format off
constexpr KeyWord kKeyWords[] = {
    {SDLK_BACKSPACE, "Backspace"}, {SDLK_TAB, "Tab"},
    {SDLK_RETURN, "Return"},       {SDLK_PAUSE, "Pause"},
    {SDLK_ESCAPE, "Escape"},       {SDLK_SPACE, "Space"},
    {SDLK_DELETE, "Delete"},       {SDLK_KP0, "Keypad 0"},
    {SDLK_KP1, "Keypad 1"},        {SDLK_KP2, "Keypad 2"},
    {SDLK_KP3, "Keypad 3"},        {SDLK_KP4, "Keypad 4"},
    {SDLK_KP5, "Keypad 5"},        {SDLK_KP6, "Keypad 6"},
    {SDLK_KP7, "Keypad 7"},        {SDLK_KP8, "Keypad 8"},
    {SDLK_KP9, "Keypad 9"},        {SDLK_KP_PERIOD, "Keypad ."},
    {SDLK_KP_DIVIDE, "Keypad /"},  {SDLK_KP_MULTIPLY, "Keypad *"},
    {SDLK_KP_MINUS, "Keypad -"},   {SDLK_KP_PLUS, "Keypad +"},
    {SDLK_KP_ENTER, "Keypad Enter"}, {SDLK_KP_EQUALS, "Keypad ="},
    {SDLK_UP, "Up"},               {SDLK_DOWN, "Down"},
    {SDLK_RIGHT, "Right"},         {SDLK_LEFT, "Left"},
    {SDLK_INSERT, "Insert"},       {SDLK_HOME, "Home"},
    {SDLK_END, "End"},             {SDLK_PAGEUP, "Page Up"},
    {SDLK_PAGEDOWN, "Page Down"},  {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},               {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},               {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},               {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},               {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},             {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},             {SDLK_RSHIFT, "Right Shift"},
    {SDLK_LSHIFT, "Left Shift"},   {SDLK_RALT, "Right Alt"},
    {SDLK_LALT, "Left Alt"},       {SDLK_MENU, "Menu"},
};
// clang-format on

constexpr const char* kPadNames[kPadInputCount] = {
    "Pad Left", "Pad Right", "Pad Up", "Pad Down", "Pad South", "Pad East", "Pad Start",
};

// Written before a key bound with Control held; trigger_of_name accepts it in any letter case.
const char* const kControlPrefix = "Ctrl+";

// SDL's keys of one printable character are that character's code (letters lower case).
bool is_character_key(SDLKey key) {
    // Space and Delete lie at the ends of this range, so they are named by the word table instead.
    // Upper-case codes are excluded because SDL's letter keys carry lower-case codes: 'a' passes,
    // 'A' does not.
    return key > SDLK_SPACE && key < SDLK_DELETE && !(key >= 'A' && key <= 'Z');
}

// Each byte is cast to unsigned char before tolower, so bytes above 127 never reach it as negative
// values.
bool same_letters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The word table is tried first, so "F1" or "Space" resolve as words. Any other name must be one
// character, lower-cased first: "W" gives the key 'w'.
bool key_of_name(const std::string& name, SDLKey* key) {
    for (const KeyWord& word : kKeyWords) {
        if (!same_letters(name, word.name)) continue;
        *key = word.key;
        return true;
    }
    if (name.size() != 1) return false;
    const SDLKey k = static_cast<SDLKey>(std::tolower(static_cast<unsigned char>(name[0])));
    if (!is_character_key(k)) return false;
    *key = k;
    return true;
}

}  // namespace

// Pad triggers compare only their pad, ignoring the unused key fields. Key triggers compare both
// key and Control, so "Ctrl+Return" differs from "Return".
bool operator==(const Trigger& a, const Trigger& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Trigger::Kind::Pad) return a.pad == b.pad;
    return a.key == b.key && a.control == b.control;
}

Trigger key_trigger(SDLKey key, bool control) {
    Trigger t;
    t.key = key;
    t.control = control;
    return t;
}

Trigger pad_trigger(PadInput input) {
    Trigger t;
    t.kind = Trigger::Kind::Pad;
    t.pad = input;
    return t;
}

// Empty for a key that is neither in the table nor a character key; such a key has no name to
// write or read back.
std::string key_name(SDLKey key) {
    for (const KeyWord& word : kKeyWords)
        if (word.key == key) return word.name;
    if (is_character_key(key)) return std::string(1, static_cast<char>(key));
    return "";
}

std::string trigger_name(const Trigger& trigger) {
    // Indexes kPadNames directly, so trigger.pad must lie between 0 and kPadInputCount - 1.
    if (trigger.kind == Trigger::Kind::Pad) return kPadNames[trigger.pad];
    const std::string name = key_name(trigger.key);
    // A key without a name stays empty even with Control held, rather than becoming a bare
    // "Ctrl+".
    if (name.empty()) return "";
    return trigger.control ? kControlPrefix + name : name;
}

bool trigger_of_name(const std::string& name, Trigger* trigger) {
    for (int input = 0; input < kPadInputCount; ++input) {
        if (!same_letters(name, kPadNames[input])) continue;
        *trigger = pad_trigger(static_cast<PadInput>(input));
        return true;
    }
    const std::string prefix = kControlPrefix;
    // The prefix counts only when something follows it. "ctrl+return" gives Return with Control;
    // "Ctrl+" alone is looked up whole and fails.
    const bool control =
        name.size() > prefix.size() && same_letters(name.substr(0, prefix.size()), prefix);
    SDLKey key = SDLK_UNKNOWN;
    if (!key_of_name(control ? name.substr(prefix.size()) : name, &key)) return false;
    *trigger = key_trigger(key, control);
    return true;
}

// The keypad range ends at Keypad +, so Keypad Enter, which follows it in SDL's numbering, is not
// text and can finish an entry.
bool key_types_text(SDLKey key) {
    return key == SDLK_SPACE || is_character_key(key) || (key >= SDLK_KP0 && key <= SDLK_KP_PLUS) ||
           key == SDLK_KP_EQUALS || (key >= SDLK_WORLD_0 && key <= SDLK_WORLD_95);
}
