// The default keys and pad inputs: the one place a default is named. Help texts, prompts
// and the controls file read them through the bindings (controls/bindings.h).
#include "controls/bindings.h"

namespace {

constexpr unsigned kGame = context_bit(InputContext::Game);
constexpr unsigned kMenu = context_bit(InputContext::Menu);
constexpr unsigned kGameMenu = context_bit(InputContext::GameMenu);
constexpr unsigned kNotice = context_bit(InputContext::Notice);
constexpr unsigned kTextEntry = context_bit(InputContext::TextEntry);
constexpr unsigned kConnecting = context_bit(InputContext::Connecting);
constexpr unsigned kMenus = kMenu | kGameMenu;
constexpr unsigned kAll = kGame | kMenus | kNotice | kTextEntry | kConnecting;
// Where a pad is the handheld's buttons: its directions and face buttons mean there what
// the handheld's do.
constexpr unsigned kHandheldLike = kNotice | kTextEntry | kConnecting;

Binding key(Action a, SDLKey k, unsigned contexts) { return {a, key_trigger(k), contexts}; }
Binding control_key(Action a, SDLKey k, unsigned contexts) {
    return {a, key_trigger(k, true), contexts};
}
// The desktop's own keys, which the handheld's build leaves out.
Binding desktop_key(Action a, SDLKey k, unsigned contexts) {
    return {a, key_trigger(k), contexts, true};
}
Binding pad(Action a, PadInput input, unsigned contexts) {
    return {a, pad_trigger(input), contexts};
}

}  // namespace

const std::vector<Binding>& default_bindings() {
    static const std::vector<Binding> table = {
        // Keyboard: player 1 on w, a, s, d; player 2 (and the handheld's own player) on
        // the arrows.
        key(Action::P1Left, SDLK_a, kGame),
        key(Action::P1Right, SDLK_d, kGame),
        key(Action::P1Rotate, SDLK_w, kGame),
        key(Action::P1Drop, SDLK_s, kGame),
        key(Action::P2Left, SDLK_LEFT, kGame),
        key(Action::P2Right, SDLK_RIGHT, kGame),
        key(Action::P2Rotate, SDLK_UP, kGame),
        key(Action::P2Drop, SDLK_DOWN, kGame),
        key(Action::Pause, SDLK_p, kGame),
        key(Action::GiveUp, SDLK_ESCAPE, kGame | kNotice),
        // Menus between games keep Control+Return from choosing.
        control_key(Action::FullScreen, SDLK_RETURN, kGame | kMenus | kNotice),
        desktop_key(Action::Help, SDLK_F1, kAll & ~kConnecting),
        desktop_key(Action::Help, SDLK_h, kGameMenu),
        key(Action::MenuUp, SDLK_UP, kMenus),
        key(Action::MenuDown, SDLK_DOWN, kMenus),
        key(Action::MenuLeft, SDLK_LEFT, kMenus),
        key(Action::MenuRight, SDLK_RIGHT, kMenus),
        key(Action::Choose, SDLK_RETURN, kMenus),
        key(Action::Choose, SDLK_SPACE, kMenus),
        // Lists of the desktop's own (kept replays) go back with it on either build; the
        // handheld's choosers take it as no choice.
        key(Action::Cancel, SDLK_ESCAPE, kMenus),
        desktop_key(Action::Cancel, SDLK_ESCAPE, kTextEntry),
        key(Action::GoOn, SDLK_RETURN, kNotice),
        key(Action::GoOn, SDLK_SPACE, kNotice),
        key(Action::Quit, SDLK_q, kGameMenu | kConnecting),
        desktop_key(Action::Quit, SDLK_ESCAPE, kConnecting),
        key(Action::EntryDelete, SDLK_BACKSPACE, kTextEntry),
        key(Action::EntryFinish, SDLK_RETURN, kTextEntry),
        key(Action::EntryFinish, SDLK_KP_ENTER, kTextEntry),

        // Gamepads, in the one numbering of roles. In a game the first pad is player 1,
        // the second player 2; up rotates as the Up arrow does.
        pad(Action::P1Left, PAD_LEFT, kGame),
        pad(Action::P1Right, PAD_RIGHT, kGame),
        pad(Action::P1Rotate, PAD_UP, kGame),
        pad(Action::P1Rotate, PAD_SOUTH, kGame),
        pad(Action::P1Drop, PAD_DOWN, kGame),
        pad(Action::P2Left, PAD_LEFT, kGame),
        pad(Action::P2Right, PAD_RIGHT, kGame),
        pad(Action::P2Rotate, PAD_UP, kGame),
        pad(Action::P2Rotate, PAD_SOUTH, kGame),
        pad(Action::P2Drop, PAD_DOWN, kGame),
        pad(Action::GiveUp, PAD_START, kAll),
        pad(Action::FullScreen, PAD_EAST, kGame | kHandheldLike),
        pad(Action::MenuUp, PAD_UP, kMenus | kHandheldLike),
        pad(Action::MenuDown, PAD_DOWN, kMenus | kHandheldLike),
        pad(Action::MenuLeft, PAD_LEFT, kMenus | kHandheldLike),
        pad(Action::MenuRight, PAD_RIGHT, kMenus | kHandheldLike),
        // In menus both face buttons choose.
        pad(Action::Choose, PAD_SOUTH, kMenus),
        pad(Action::Choose, PAD_EAST, kMenus),
        pad(Action::GoOn, PAD_SOUTH, kNotice | kConnecting),
        pad(Action::EntryDelete, PAD_SOUTH, kTextEntry),
    };
    return table;
}
