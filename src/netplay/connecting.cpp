#include "netplay/connecting.h"

#include "core/clock.h"
#include "core/rules.h"
#include "display/display.h"
#include "display/input.h"
#include "net/network.h"
#include "net/server_address.h"
#include "flame/xflame.h"
#include "core/log.h"
#include "core/options.h"
#include "netplay/invitation.h"
#include "platform/behaviour.h"

namespace {

// Looks at the pending input: true when the player asked to give up (q, or the window's
// close button).
bool wants_to_give_up() {
    SDL_Event ev;
    while (poll_input(&ev, InputContext::Connecting)) {
        if (ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.button == BUTTON_QUIT) return true;
        if (quit_requested()) return true;
    }
    return quit_requested();
}

// The screen while the server waits. The handheld shows its two lines; a desktop player
// also sees what the other player can type and what the router did about the port.
void draw_waiting_screen(const PortMapping* router, int port) {
    clear_screen_to_flame();
    const bool invites = Platform.waiting_screen_invites;
    const int centre = invites ? screen->h / 5 : screen->h / 2;
    draw_string("Waiting for the client ...", color_blue, screen->w / 2, centre,
                DS_CENTER | DS_BOTTOM | DS_UPDATE);
    int y = centre + draw_string("Press 'Q' to give up.", color_blue, screen->w / 2, centre,
                                 DS_CENTER | DS_UPDATE);
    if (!invites) return;
    GatewayReport report;
    if (router) report = router->report();
    const Invitation invitation =
        make_invitation(router ? &report : nullptr, local_addresses(), port);
    y += 24;
    y += draw_string("The other player can type:", color_blue, screen->w / 2, y,
                     DS_CENTER | DS_UPDATE);
    for (const std::string& line : invitation.addresses) {
        y += draw_string(line.c_str(), color_white, screen->w / 2, y, DS_CENTER | DS_UPDATE);
        log_line("await_client", "%s\n", line.c_str());
    }
    draw_wrapped(invitation.router.c_str(), color_blue, screen->w / 2, y + 16, DS_UPDATE);
    log_line("await_client", "%s\n", invitation.router.c_str());
}

ConnectOutcome wait_for_caller(int port, int* fd, const PortMapping* router) {
    int shown = -1;  // the router's report on the screen
    for (;;) {
        if (Platform.waiting_screen_invites && (router ? router->changes() : 0) != shown) {
            shown = router ? router->changes() : 0;
            draw_waiting_screen(router, port);
        }
        *fd = Server_AwaitConnection(port);
        if (*fd >= 0) return ConnectOutcome::Connected;
        if (error_msg) return ConnectOutcome::Failed;
        if (wants_to_give_up()) return ConnectOutcome::GaveUp;
        flame_idle();
    }
}

}  // namespace

std::unique_ptr<PortMapping> ask_router_to_forward(int port) {
    if (!Platform.asks_router || !Options.open_router_port) return nullptr;
    return std::make_unique<PortMapping>(port);
}

ConnectOutcome await_client(int port, int* fd, const PortMapping* router) {
    if (!Platform.waiting_screen_invites) draw_waiting_screen(router, port);
    // A failure left from an earlier wait is not this wait's.
    error_msg = nullptr;
    const ConnectOutcome outcome = wait_for_caller(port, fd, router);
    Server_StopListening();
    return outcome;
}

ConnectOutcome call_server(const char* host, int port, int* fd) {
    for (int attempt = 1;; attempt++) {
        *fd = Client_Connect(host, port);
        if (*fd >= 0) return ConnectOutcome::Connected;
        // A text that names no server will not name one a second later.
        if (attempt == CLIENT_TRIES || !parse_server_address(host, port).ok)
            return ConnectOutcome::Failed;
        uint32_t start = ticks();
        while (ticks() - start < RETRY_WAIT_MS) {
            if (wants_to_give_up()) return ConnectOutcome::GaveUp;
            flame_idle();
        }
    }
}
