#include "choosers/network_choice.h"

#include "display/display.h"
#include "menu/text_entry.h"

namespace {

enum { CLIENT = 0, SERVER = 1 };

// The group and the typed server name live as long as the process.
struct network_chooser {
    radio_group wrg;
    std::optional<std::string> server;
};

network_chooser& chooser(SDL_Surface* s) {
    static network_chooser c;
    if (c.wrg.num_wr() == 0) {
        c.wrg = create_single_wrg(2);
        radio& wr = c.wrg.wr[0];
        wr.label[CLIENT] = "I am the Client. I will specify a server.";
        wr.label[SERVER] = "I will be the Server.";
        setup_radio(&wr);
        wr.x = (s->w - wr.area.w) / 2;
        wr.y = (s->h - wr.area.h) / 2;
        wr.action = network_choice_action;
        wr.data = &c.server;
    }
    return c;
}

}  // namespace

int network_choice_action(radio* wr) {
    auto* server = static_cast<std::optional<std::string>*>(wr->data);
    if (wr->selected == CLIENT) {
        clear_screen_to_flame();
        draw_string("Who is the Server?", color_blue, screen->w / 2, screen->h / 2,
                    DS_RIGHT | DS_UPDATE);
        *server = input_string(screen, screen->w / 2, screen->h / 2, 0);
    } else {
        server->reset();
    }
    return 1;
}

std::optional<std::string> network_choice(SDL_Surface* screen) {
    network_chooser& c = chooser(screen);
    radio& wr = c.wrg.wr[0];
    clear_screen_to_flame();
    draw_string("Who is the Server?", color_blue, screen->w / 2, wr.y,
                DS_CENTER | DS_BOTTOM | DS_UPDATE);
    draw_radio(&wr, 1);
    wait_for_choice(&c.wrg);
    return c.server;
}
