#include "display/input.h"

#include "core/clock.h"
#include "display/held_keys.h"

namespace {

bool quit_seen = false;

// Self-made repeats come from this pseudo joystick; the program opens joystick 0 only.
constexpr Uint8 kRepeatDevice = 0xFF;

// Button for a key while a game is played; -1 when the key stays a key event.
int game_button(const SDL_keysym& k) {
    switch (k.sym) {
        case SDLK_LEFT: return 2;
        case SDLK_RIGHT: return 6;
        case SDLK_DOWN: return 4;
        case SDLK_UP: return 12;
        case SDLK_a: return 97;
        case SDLK_d: return 100;
        case SDLK_s: return 115;
        case SDLK_w: return 119;
        case SDLK_p: return 112;
        case SDLK_1: return 49;
        case SDLK_2: return 50;
        case SDLK_3: return 51;
        case SDLK_4: return 52;
        case SDLK_ESCAPE: return 8;
        // Control stays held, so the loop's full-screen toggle sees it.
        case SDLK_RETURN: return (k.mod & KMOD_CTRL) ? 13 : -1;
        default: return -1;
    }
}

int menu_button(const SDL_keysym& k) {
    switch (k.sym) {
        case SDLK_UP: return 0;
        case SDLK_DOWN: return 4;
        case SDLK_LEFT: return 2;
        case SDLK_RIGHT: return 6;
        case SDLK_RETURN: return (k.mod & KMOD_CTRL) ? -1 : 13;
        case SDLK_SPACE: return 13;
        default: return -1;
    }
}

int notice_button(const SDL_keysym& k) {
    switch (k.sym) {
        case SDLK_RETURN: return (k.mod & KMOD_CTRL) ? 13 : 12;  // full screen, as in the game
        case SDLK_SPACE: return 12;
        case SDLK_ESCAPE: return 8;
        default: return -1;
    }
}

// Text entry: editing keys on press, and any typed character as a press carrying it.
int text_entry_button(const SDL_keysym& k, bool pressed) {
    switch (k.sym) {
        case SDLK_BACKSPACE: return 12;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 14;
        default: break;
    }
    if (!pressed) return -1;  // releases carry no character
    Uint16 ch = k.unicode;
    if (ch >= 32 && ch < 256 && ch != 127) return ch;
    return -1;
}

bool is_move_button(int button) {
    return button == 2 || button == 6 || button == 97 || button == 100;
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
        case InputContext::Game: return game_button(k);
        case InputContext::Menu: return menu_button(k);
        case InputContext::Notice: return notice_button(k);
        case InputContext::TextEntry: return text_entry_button(k, pressed);
    }
    return -1;
}

}  // namespace

void translate_input(SDL_Event* ev, InputContext ctx) {
    if (ev->type == SDL_QUIT) {
        quit_seen = true;
        return;
    }
    // Keys released while another window has the keyboard send no release here.
    if (ev->type == SDL_ACTIVEEVENT && lost_keyboard(ev->active)) release_all_held_keys();
    if (ev->type != SDL_KEYDOWN && ev->type != SDL_KEYUP) return;
    bool pressed = ev->type == SDL_KEYDOWN;
    // Releases are noted whatever the context, so no key stays held by mistake.
    if (!pressed) release_held_key(ev->key.keysym.sym);
    int button = button_for(ev->key.keysym, pressed, ctx);
    if (button < 0) return;
    if (pressed && ctx == InputContext::Game &&
        !press_held_key(ev->key.keysym.sym, is_move_button(button) ? button : -1, ticks()))
        return;  // SDL's repeat of a held key stays a key event
    *ev = button_event(button, pressed, 0);
}

int poll_input(SDL_Event* ev, InputContext ctx) {
    if (SDL_PollEvent(ev)) {
        translate_input(ev, ctx);
        return 1;
    }
    if (ctx != InputContext::Game) return 0;
    int button = due_key_repeat(ticks());
    if (button < 0) return 0;
    *ev = button_event(button, true, kRepeatDevice);
    return 1;
}

void start_game_keys(int delay_ms, int interval_ms) { reset_held_keys(delay_ms, interval_ms); }

bool is_key_repeat(const SDL_Event& ev) {
    return ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.which == kRepeatDevice;
}

bool quit_requested() { return quit_seen; }
void set_quit_requested(bool value) { quit_seen = value; }
