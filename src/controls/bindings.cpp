/*
 * Keeps a list of bindings, each an action, a trigger (a key, with or without Control, or a pad
 * input) and a mask of contexts, and turns a press into the button code that the waiting loops
 * read. A Bindings starts from default_bindings(). bind and bind_all replace one action's triggers
 * of one kind, then run clash, and restore the previous lines when clash returns a reason.
 * key_button and pad_button answer with the first line, in list order, that is read in the
 * context. A single file-scope instance, set by use_bindings, backs bindings_in_use and keys_text.
 */
#include "controls/bindings.h"

#include "platform/handheld.h"

namespace {

// One bit for each context in which the action's table entry is not kOff.
unsigned live_contexts(Action action) {
    unsigned bits = 0;
    for (int c = 0; c < kInputContextCount; ++c)
        if (action_live(action, static_cast<InputContext>(c)))
            bits |= context_bit(static_cast<InputContext>(c));
    return bits;
}

// Where a trigger the player gives an action is read: where its default triggers of that
// kind were, else wherever the action is live.
unsigned contexts_for(Action action, Trigger::Kind kind) {
    // A new trigger is read where the defaults read that action's triggers of the same kind; when
    // the defaults have none of that kind, it is read in every context where the action is live.
    unsigned bits = 0;
    for (const Binding& b : default_bindings())
        if (b.action == action && b.trigger.kind == kind) bits |= b.contexts;
    return bits ? bits : live_contexts(action);
}

// On a handheld build, desktop_only lines count for nothing: they are not read, not listed by
// triggers and never clash.
bool applies(const Binding& b) { return !b.desktop_only || !handheld_build(); }

bool read_in(const Binding& b, InputContext ctx) {
    return (b.contexts & context_bit(ctx)) && action_live(b.action, ctx) && applies(b);
}

// Whether a press of pad `pad` can make the action: a player's actions come from that
// player's pad, the others from either.
bool pad_makes(int pad, Action action) {
    const int player = player_of(action);
    // pad counts from 0, so pad 0 makes player 1's actions and pad 1 makes player 2's.
    return player == 0 || player == pad + 1;
}

// Whether two lines would be read from one press: the same trigger, read in a common
// context, and (for pads) from a common pad.
bool clash(const Binding& a, const Binding& b) {
    if (a.trigger != b.trigger || !applies(a) || !applies(b)) return false;
    const unsigned common =
        a.contexts & b.contexts & live_contexts(a.action) & live_contexts(b.action);
    if (!common) return false;
    // A key can make either player's actions, so any shared context is a clash; a pad input
    // clashes only when one pad could make both actions, meaning the same player or an action that
    // belongs to no player.
    if (a.trigger.kind == Trigger::Kind::Key) return true;
    const int pa = player_of(a.action), pb = player_of(b.action);
    return pa == 0 || pb == 0 || pa == pb;
}

// An empty string means accepted; anything else is the reason shown. A key without Control that
// types text cannot be given to an action that is read while typing.
std::string refusal(const std::vector<Binding>& lines, const Binding& wanted) {
    if (wanted.trigger.kind == Trigger::Kind::Key) {
        if (trigger_name(wanted.trigger).empty()) return "not a key the game can use";
        if ((wanted.contexts & context_bit(InputContext::TextEntry)) &&
            action_live(wanted.action, InputContext::TextEntry) && !wanted.trigger.control &&
            key_types_text(wanted.trigger.key))
            return "it types names";
    }
    // Lines of the same action never clash with one another.
    for (const Binding& other : lines)
        if (other.action != wanted.action && clash(other, wanted))
            return std::string("already used by ") + action_label(other.action);
    return "";
}

Bindings in_use;

}  // namespace

Bindings::Bindings() : lines_(default_bindings()) {}

std::vector<Trigger> Bindings::triggers(Action action, Trigger::Kind kind) const {
    std::vector<Trigger> found;
    for (const Binding& b : lines_) {
        if (b.action != action || b.trigger.kind != kind || !applies(b)) continue;
        bool seen = false;
        for (const Trigger& t : found) seen = seen || t == b.trigger;
        if (!seen) found.push_back(b.trigger);
    }
    return found;
}

std::string Bindings::bind(Action action, const Trigger& trigger) {
    return bind_all(action, trigger.kind, {trigger});
}

std::string Bindings::bind_all(Action action, Trigger::Kind kind,
                               const std::vector<Trigger>& triggers) {
    for (const Trigger& t : triggers)
        if (t.kind != kind) return "a key and a pad button cannot be mixed";
    // The copy lets a refused change leave lines_ exactly as it was.
    const std::vector<Binding> before = lines_;
    replace(action, kind, triggers);
    const std::string why = clash(action);
    if (!why.empty()) lines_ = before;
    return why;
}

void Bindings::replace(Action action, Trigger::Kind kind, const std::vector<Trigger>& triggers) {
    std::vector<Binding> kept;
    for (const Binding& b : lines_)
        if (b.action != action || b.trigger.kind != kind) kept.push_back(b);
    // All the new triggers share one context mask, taken from the defaults and not from the lines
    // being replaced.
    const unsigned contexts = contexts_for(action, kind);
    for (const Trigger& t : triggers) kept.push_back(Binding{action, t, contexts});
    lines_ = kept;
}

// Checks only `action`'s lines. Each must pass refusal, and a kind that the defaults give triggers
// must keep at least one; a fresh Bindings() supplies those defaults, and the first failing line's
// reason is the one returned.
std::string Bindings::clash(Action action) const {
    bool bound[2] = {false, false};  // by kind
    for (const Binding& b : lines_) {
        if (b.action != action) continue;
        if (!applies(b)) continue;
        bound[static_cast<int>(b.trigger.kind)] = true;
        const std::string why = refusal(lines_, b);
        if (!why.empty()) return why;
    }
    // Every action keeps a way to make it where it had one.
    for (Trigger::Kind kind : {Trigger::Kind::Key, Trigger::Kind::Pad})
        if (!bound[static_cast<int>(kind)] && !Bindings().triggers(action, kind).empty())
            return "it would be left with nothing";
    return "";
}

// The restored default lines are appended after the rest, so their place in list order, which
// decides the first match, can change.
void Bindings::reset(Action action, Trigger::Kind kind) {
    std::vector<Binding> kept;
    for (const Binding& b : lines_)
        if (b.action != action || b.trigger.kind != kind) kept.push_back(b);
    for (const Binding& b : default_bindings())
        if (b.action == action && b.trigger.kind == kind) kept.push_back(b);
    lines_ = kept;
}

void Bindings::reset_all() { lines_ = default_bindings(); }

// Compares the distinct triggers in order, so the same triggers listed in another order do not
// count as default.
bool Bindings::is_default(Action action, Trigger::Kind kind) const {
    return triggers(action, kind) == Bindings().triggers(action, kind);
}

// For example, with Control held and lines for both B and Control+B read in the context, the first
// pass returns the Control+B line's code. A plain B line still answers when Control is held and no
// Control+B line is read. Without Control, only lines without Control are tried.
int Bindings::key_button(InputContext ctx, SDLKey key, bool control) const {
    // With Control held, a line for the key with Control comes first.
    for (bool with_control : {true, false}) {
        if (with_control && !control) continue;
        for (const Binding& b : lines_) {
            if (b.trigger.kind != Trigger::Kind::Key || b.trigger.key != key ||
                b.trigger.control != with_control || !read_in(b, ctx))
                continue;
            return action_button(b.action, ctx);
        }
    }
    return NO_BUTTON;
}

// The first line in list order that this pad may make, for this input and context, decides the
// code.
int Bindings::pad_button(InputContext ctx, int pad, PadInput input) const {
    for (const Binding& b : lines_) {
        if (b.trigger.kind != Trigger::Kind::Pad || b.trigger.pad != input || !read_in(b, ctx) ||
            !pad_makes(pad, b.action))
            continue;
        return action_button(b.action, ctx);
    }
    return NO_BUTTON;
}

const Bindings& bindings_in_use() { return in_use; }
void use_bindings(const Bindings& bindings) { in_use = bindings; }

// Joins the distinct key names in quotes: two names n1 and n2 give "'n1' or 'n2'", three give
// "'n1', 'n2' or 'n3'", and no key read in ctx gives an empty string.
std::string keys_text(Action action, InputContext ctx) {
    std::vector<std::string> names;
    // Reads the file-scope set, so the text shows the keys as use_bindings last set them.
    for (const Binding& b : in_use.lines()) {
        if (b.action != action || b.trigger.kind != Trigger::Kind::Key || !read_in(b, ctx))
            continue;
        const std::string name = "'" + trigger_name(b.trigger) + "'";
        bool seen = false;
        for (const std::string& n : names) seen = seen || n == name;
        if (!seen) names.push_back(name);
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}
