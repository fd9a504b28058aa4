#include "display/input.h"

#include "controls/bindings.h"
#include "core/clock.h"
#include "core/options.h"
#include "display/gamepad.h"
#include "display/held_keys.h"
#include "display/pad_family.h"
#include "platform/behaviour.h"
#include "platform/joystick.h"
#include "window/window.h"

namespace {

bool quit_seen = false;

// Each gamepad's layout, until recognised an XInput-style pad's; and its held d-pad
// buttons, as hat directions.
PadLayout layouts[kGamepadCount] = {pad_layout("xinput", 11, nullptr),
                                    pad_layout("xinput", 11, nullptr)};
unsigned dpads[kGamepadCount] = {0, 0};
bool read_pads = joysticks_are_gamepads();
// A pad of no family asks its question once a run, the first time it is used in a menu.
void (*pad_asker)(int pad) = nullptr;
int pad_to_ask = -1;
bool pad_asked[kGamepadCount] = {false, false};

// Whether `ev` is a player's use of a pad that waits for its answer (a stick's drift is no
// use of it).
bool uses_unanswered_pad(const SDL_Event& ev) {
    const Uint8 pad = ev.jbutton.which;  // the same place in every joystick event
    if (pad >= kGamepadCount || !layouts[pad].needs_answer || pad_asked[pad]) return false;
    return ev.type == SDL_JOYBUTTONDOWN ||
           (ev.type == SDL_JOYHATMOTION && ev.jhat.value != SDL_HAT_CENTERED) ||
           (ev.type == SDL_JOYAXISMOTION &&
            (ev.jaxis.value >= kStickOn || ev.jaxis.value <= -kStickOn));
}

bool is_pad_button(const SDL_Event& ev) {
    return ev.type == SDL_JOYBUTTONDOWN || ev.type == SDL_JOYBUTTONUP;
}

// SDL's next event, a gamepad's button in the one numbering; a button the game does not
// read is passed over, so neither the game nor a journal ever sees it.
int sdl_poll(SDL_Event* ev) {
    while (SDL_PollEvent(ev)) {
        const Uint8 pad = ev->jbutton.which;
        if (read_pads && uses_unanswered_pad(*ev)) pad_to_ask = pad;
        if (!read_pads || !is_pad_button(*ev) || pad >= kGamepadCount) return 1;
        if (renumber_pad_event(layouts[pad], &dpads[pad], ev)) return 1;
    }
    return 0;
}
bool sdl_pending() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}
InputSource source = {sdl_poll, sdl_pending};

// Self-made repeats come from this pseudo joystick; the program opens two at most.
constexpr Uint8 kRepeatDevice = 0xFF;

bool pad_spoke_last = false;
int last_pad = 0;  // the pad that pressed last

// The debug keys: outside the player's bindings, and read after them.
struct KeyButton {
    SDLKey sym;
    int button;
};

// The number keys decide a board at once: a stray press must not, so on the desktop they
// count only when the program was started with --debug-keys.
constexpr KeyButton kGameDebugKeys[] = {
    {SDLK_1, BUTTON_P1_WINS},
    {SDLK_2, BUTTON_P1_LOSES},
    {SDLK_3, BUTTON_P2_WINS},
    {SDLK_4, BUTTON_P2_LOSES},
};

int debug_button(const SDL_keysym& k) {
    for (const KeyButton& line : kGameDebugKeys)
        if (line.sym == k.sym) return line.button;
    return NO_BUTTON;
}

int bound_button(const SDL_keysym& k, InputContext ctx) {
    return bindings_in_use().key_button(ctx, k.sym, (k.mod & KMOD_CTRL) != 0);
}

// Text entry: editing keys on press and release. On the handheld a typed character is a
// press carrying its code; on a desktop the key press stays a key event, whose Unicode
// character the entry reads whole (text_entry_character).
int text_entry_button(const SDL_keysym& k, bool pressed) {
    const int button = bound_button(k, InputContext::TextEntry);
    if (button != NO_BUTTON || !pressed) return button;  // releases carry no character
    if (Platform.letters_of_any_script) return NO_BUTTON;
    Uint16 ch = k.unicode;
    if (ch < 256 && text_entry_character(ch)) return ch;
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
    if (ctx == InputContext::TextEntry) return text_entry_button(k, pressed);
    const int button = bound_button(k, ctx);
    if (button != NO_BUTTON || ctx != InputContext::Game) return button;
    return debug_keys || Platform.number_keys_end_boards ? debug_button(k) : NO_BUTTON;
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

// ---- gamepads ----------------------------------------------------------------------

// What each pad's hat and left stick hold, and the directions the game has been told of.
struct PadState {
    unsigned hat, stick, reported;
};
PadState pads[kGamepadCount];

// One event of a pad can change several directions (a hat rolled from left to right):
// the input layer hands out the first, and these, before it reads the next raw event.
constexpr int kPendingMax = 2 * kPadDirectionCount;
SDL_Event pending[kPendingMax];
int pending_count = 0;

void hand_out(SDL_Event* ev, bool* first, const SDL_Event& out) {
    if (*first) {
        *ev = out;
        *first = false;
    } else if (pending_count < kPendingMax) {
        pending[pending_count++] = out;
    }
}

bool take_pending(SDL_Event* ev) {
    if (pending_count == 0) return false;
    *ev = pending[0];
    for (int i = 1; i < pending_count; i++) pending[i - 1] = pending[i];
    --pending_count;
    return true;
}

// Tells the game of the directions that came on or went off, releases first; a held
// move direction repeats in a game as a held move key does.
void report_directions(SDL_Event* ev, bool* first, int pad, InputContext ctx) {
    PadState& p = pads[pad];
    const unsigned now_held = p.hat | p.stick;
    for (bool pressed : {false, true}) {
        for (int d = 0; d < kPadDirectionCount; d++) {
            const PadInput direction = static_cast<PadInput>(d);
            const unsigned bit = pad_bit(direction);
            if (((p.reported ^ now_held) & bit) == 0 || ((now_held & bit) != 0) != pressed)
                continue;
            p.reported ^= bit;
            const HeldInput held = held_pad_direction(pad, d);
            if (!pressed) release_held_key(held);
            const int button = pad_button(pad, direction, ctx);
            if (button == NO_BUTTON) continue;
            if (pressed) {
                pad_spoke_last = true;
                last_pad = pad;
            }
            if (pressed && ctx == InputContext::Game &&
                !press_held_key(held, is_move_button(button) ? button : NO_BUTTON,
                                untapped_ticks()))
                continue;
            hand_out(ev, first, button_event(button, pressed, static_cast<Uint8>(pad)));
        }
    }
}

// A pad's raw event in place: the first of the buttons it makes, the others pending; an
// event that makes none becomes SDL_NOEVENT, which every waiting loop ignores (a pad's
// unused button must not reach the game as one of the handheld's).
void translate_pad(SDL_Event* ev, InputContext ctx) {
    const Uint8 which = ev->type == SDL_JOYHATMOTION    ? ev->jhat.which
                        : ev->type == SDL_JOYAXISMOTION ? ev->jaxis.which
                                                        : ev->jbutton.which;
    bool first = true;
    if (which < kGamepadCount) {
        PadState& p = pads[which];
        if (ev->type == SDL_JOYHATMOTION) {
            if (ev->jhat.hat == 0) p.hat = hat_directions(ev->jhat.value);
            report_directions(ev, &first, which, ctx);
        } else if (ev->type == SDL_JOYAXISMOTION) {
            p.stick = stick_directions(p.stick, ev->jaxis.axis, ev->jaxis.value);
            report_directions(ev, &first, which, ctx);
        } else {
            const bool pressed = ev->type == SDL_JOYBUTTONDOWN;
            const int input = pad_input_of_button(ev->jbutton.button);
            const int button =
                input < 0 ? NO_BUTTON : pad_button(which, static_cast<PadInput>(input), ctx);
            if (button != NO_BUTTON) {
                if (pressed) {
                    pad_spoke_last = true;
                    last_pad = which;
                }
                hand_out(ev, &first, button_event(button, pressed, which));
            }
        }
    }
    if (first) *ev = SDL_Event{};  // SDL_NOEVENT
}

bool is_pad_event(Uint8 type) {
    return type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP || type == SDL_JOYHATMOTION ||
           type == SDL_JOYAXISMOTION;
}

void ask_pad_in_menu(InputContext ctx) {
    if (pad_to_ask < 0) return;
    const int pad = pad_to_ask;
    pad_to_ask = -1;  // a use outside a menu asks nothing yet
    if (!pad_asker || (ctx != InputContext::Menu && ctx != InputContext::GameMenu)) return;
    pad_asked[pad] = true;
    pad_asker(pad);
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
    // The handheld's buttons are the game's codes as they are.
    if (read_pads && is_pad_event(ev->type)) {
        translate_pad(ev, ctx);
        return;
    }
    if (ev->type != SDL_KEYDOWN && ev->type != SDL_KEYUP) return;
    bool pressed = ev->type == SDL_KEYDOWN;
    if (pressed) pad_spoke_last = false;
    // Releases are noted whatever the context, so no key stays held by mistake.
    if (!pressed) release_held_key(held_key(ev->key.keysym.sym));
    int button = button_for(ev->key.keysym, pressed, ctx);
    if (button == NO_BUTTON) return;
    if (pressed && ctx == InputContext::Game &&
        !press_held_key(held_key(ev->key.keysym.sym), is_move_button(button) ? button : NO_BUTTON,
                        untapped_ticks()))
        return;  // SDL's repeat of a held key stays a key event
    *ev = button_event(button, pressed, 0);
}

namespace {

int translated_poll(SDL_Event* ev, InputContext ctx) {
    if (take_pending(ev)) return 1;
    const bool got = source.poll(ev);
    if (got) translate_input(ev, ctx);
    ask_pad_in_menu(ctx);  // also after a press of the pad's that the game does not read
    if (got) return 1;
    if (ctx != InputContext::Game) return 0;
    int button = due_key_repeat(untapped_ticks());
    if (button == NO_BUTTON) return 0;
    *ev = button_event(button, true, kRepeatDevice);
    return 1;
}

bool translated_pending() { return pending_count > 0 || source.pending(); }

GameInput game_input = {translated_poll, translated_pending};

}  // namespace

int poll_input(SDL_Event* ev, InputContext ctx) { return game_input.poll(ev, ctx); }
bool input_pending() { return game_input.pending(); }

void set_game_input(const GameInput& input) {
    game_input.poll = input.poll ? input.poll : translated_poll;
    game_input.pending = input.pending ? input.pending : translated_pending;
}
GameInput current_game_input() { return game_input; }

void set_input_source(const InputSource& s) {
    source.poll = s.poll ? s.poll : sdl_poll;
    source.pending = s.pending ? s.pending : sdl_pending;
}
void reset_input_source() { source = {sdl_poll, sdl_pending}; }
InputSource current_input_source() { return source; }

void start_game_keys(int delay_ms, int interval_ms) {
    reset_held_keys(delay_ms, interval_ms);
    for (PadState& p : pads) p = PadState{};
    pending_count = 0;
}

bool last_input_from_pad() { return pad_spoke_last; }

PadPromptNames last_pad_names() {
    return {layouts[last_pad].quit_name, layouts[last_pad].go_on_name};
}

void set_pad_asker(void (*asker)(int pad)) { pad_asker = asker; }

void set_pad_layout(int pad, const PadLayout& layout) {
    if (pad < 0 || pad >= kGamepadCount) return;
    layouts[pad] = layout;
    pad_asked[pad] = false;
    if (pad_to_ask == pad) pad_to_ask = -1;
    dpads[pad] = 0;
}

bool gamepad_needs_answer(int pad) {
    return pad >= 0 && pad < kGamepadCount && layouts[pad].needs_answer;
}

void read_joysticks_as_gamepads(bool gamepads) { read_pads = gamepads; }

bool is_key_repeat(const SDL_Event& ev) {
    return ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.which == kRepeatDevice;
}

void set_key_repeat(KeyRepeat repeat) { SDL_EnableKeyRepeat(repeat.delay_ms, repeat.interval_ms); }

KeyRepeat key_repeat() {
    KeyRepeat repeat{0, 0};
    SDL_GetKeyRepeat(&repeat.delay_ms, &repeat.interval_ms);
    return repeat;
}

bool text_entry_character(Uint16 unicode) {
    // Control characters (C0, Delete and C1) and lone surrogate halves type nothing.
    return unicode >= 32 && !(unicode >= 127 && unicode < 160) &&
           !(unicode >= 0xD800 && unicode <= 0xDFFF);
}

bool quit_requested() { return quit_seen; }
void set_quit_requested(bool value) { quit_seen = value; }
