/*
 * Converts SDL events to journal records and back, in two layouts. record_of and event_of keep key
 * symbols, modifiers and joystick devices for raw-key journals. action_record_of and
 * action_event_of keep only what the input layer passes on, and reuse the raw layout for joystick
 * buttons and focus changes. A rebuilt event starts zeroed and takes its pressed or released state
 * from the type, since records do not hold it. Values read back are narrowed to SDL's field
 * widths.
 */
#include "replay/event_record.h"

namespace {
// Every modifier flag SDL defines; event_of drops any other bits of a recorded modifier set.
constexpr uint32_t kModifierBits = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_META | KMOD_NUM |
                                   KMOD_CAPS | KMOD_MODE | KMOD_RESERVED;
}  // namespace

InputRecord record_of(const SDL_Event& ev) {
    InputRecord r;
    r.type = ev.type;
    // Each kind of event keeps at most three of its fields; any other type keeps only its type.
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            r.a = ev.key.keysym.sym;
            r.b = ev.key.keysym.mod;
            r.c = ev.key.keysym.unicode;
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            r.a = ev.jbutton.which;
            r.b = ev.jbutton.button;
            break;
        case SDL_JOYHATMOTION:
            r.a = ev.jhat.which;
            r.b = ev.jhat.hat;
            r.c = ev.jhat.value;
            break;
        case SDL_JOYAXISMOTION:
            r.a = ev.jaxis.which;
            r.b = ev.jaxis.axis;
            r.c = static_cast<Uint16>(ev.jaxis.value);  // kept as its 16 bits
            break;
        case SDL_ACTIVEEVENT:
            r.a = ev.active.gain;
            r.b = ev.active.state;
            break;
        default: break;  // the game reads nothing else of other events
    }
    return r;
}

SDL_Event event_of(const InputRecord& r) {
    // Zeroed first, so any field an event type does not set reads as zero.
    SDL_Event ev{};
    ev.type = r.type;
    switch (r.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.key.state = r.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            // A journal may come from anyone: what no keyboard sends reads as no key.
            ev.key.keysym.sym = r.a < SDLK_LAST ? static_cast<SDLKey>(r.a) : SDLK_UNKNOWN;
            ev.key.keysym.mod = static_cast<SDLMod>(r.b & kModifierBits);
            ev.key.keysym.unicode = static_cast<Uint16>(r.c);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            ev.jbutton.state = r.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.jbutton.which = static_cast<Uint8>(r.a);
            ev.jbutton.button = static_cast<Uint8>(r.b);
            break;
        case SDL_JOYHATMOTION:
            ev.jhat.which = static_cast<Uint8>(r.a);
            ev.jhat.hat = static_cast<Uint8>(r.b);
            ev.jhat.value = static_cast<Uint8>(r.c);
            break;
        case SDL_JOYAXISMOTION:
            ev.jaxis.which = static_cast<Uint8>(r.a);
            ev.jaxis.axis = static_cast<Uint8>(r.b);
            // Reverses record_of's cast: 65535, read back as 16 unsigned bits, becomes -1 again.
            ev.jaxis.value = static_cast<Sint16>(static_cast<Uint16>(r.c));
            break;
        case SDL_ACTIVEEVENT:
            ev.active.gain = static_cast<Uint8>(r.a);
            ev.active.state = static_cast<Uint8>(r.b);
            break;
        default: break;
    }
    return ev;
}

// Buttons and changes of focus are kept as the raw journals keep them.
InputRecord action_record_of(const SDL_Event& ev) {
    InputRecord r;
    r.type = ev.type;
    switch (ev.type) {
        case SDL_KEYDOWN:
        // Only the typed character is kept, so the rebuilt event has no key symbol.
        case SDL_KEYUP: r.c = ev.key.keysym.unicode; break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_ACTIVEEVENT: return record_of(ev);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            r.a = ev.button.button;
            r.b = ev.button.x;
            r.c = ev.button.y;
            break;
        default: break;  // the game reads nothing else of other events
    }
    return r;
}

SDL_Event action_event_of(const InputRecord& r) {
    SDL_Event ev{};
    // A journal may come from anyone: a type SDL has not is no event.
    if (r.type >= SDL_NUMEVENTS) return ev;
    ev.type = r.type;
    switch (r.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.key.state = r.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.unicode = static_cast<Uint16>(r.c);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_ACTIVEEVENT: return event_of(r);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.button.state = r.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.button = static_cast<Uint8>(r.a);
            // Coordinates are narrowed to SDL's 16-bit fields.
            ev.button.x = static_cast<Uint16>(r.b);
            ev.button.y = static_cast<Uint16>(r.c);
            break;
        default: break;
    }
    return ev;
}
