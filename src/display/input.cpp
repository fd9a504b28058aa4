#include "display/input.h"

#include <cstddef>

#include "core/clock.h"
#include "display/held_keys.h"
#include "platform/joystick.h"
#include "window/window.h"

namespace {

bool quit_seen = false;

int sdl_poll(SDL_Event* ev) { return SDL_PollEvent(ev); }
bool sdl_pending() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}
InputSource source = {sdl_poll, sdl_pending};

// Self-made repeats come from this pseudo joystick; the program opens joystick 0 only.
constexpr Uint8 kRepeatDevice = 0xFF;

// One line of a context's key table: the key, whether Control must be held or released
// (or does not matter), and the button the key becomes.
enum class Control { Any, Held, Released };
struct KeyButton {
    SDLKey sym;
    Control control;
    int button;
};

// While a game is played.
constexpr KeyButton kGameKeys[] = {
    {SDLK_LEFT, Control::Any, BUTTON_LEFT},
    {SDLK_RIGHT, Control::Any, BUTTON_RIGHT},
    {SDLK_DOWN, Control::Any, BUTTON_DOWN},
    {SDLK_UP, Control::Any, BUTTON_A},
    {SDLK_a, Control::Any, BUTTON_P1_LEFT},
    {SDLK_d, Control::Any, BUTTON_P1_RIGHT},
    {SDLK_s, Control::Any, BUTTON_P1_DROP},
    {SDLK_w, Control::Any, BUTTON_P1_ROTATE},
    {SDLK_p, Control::Any, BUTTON_PAUSE},
    {SDLK_1, Control::Any, BUTTON_P1_WINS},
    {SDLK_2, Control::Any, BUTTON_P1_LOSES},
    {SDLK_3, Control::Any, BUTTON_P2_WINS},
    {SDLK_4, Control::Any, BUTTON_P2_LOSES},
    {SDLK_ESCAPE, Control::Any, BUTTON_START},
    // Control stays held, so the loop's full-screen toggle sees it.
    {SDLK_RETURN, Control::Held, BUTTON_B},
};

// Radio groups: menus and choosers.
constexpr KeyButton kMenuKeys[] = {
    {SDLK_UP, Control::Any, BUTTON_UP},
    {SDLK_DOWN, Control::Any, BUTTON_DOWN},
    {SDLK_LEFT, Control::Any, BUTTON_LEFT},
    {SDLK_RIGHT, Control::Any, BUTTON_RIGHT},
    {SDLK_RETURN, Control::Released, BUTTON_B},
    {SDLK_SPACE, Control::Any, BUTTON_B},
};

// The game menu over its demonstration: the menu's keys, and these first.
constexpr KeyButton kGameMenuKeys[] = {
    {SDLK_RETURN, Control::Held, BUTTON_FULL_SCREEN},
    {SDLK_q, Control::Any, BUTTON_QUIT},
};

constexpr KeyButton kNoticeKeys[] = {
    {SDLK_RETURN, Control::Held, BUTTON_B},  // full screen, as in the game
    {SDLK_RETURN, Control::Released, BUTTON_A},
    {SDLK_SPACE, Control::Any, BUTTON_A},
    {SDLK_ESCAPE, Control::Any, BUTTON_START},
};

// Text entry's editing keys; typed characters are added by text_entry_button.
constexpr KeyButton kTextEntryKeys[] = {
    {SDLK_BACKSPACE, Control::Any, BUTTON_A},
    {SDLK_RETURN, Control::Any, BUTTON_X},
    {SDLK_KP_ENTER, Control::Any, BUTTON_X},
};

// Waiting for a network peer.
constexpr KeyButton kConnectingKeys[] = {
    {SDLK_q, Control::Any, BUTTON_QUIT},
};

template <std::size_t N>
int look_up(const KeyButton (&table)[N], const SDL_keysym& k) {
    const bool control = (k.mod & KMOD_CTRL) != 0;
    for (const KeyButton& line : table) {
        if (line.sym != k.sym) continue;
        if (line.control == Control::Held && !control) continue;
        if (line.control == Control::Released && control) continue;
        return line.button;
    }
    return NO_BUTTON;
}

// Text entry: editing keys on press and release, and any typed character as a press
// carrying it.
int text_entry_button(const SDL_keysym& k, bool pressed) {
    int button = look_up(kTextEntryKeys, k);
    if (button != NO_BUTTON || !pressed) return button;  // releases carry no character
    Uint16 ch = k.unicode;
    if (ch >= 32 && ch < 256 && ch != 127) return ch;
    return NO_BUTTON;
}

bool is_move_button(int button) {
    return button == BUTTON_LEFT || button == BUTTON_RIGHT || button == BUTTON_P1_LEFT ||
           button == BUTTON_P1_RIGHT;
}

SDL_Event button_event(int button, bool pressed, Uint8 device) {
    SDL_Event out;
    out.jbutton.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    out.jbutton.which = device;
    out.jbutton.button = static_cast<Uint8>(button);
    out.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return out;
}

bool lost_keyboard(const SDL_ActiveEvent& a) { return !a.gain && (a.state & SDL_APPINPUTFOCUS); }

int button_for(const SDL_keysym& k, bool pressed, InputContext ctx) {
    switch (ctx) {
        case InputContext::Game: return look_up(kGameKeys, k);
        case InputContext::Menu: return look_up(kMenuKeys, k);
        case InputContext::GameMenu: {
            int button = look_up(kGameMenuKeys, k);
            return button != NO_BUTTON ? button : look_up(kMenuKeys, k);
        }
        case InputContext::Notice: return look_up(kNoticeKeys, k);
        case InputContext::TextEntry: return text_entry_button(k, pressed);
        case InputContext::Connecting: return look_up(kConnectingKeys, k);
    }
    return NO_BUTTON;
}

// A click lands where the pointer is on the picture, at any enlargement; a click on the
// black round a full-screen picture is no event.
void to_picture_point(SDL_Event* ev) {
    int x = ev->button.x, y = ev->button.y;
    if (!display_to_picture(&x, &y)) {
        ev->type = SDL_NOEVENT;
        return;
    }
    ev->button.x = static_cast<Uint16>(x);
    ev->button.y = static_cast<Uint16>(y);
}

}  // namespace

void translate_input(SDL_Event* ev, InputContext ctx) {
    if (ev->type == SDL_QUIT) {
        quit_seen = true;
        return;
    }
    if (ev->type == SDL_MOUSEBUTTONDOWN || ev->type == SDL_MOUSEBUTTONUP) {
        to_picture_point(ev);
        return;
    }
    // Keys released while another window has the keyboard send no release here.
    if (ev->type == SDL_ACTIVEEVENT && lost_keyboard(ev->active)) release_all_held_keys();
    if (ev->type == SDL_JOYBUTTONDOWN || ev->type == SDL_JOYBUTTONUP) {
        ev->jbutton.button = game_button_for_joystick(ev->jbutton.button);
        return;
    }
    if (ev->type != SDL_KEYDOWN && ev->type != SDL_KEYUP) return;
    bool pressed = ev->type == SDL_KEYDOWN;
    // Releases are noted whatever the context, so no key stays held by mistake.
    if (!pressed) release_held_key(ev->key.keysym.sym);
    int button = button_for(ev->key.keysym, pressed, ctx);
    if (button == NO_BUTTON) return;
    if (pressed && ctx == InputContext::Game &&
        !press_held_key(ev->key.keysym.sym, is_move_button(button) ? button : NO_BUTTON,
                        ticks()))
        return;  // SDL's repeat of a held key stays a key event
    *ev = button_event(button, pressed, 0);
}

int poll_input(SDL_Event* ev, InputContext ctx) {
    if (source.poll(ev)) {
        translate_input(ev, ctx);
        return 1;
    }
    if (ctx != InputContext::Game) return 0;
    int button = due_key_repeat(ticks());
    if (button == NO_BUTTON) return 0;
    *ev = button_event(button, true, kRepeatDevice);
    return 1;
}

void set_input_source(const InputSource& s) {
    source.poll = s.poll ? s.poll : sdl_poll;
    source.pending = s.pending ? s.pending : sdl_pending;
}
void reset_input_source() { source = {sdl_poll, sdl_pending}; }
InputSource current_input_source() { return source; }
bool input_pending() { return source.pending(); }

void start_game_keys(int delay_ms, int interval_ms) { reset_held_keys(delay_ms, interval_ms); }

bool is_key_repeat(const SDL_Event& ev) {
    return ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.which == kRepeatDevice;
}

void set_key_repeat(KeyRepeat repeat) {
    SDL_EnableKeyRepeat(repeat.delay_ms, repeat.interval_ms);
}

KeyRepeat key_repeat() {
    KeyRepeat repeat{0, 0};
    SDL_GetKeyRepeat(&repeat.delay_ms, &repeat.interval_ms);
    return repeat;
}

bool quit_requested() { return quit_seen; }
void set_quit_requested(bool value) { quit_seen = value; }
