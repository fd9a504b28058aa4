#include "choosers/identity_chooser.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "controls/bindings.h"
#include "display/display.h"
#include "display/input.h"
#include "menu/text_entry.h"
#include "core/decimal.h"
#include "core/rules.h"

namespace {

std::string identity_label(const person& who, bool taken) {
    char text[1024];
    if (taken)
        std::snprintf(text, sizeof text, "%s (already taken!)", who.name.c_str());
    else
        std::snprintf(text, sizeof text, "%s (Level %d)", who.name.c_str(), who.level);
    return text;
}

// The second player's chooser opens on a name they can take; the handheld's on the first.
int first_free_identity(int count, int taken) {
    if (!Platform.second_player_on_free_name) return 0;
    for (int i = 0; i < count; ++i)
        if (i != taken) return i;
    return count;  // "-- New Player --"
}

// A typed name stays on the screen, right of the centre where typing starts; the
// handheld takes as much as its buffer holds.
int widest_name(SDL_Surface* s) {
    return Platform.typed_names_fit ? s->w / 2 - 2 * WRAP_MARGIN - 16 : 0;
}

// The handheld takes any name, as it always has.
bool name_in_use(const identity_list& list, const std::string& name) {
    if (!Platform.new_names_checked) return false;
    for (const person& who : list.p)
        if (who.name == name) return true;
    return false;
}

// Asks for a new player's name until it is empty or not anyone's yet.
std::string ask_new_name(SDL_Surface* screen, const identity_list& list) {
    const int cx = screen->w / 2, cy = screen->h / 2;
    std::string refused;
    for (;;) {
        clear_screen_to_flame();
        // The prompts carry the update bit: on a windowed display nothing else shows them.
        draw_string("Enter your name:", color_blue, cx, cy, DS_RIGHT | DS_ERASE | DS_UPDATE);
        if (!refused.empty()) {
            const std::string why = "\"" + refused + "\" is taken already: choose another name.";
            draw_wrapped(why.c_str(), color_red, cx, cy + 60, DS_UPDATE);
        }
        EntryRules rules;
        rules.max_width = widest_name(screen);
        std::string name = input_string(screen, cx, cy, 0, rules);
        if (name.empty() || quit_requested() || !name_in_use(list, name)) return name;
        refused = name;
    }
}

}  // namespace

std::vector<std::string> chooser_hint(int player) {
    if (!Platform.desktop_keys)
        return {player == 1 ? "Left = A  Rotate = W  Right = D  Drop = S"
                            : "Use the Arrow keys. Rotate = Up  Drop = Down"};
    // The keys as bound now; playing alone, both players' keys move the one board.
    auto keys = [](Action a) { return keys_text(a, InputContext::Game); };
    auto moves = [&](Action left, Action rotate, Action right, Action drop) {
        return "Left = " + keys(left) + "  Rotate = " + keys(rotate) + "  Right = " + keys(right) +
               "  Drop = " + keys(drop);
    };
    std::string first =
        player == 1 ? moves(Action::P1Left, Action::P1Rotate, Action::P1Right, Action::P1Drop)
                    : moves(Action::P2Left, Action::P2Rotate, Action::P2Right, Action::P2Drop);
    if (player == 1)
        first += "  (alone: " + keys(Action::P2Left) + ", " + keys(Action::P2Rotate) + ", " +
                 keys(Action::P2Right) + ", " + keys(Action::P2Drop) + " too)";
    return {first, keys(Action::Pause) + " = Pause  " + keys(Action::GiveUp) + " = Quit  " +
                       keys(Action::FullScreen) + " = Full Screen  " + keys(Action::Help) +
                       " = Help"};
}

radio_group identity_group(SDL_Surface* s, const identity_list& list, int taken) {
    radio_group wrg = create_single_wrg(list.num_person() + 2);
    radio& wr = wrg.wr[0];
    for (int i = 0; i < list.num_person(); ++i) wr.label[i] = identity_label(list.p[i], i == taken);
    wr.label[list.num_person()] = "-- New Player --";
    wr.label[list.num_person() + 1] = "-- Cancel --";
    setup_radio(&wr);
    wr.x = (s->w - wr.area.w) / 2;
    wr.y = (s->h - wr.area.h) / 2;
    wr.selected = first_free_identity(list.num_person(), taken);
    return wrg;
}

namespace {

void show_chooser(SDL_Surface* s, radio* wr, int player) {
    clear_screen_to_flame();
    int y = 0;
    for (const std::string& line : chooser_hint(player))
        y += draw_wrapped(line.c_str(), color_blue, s->w / 2, y, DS_UPDATE);
    draw_string(player == 1 ? "Player 1: Who Are You?" : "Player 2: Who Are You?", color_blue,
                s->w / 2, wr->y - 30, DS_CENTER | DS_UPDATE);
    draw_radio(wr, 1);
}

}  // namespace

int who_are_you(SDL_Surface* screen, identity_list* list, int taken, int player) {
    while (!quit_requested()) {
        radio_group wrg = identity_group(screen, *list, taken);
        show_chooser(screen, &wrg.wr[0], player);
        const int n = list->num_person();
        // The handheld's chooser is left by its Cancel item only.
        const int choice =
            wait_for_choice(&wrg, taken, Platform.escape_cancels_choosers ? n + 1 : -1);
        if (choice < 0 || choice == n + 1) return -1;
        if (choice < n) return choice;
        new_player(screen, list);
        // On a desktop the player just made plays at once; the handheld shows the list.
        if (Platform.new_player_plays_at_once && list->num_person() > n && !quit_requested())
            return n;
    }
    return -1;
}

void new_player(SDL_Surface* screen, identity_list* list) {
    const int cx = screen->w / 2, cy = screen->h / 2;
    const std::string name = ask_new_name(screen, *list);
    if (name.empty() || quit_requested()) return;

    clear_screen_to_flame();
    draw_string("Welcome ", color_purple, cx, cy,
                DS_LARGE | DS_ERASE | DS_RIGHT | DS_BOTTOM | DS_UPDATE);
    draw_string(name.c_str(), color_purple, cx, cy, DS_LARGE | DS_ERASE | DS_BOTTOM | DS_UPDATE);
    draw_string("Starting level (2-10):", color_blue, cx, cy, DS_RIGHT | DS_ERASE | DS_UPDATE);
    // Escape here still makes no player.
    const std::optional<std::string> answer = ask_string(screen, cx, cy, 0, number_entry());
    if (!answer || quit_requested()) return;
    const int level = leading_number(answer->c_str(), LOWEST_START_LEVEL, HIGHEST_START_LEVEL);

    // The list grows in memory as well, so the new player can play even when the file
    // cannot be written.
    list->p.push_back(person{name, level});
    save_identity_file(*list);
}
