// The players' buttons and the window's events during a game: moves, pause, help, the
// shortcuts that decide a board, giving up and closing the window.
#include "core/clock.h"
#include "core/log.h"
#include "core/options.h"
#include "display/display.h"
#include "display/help_screen.h"
#include "display/input.h"
#include "platform/behaviour.h"
#include "play/game_loop.h"

namespace {

void toggle_pause(Game& g) {
    g.paused = !g.paused;
    do_pause(g.paused, ticks(), &g.pause_start, &g.end_time);
}

// The help stops the game as a pause does, and a game paused before stays paused. Over
// the network the game cannot wait for the reader: there the help is not offered.
void show_help_paused(Game& g) {
    if (g.peer) return;
    const bool was_paused = g.paused;
    if (!was_paused) toggle_pause(g);
    show_help();
    if (!was_paused) toggle_pause(g);
}

// `repeat`: the press comes from a held move key rather than from the player pressing it.
int button_pressed(Game& g, int b, bool repeat) {
    int q;
    switch (b) {
        case BUTTON_A:
        case BUTTON_DOWN:
        case BUTTON_RIGHT:
        case BUTTON_LEFT: q = 1; break;
        case BUTTON_P1_ROTATE:
        case BUTTON_P1_DROP:
        case BUTTON_P1_LEFT:
        case BUTTON_P1_RIGHT: q = 0; break;
        case BUTTON_START:
            if (!g.peer) return abandon(g);
            // Over the network the local player gives up and waits for the peer.
            if (result_already_settled(g, 0)) return LOOP_GOES_ON;
            finish_locally(0);
            g.adjust[0] = RESULT_LOST;
            return LOOP_GOES_ON;
        case BUTTON_B: toggle_full_screen_with_control(); return LOOP_GOES_ON;
        case BUTTON_HELP: show_help_paused(g); return LOOP_GOES_ON;
        default: return LOOP_GOES_ON;
    }
    if (g.persons == 0) return LOOP_GOES_ON;
    if (g.persons == 1) q = 0;
    PlayState& s = State[q];
    // Any other press ends fast falling; a held move key sliding the piece does not.
    if (b != BUTTON_P1_DROP && !repeat) s.fall_step = 1;
    if (!s.controllable) return LOOP_GOES_ON;
    if ((b == BUTTON_A || b == BUTTON_P1_ROTATE) && s.rotate_armed) pos[q].request = REQ_ROTATE;
    if ((b == BUTTON_DOWN || b == BUTTON_P1_DROP) && s.drop_armed) pos[q].request = REQ_DROP;
    if (b == BUTTON_RIGHT || b == BUTTON_P1_RIGHT) pos[q].request = REQ_RIGHT;
    if (b == BUTTON_LEFT || b == BUTTON_P1_LEFT) pos[q].request = REQ_LEFT;
    return LOOP_GOES_ON;
}

int button_released(Game& g, int b) {
    switch (b) {
        case BUTTON_DOWN:
            State[1].drop_armed = 1;
            if (g.persons == 1) State[0].drop_armed = 1;
            break;
        case BUTTON_A:
            State[1].rotate_armed = 1;
            if (g.persons == 1) State[0].rotate_armed = 1;
            break;
        case BUTTON_P1_ROTATE: State[0].rotate_armed = 1; break;
        case BUTTON_P1_DROP: State[0].drop_armed = 1; break;
        case BUTTON_P1_WINS: g.P = 0; return win(g, 0);
        case BUTTON_P1_LOSES: g.P = 0; return lose(g, 0);
        // The second player's shortcuts need a second player on this machine.
        case BUTTON_P2_WINS:
            if (g.num_player == 2) {
                g.P = 1;
                return win(g, 1);
            }
            break;
        case BUTTON_P2_LOSES:
            if (g.num_player == 2) {
                g.P = 1;
                return lose(g, 1);
            }
            break;
        case BUTTON_PAUSE:
            if (g.type == GAME_DEMO) break;
            // After our result the peer reads the final scores, not messages.
            if (g.peer && !State[0].result_sent) g.peer->send_pause();
            toggle_pause(g);
            break;
        default: break;
    }
    return LOOP_GOES_ON;
}

// A desktop player who leaves the window (another window takes the keyboard, or it is
// minimised) comes back to a paused game. A network game cannot wait for them, and
// computers playing each other need nobody.
void pause_when_window_left(Game& g, const SDL_ActiveEvent& a) {
    const bool left = !a.gain && (a.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
    if (left && Platform.pause_when_window_left && !g.peer && g.persons > 0 && !g.paused)
        toggle_pause(g);
}

}  // namespace

int take_input(Game& g) {
    SDL_Event ev;
    // A filter (the game menu over its demonstration) reads the keys the menu's way.
    if (!poll_input(&ev, g.handle ? InputContext::GameMenu : InputContext::Game))
        return LOOP_GOES_ON;
    if (g.handle) {
        if (g.handle(&ev) || quit_requested()) return -1;
        return LOOP_GOES_ON;
    }
    switch (ev.type) {
        case SDL_JOYBUTTONDOWN: return button_pressed(g, ev.jbutton.button, is_key_repeat(ev));
        case SDL_JOYBUTTONUP: return button_released(g, ev.jbutton.button);
        case SDL_ACTIVEEVENT: pause_when_window_left(g, ev.active); return LOOP_GOES_ON;
        case SDL_QUIT: log_line("event_loop", "Window-manager exit request.\n"); return abandon(g);
        default: return LOOP_GOES_ON;
    }
}
