#include "gamemenu/controls_screen.h"

#include <SDL/SDL.h>

#include <algorithm>

#include "controls/controls_file.h"
#include "core/log.h"
#include "display/display.h"
#include "display/gamepad.h"
#include "display/help_screen.h"
#include "display/pad_question.h"
#include "display/text_fit.h"
#include "flame/xflame.h"
#include "menu/radio.h"

namespace {

constexpr int kListTop = 34;  // under the top line
constexpr int kListGap = 8;   // between the two lists

// Two lists side by side, each short enough to show whole (a mouse cannot scroll): the
// players' and the game's actions; the menus' and typing's, then "Defaults" and "-- Back
// --".
constexpr ActionGroup kLeftGroups[] = {ActionGroup::Player1, ActionGroup::Player2,
                                       ActionGroup::Program};
constexpr ActionGroup kRightGroups[] = {ActionGroup::Menus, ActionGroup::TextEntry};

template <std::size_t N>
std::vector<Action> actions_in(const ActionGroup (&groups)[N]) {
    std::vector<Action> all;
    for (ActionGroup g : groups)
        for (Action a : actions_of(g)) all.push_back(a);
    return all;
}

std::string names_of(const std::vector<Trigger>& triggers) {
    std::string text;
    for (const Trigger& t : triggers) text += (text.empty() ? "" : ", ") + trigger_name(t);
    return text;
}

// The pad inputs' names with "Pad " said once: "Pad Up, South".
std::string pad_names_of(const std::vector<Trigger>& triggers) {
    const std::string prefix = "Pad ";
    std::string text = names_of(triggers);
    for (std::size_t at = text.find(", " + prefix); at != std::string::npos;
         at = text.find(", " + prefix, at + 2))
        text.erase(at + 2, prefix.size());
    return text;
}

// A list is this much wider than its widest row (the items' padding and frames).
constexpr int kRowFrame = 30;
// The left list's rows take at most half the screen, the right's what is left; a longer
// row ends in an ellipsis.
constexpr int kRowWidth = (SCREEN_W - kListGap) / 2 - kRowFrame;

// The two lists' rows; a choice is the row's number counted through both.
struct ControlsList {
    std::vector<Action> left = actions_in(kLeftGroups), right = actions_in(kRightGroups);
    int defaults_choice() const { return static_cast<int>(left.size() + right.size()); }
    int back_choice() const { return defaults_choice() + 1; }
    Action action(int choice) const {
        const std::size_t i = static_cast<std::size_t>(choice);
        return i < left.size() ? left[i] : right[i - left.size()];
    }
};

}  // namespace

void fill_controls_lists(radio_group* wrg) {
    const ControlsList list;
    wrg->wr.resize(2);
    radio& left = wrg->wr[0];
    radio& right = wrg->wr[1];
    auto row = [](Action a, int width) {
        return fit_text(sfont, controls_row(bindings_in_use(), a), width);
    };
    left.label.clear();
    for (Action a : list.left) left.label.push_back(row(a, kRowWidth));
    setup_radio(&left);
    // The right list takes what the left leaves.
    const int right_width = SCREEN_W - kListGap - left.area.w - kRowFrame;
    right.label.clear();
    for (Action a : list.right) right.label.push_back(row(a, right_width));
    right.label.push_back("Defaults");
    right.label.push_back("-- Back --");
    setup_radio(&right);
    const int width = left.area.w + kListGap + right.area.w;
    left.x = std::max(0, (SCREEN_W - width) / 2);
    right.x = left.x + left.area.w + kListGap;
    left.y = right.y = kListTop;
    const int offset = static_cast<int>(list.left.size());
    left.action = [](radio* wr) { return wr->selected; };
    right.action = [offset](radio* wr) { return offset + wr->selected; };
}

namespace {

// The row chosen (counted through both lists), or the back choice for Escape, or -1
// once the window is closed. F1 shows the help.
int next_choice(radio_group* wrg, const ControlsList& list) {
    SDL_Event ev;
    while (!quit_requested()) {
        poll_and_flame(&ev, InputContext::Menu);
        if (ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.button == BUTTON_HELP) {
            show_help();
            continue;
        }
        if (ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.button == BUTTON_CANCEL)
            return list.back_choice();
        const int choice = handle_radio_event(wrg, &ev);
        if (choice != -1) return choice;
    }
    return -1;
}

void erase(SDL_Rect r) {
    clip_to_screen(&r);
    fill_rect(widget_layer, r, int_black);
    fill_rect(screen, r, int_black);
    recompose(r);
    checked_update(&r);
}

// The screen anew: the top line (the title, or what the last choice did) over the lists.
// The lists' widths change with their rows, so everything is redrawn.
void draw_screen(radio_group* wrg, const ControlsNews& news) {
    erase(make_rect(0, 0, SCREEN_W, SCREEN_H));
    const std::string line =
        news.text.empty() ? "Controls: choose an action, then press its new key" : news.text;
    draw_string(line.c_str(), news.refused ? color_red : color_blue, SCREEN_W / 2, 2,
                DS_CENTER | DS_UPDATE);
    for (int i = 0; i < wrg->num_wr(); ++i) draw_radio(&wrg->wr[i], i == wrg->focus);
}

// The pad input a raw event of a gamepad presses, if any (its buttons come renumbered by
// its family, display/pad_family.h).
bool pad_input_of(const SDL_Event& ev, PadInput* input) {
    unsigned held = 0;
    if (ev.type == SDL_JOYBUTTONDOWN) {
        const int i = pad_input_of_button(ev.jbutton.button);
        if (i < 0) return false;
        *input = static_cast<PadInput>(i);
        return true;
    }
    if (ev.type == SDL_JOYHATMOTION) held = hat_directions(ev.jhat.value);
    if (ev.type == SDL_JOYAXISMOTION) held = stick_directions(0, ev.jaxis.axis, ev.jaxis.value);
    for (int d = 0; d < kPadDirectionCount; ++d) {
        if (!(held & pad_bit(static_cast<PadInput>(d)))) continue;
        *input = static_cast<PadInput>(d);
        return true;
    }
    return false;
}

bool is_control_key(SDLKey key) { return key == SDLK_LCTRL || key == SDLK_RCTRL; }

// The next key (with Control held or not) or pad input pressed; false when the player
// keeps the old one: Escape, a mouse press, a window close. Read raw, before any binding
// turns it into a button.
bool next_trigger(Trigger* pressed) {
    const InputSource source = current_input_source();
    SDL_Event ev;
    // Presses made before the question do not answer it.
    while (source.poll(&ev))
        if (ev.type == SDL_QUIT) set_quit_requested(true);
    while (!quit_requested()) {
        if (!source.poll(&ev)) {
            flame_idle();
            continue;
        }
        PadInput input;
        switch (ev.type) {
            case SDL_QUIT: set_quit_requested(true); return false;
            case SDL_MOUSEBUTTONDOWN: return false;
            case SDL_KEYDOWN: {
                const SDL_keysym& k = ev.key.keysym;
                if (k.sym == SDLK_ESCAPE) return false;
                if (is_control_key(k.sym)) continue;  // Control waits for its key
                *pressed = key_trigger(k.sym, (k.mod & KMOD_CTRL) != 0);
                return true;
            }
            default:
                if (!pad_input_of(ev, &input)) continue;
                *pressed = pad_trigger(input);
                return true;
        }
    }
    return false;
}

ControlsNews kept(Action action) {
    return {std::string(action_label(action)) + " keeps its controls."};
}

bool has_trigger(const Bindings& b, Action action, const Trigger& t) {
    for (const Trigger& mine : b.triggers(action, t.kind))
        if (mine == t) return true;
    return false;
}

}  // namespace

std::string controls_row(const Bindings& bindings, Action action) {
    std::string row = std::string(action_label(action)) + ": ";
    const std::string keys = names_of(bindings.triggers(action, Trigger::Kind::Key));
    const std::string pads = pad_names_of(bindings.triggers(action, Trigger::Kind::Pad));
    row += keys;
    if (!pads.empty()) row += (keys.empty() ? "" : " | ") + pads;
    return row;
}

ControlsNews press_for(Bindings* bindings, Action action, const Trigger& trigger) {
    if (has_trigger(*bindings, action, trigger)) return kept(action);
    std::string name = trigger_name(trigger);
    if (name.empty()) name = "That key";
    const std::string why = bindings->bind(action, trigger);
    if (!why.empty()) return {name + " refused: " + why + ".", true, false};
    return {std::string(action_label(action)) + " is now " + name + ".", false, true};
}

std::vector<std::string> edit_controls(const std::string& controls_path) {
    std::vector<std::string> told;
    const ControlsList list;
    radio_group wrg;
    fill_controls_lists(&wrg);
    ControlsNews news;
    while (!quit_requested()) {
        draw_screen(&wrg, news);
        const int choice = next_choice(&wrg, list);
        if (choice < 0 || choice >= list.back_choice()) break;
        Bindings changed = bindings_in_use();
        if (choice == list.defaults_choice()) {
            changed.reset_all();
            news = {"Every control is back to its default.", false, true};
        } else {
            const Action action = list.action(choice);
            show_question_box(std::string("press a key for ") + action_label(action),
                              "or a gamepad button", "(Escape keeps the old one)");
            Trigger pressed;
            news = next_trigger(&pressed) ? press_for(&changed, action, pressed) : kept(action);
        }
        if (news.changed) {
            use_bindings(changed);
            if (!save_bindings(controls_path.c_str(), changed))
                news.text += " (Not saved: the log says why.)";
        }
        log_line(__func__, "%s\n", news.text.c_str());
        told.push_back(news.text);
        fill_controls_lists(&wrg);
    }
    clear_screen_to_flame();
    return told;
}
