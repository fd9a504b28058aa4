/*
 * Asks whether this instance is the network client or the server, using a one-item radio group
 * that is built once and kept in a function-local static, so the last selection carries over
 * between calls. network_choice shows the chooser and waits on it. The group's action,
 * network_choice_action, writes into the NetworkRole that the group's data points to, and asks for
 * a server name when Client is chosen. When the action returns 0, network_choice shows the chooser
 * again.
 */
#include "choosers/network_choice.h"

#include "display/display.h"
#include "menu/text_entry.h"
#include "platform/behaviour.h"

namespace {

// Item indices in the group's label order; when the platform gives no cancel item, the group has
// two items and selected can never equal CANCEL.
enum { CLIENT = 0, SERVER = 1, CANCEL = 2 };

// The group and the answer live as long as the process.
struct network_chooser {
    radio_group wrg;
    NetworkRole answer;
};

network_chooser& chooser(SDL_Surface* s) {
    static network_chooser c;
    // A group count of 0 marks the static as not yet built, so the screen passed on later calls is
    // ignored and the position stays as the first surface set it.
    if (c.wrg.num_wr() == 0) {
        // The handheld's chooser has no way back but its two roles.
        c.wrg = create_single_wrg(Platform.network_chooser_cancel_item ? 3 : 2);
        radio& wr = c.wrg.wr[0];
        wr.label[CLIENT] = "I am the Client. I will specify a server.";
        wr.label[SERVER] = "I will be the Server.";
        if (Platform.network_chooser_cancel_item) wr.label[CANCEL] = "-- Cancel --";
        setup_radio(&wr);
        wr.x = (s->w - wr.area.w) / 2;
        wr.y = (s->h - wr.area.h) / 2;
        wr.action = network_choice_action;
        // data points into the same static that network_choice returns from, so the action's
        // writes become the answer.
        wr.data = &c.answer;
    }
    return c;
}

void show_chooser(SDL_Surface* screen, radio* wr) {
    clear_screen_to_flame();
    draw_string("Who is the Server?", color_blue, screen->w / 2, wr->y,
                DS_CENTER | DS_BOTTOM | DS_UPDATE);
    draw_radio(wr, 1);
}

}  // namespace

int network_choice_action(radio* wr) {
    auto* answer = static_cast<NetworkRole*>(wr->data);
    answer->cancelled = wr->selected == CANCEL;
    if (wr->selected == CLIENT) {
        clear_screen_to_flame();
        // A desktop says what to type: the other machine tells its addresses on its
        // waiting screen.
        if (Platform.server_prompt_hint)
            draw_wrapped(kServerPromptHint, color_purple, screen->w / 2, screen->h / 2 - 90,
                         DS_UPDATE);
        draw_string("Who is the Server?", color_blue, screen->w / 2, screen->h / 2,
                    DS_RIGHT | DS_UPDATE);
        std::optional<std::string> name = ask_string(screen, screen->w / 2, screen->h / 2, 0);
        // Escape at the name prompt keeps the previous server value and returns 0, which sends
        // network_choice round its loop to show the chooser again.
        if (!name) return 0;
        answer->server = std::move(name);
    } else {
        answer->server.reset();
    }
    return 1;
}

NetworkRole network_choice(SDL_Surface* screen) {
    network_chooser& c = chooser(screen);
    radio& wr = c.wrg.wr[0];
    // Where Escape does not cancel, -1 is passed in place of an item index.
    const int cancel = Platform.escape_cancels_choosers ? CANCEL : -1;
    do {
        show_chooser(screen, &wr);
    } while (wait_for_choice(&c.wrg, -1, cancel) == 0 && !quit_requested());
    return c.answer;
}
