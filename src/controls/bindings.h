// Which keys and pad inputs make which actions: the default table (default_bindings.cpp,
// the one place a default key is named) overlaid by the player's own choices. The input
// layer asks the bindings in use for the code of a key or pad input; screens list and
// change them; the controls file keeps what differs from the defaults.
#pragma once
#include <string>
#include <vector>

#include "controls/actions.h"
#include "controls/triggers.h"

// One trigger of one action, read in the contexts of `contexts` (a bit per InputContext)
// where the action is live. A desktop-only line is left out of the handheld build.
struct Binding {
    Action action;
    Trigger trigger;
    unsigned contexts;
    bool desktop_only = false;
};
constexpr unsigned context_bit(InputContext ctx) { return 1u << static_cast<int>(ctx); }

// The defaults: keys for one player or two at one keyboard (player 1 on w, a, s, d,
// player 2 on the arrows; one person at the keyboard has both), and gamepad inputs (pad 1
// makes player 1's actions, pad 2 player 2's, either pad the others).
const std::vector<Binding>& default_bindings();

class Bindings {
public:
    // The defaults.
    Bindings();

    // The action's keys, or its pad inputs, in the table's order.
    std::vector<Trigger> triggers(Action action, Trigger::Kind kind) const;
    // Makes `trigger` the action's only trigger of its kind (a key replaces its keys, a pad
    // input its pad inputs). Refused, with the reason a screen shows ("already used by
    // Player 1: Drop"), when another action read in one of the same contexts has it, or
    // when it would type in a name being typed; empty when done.
    std::string bind(Action action, const Trigger& trigger);
    // The same for several triggers at once (none is refused: an action keeps at least
    // one); nothing changes when one is refused.
    std::string bind_all(Action action, Trigger::Kind kind, const std::vector<Trigger>& triggers);
    // Like bind_all without the checks against the other actions, for a file read whole
    // before it is checked (two actions may swap keys); clash then says what is wrong.
    void replace(Action action, Trigger::Kind kind, const std::vector<Trigger>& triggers);
    // Why the action's triggers cannot stay as they are ("already used by Player 1:
    // Drop"); empty when they can.
    std::string clash(Action action) const;
    // The action back to its default triggers of `kind`.
    void reset(Action action, Trigger::Kind kind);
    // Everything back to the defaults.
    void reset_all();
    // Whether the action's triggers of `kind` are its defaults.
    bool is_default(Action action, Trigger::Kind kind) const;

    // The code a key makes in `ctx`, Control held or not: NO_BUTTON when it makes none
    // (it stays a key event). A key bound with Control held is read before the same key
    // bound without, which counts whatever Control does.
    int key_button(InputContext ctx, SDLKey key, bool control) const;
    // The code input `input` of gamepad `pad` (0 or 1) makes in `ctx`, or NO_BUTTON.
    int pad_button(InputContext ctx, int pad, PadInput input) const;

    const std::vector<Binding>& lines() const { return lines_; }

private:
    std::vector<Binding> lines_;
};

// The bindings the input layer reads: the defaults until the program uses a player's
// (a replay plays through the defaults whatever this machine's are).
const Bindings& bindings_in_use();
void use_bindings(const Bindings& bindings);

// The action's keys read in `ctx`, as the game's texts name them: "'Escape'",
// "'Return' or 'Space'"; empty when it has none there.
std::string keys_text(Action action, InputContext ctx);
