#include "netplay/connecting.h"

#include "core/clock.h"
#include "display/display.h"
#include "display/input.h"
#include "net/network.h"
#include "net/server_address.h"
#include "flame/xflame.h"

namespace {

constexpr int CLIENT_TRIES = 5;
constexpr uint32_t RETRY_WAIT_MS = 1000;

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

ConnectOutcome wait_for_caller(int port, int* fd) {
    for (;;) {
        *fd = Server_AwaitConnection(port);
        if (*fd >= 0) return ConnectOutcome::Connected;
        if (error_msg) return ConnectOutcome::Failed;
        if (wants_to_give_up()) return ConnectOutcome::GaveUp;
        flame_idle();
    }
}

}  // namespace

ConnectOutcome await_client(int port, int* fd) {
    clear_screen_to_flame();
    draw_string("Waiting for the client ...", color_blue, screen->w / 2, screen->h / 2,
                DS_CENTER | DS_BOTTOM | DS_UPDATE);
    draw_string("Press 'Q' to give up.", color_blue, screen->w / 2, screen->h / 2,
                DS_CENTER | DS_UPDATE);
    // A failure left from an earlier wait is not this wait's.
    error_msg = nullptr;
    const ConnectOutcome outcome = wait_for_caller(port, fd);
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
