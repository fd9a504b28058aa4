/*
 * Runs a two-person series over one connected socket. play_NETWORK calls out when given a host, or
 * waits for a caller when it is not. play_network_series then swaps handshake settings and, if
 * they agree, builds a Series that holds the connection, the styles, the boards and the level
 * record. Series::run repeats these steps each game: agree on a seed, play through event_loop with
 * a SocketPeer standing for the remote board, swap scores, file the results, synchronise, and let
 * the server's player choose whether to go on. A network failure, the peer leaving or a closed
 * window ends the series, and the local level is returned.
 */
#include "netplay/network_game.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "net/between_games.h"
#include "netplay/connecting.h"
#include "net/connection.h"
#include "display/display.h"
#include "play/drivers.h"
#include "net/handshake.h"
#include "display/input.h"
#include "core/log.h"
#include "net/network.h"
#include "core/options.h"
#include "core/rules.h"
#include "play/play.h"
#include "netplay/socket_peer.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {

// Shows a message on a cleared screen and waits for the player to acknowledge it.
void tell(const std::string& message) {
    clear_screen_to_flame();
    give_notice(message.c_str(), 0);
}

void tell_network_error(const std::string& why) {
    // The message text falls back in this order: `why`, then the global error_msg when it is set,
    // then the system's text for the current errno.
    const char* text = !why.empty() ? why.c_str() : error_msg ? error_msg : std::strerror(errno);
    tell(std::string("Network Error: ") + text);
}

// A name is shown on one line; control bytes from the peer become '?'.
std::string printable_name(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name;
}

// The peer's index is used only when it is within [0, num_style); otherwise the local choice is
// used. For example, with 5 styles an announced 7 gives cs->choice.
int peer_style_index(int announced, const color_styles* cs) {
    return announced >= 0 && announced < cs->num_style ? announced : cs->choice;
}

struct Series {
    PeerConnection& conn;
    bool server;
    color_styles* cs;
    piece_styles* ps;
    sound_styles* ss;
    Grid* grids;
    LevelSeries record;
    // Both pointers refer to strings owned by play_network_series (p->name and its local
    // their_name), and those strings outlive run().
    const char* names[2];  // ours, and theirs made printable
    color_style* their_style = nullptr;
    // Its address is handed to the game as time_left, so event_loop writes the remaining time
    // here.
    int clock = TWO_BOARD_CLOCK_SECONDS;  // what the last game's clock came to

    // The boards; after a game, with the scores and the clock.
    void draw_screen(bool after_a_game) {
        draw_background(screen, block_width(cs), grids, record.levels, record.h1, record.h2, names);
        if (!after_a_game) return;
        show_time_left(clock);
        draw_score(screen, 0);
        draw_score(screen, 1);
    }

    enum class GameEnd { Played, WindowClosed, PeerLeft };
    GameEnd play_one_game(uint32_t seed) {
        new_boards_from_seed(grids, record.levels, seed);
        draw_screen(false);
        clock = TWO_BOARD_CLOCK_SECONDS;
        // Board messages from the peer are decoded as grids[1].w * grids[1].h cells.
        SocketPeer peer(conn, static_cast<size_t>(grids[1].w * grids[1].h));
        GameSetup game = chosen_game(cs, ps, ss, grids, record.levels, record.adjust);
        // The remote board is drawn in the colour style the peer announced.
        game.cs[1] = their_style;
        game.name[0] = names[0];
        game.name[1] = names[1];
        game.kind[0] = KIND_PERSON;
        game.kind[1] = KIND_NETWORK;
        game.time_left = &clock;
        game.peer = &peer;
        game.seed = seed;
        int r = event_loop(game);
        if (r == LOOP_PEER_LEFT) return GameEnd::PeerLeft;
        // The window counts as closed only when the loop gives -1 and a quit was requested. Every
        // other answer, including -1 with no quit request, counts as a played game.
        return r == -1 && quit_requested() ? GameEnd::WindowClosed : GameEnd::Played;
    }

    // The server's player decides; the client waits for the answer, the window's close
    // button still working. Returns GO_ON, QUIT, or -1 on a network failure.
    int decide() {
        if (server) {
            // The answer is sent before it is returned. A failed send yields -1, so the client is
            // never left without an answer while the server goes on alone.
            int answer = give_notice(nullptr, 1) ? QUIT : GO_ON;
            return conn.send_int32(answer) ? answer : -1;
        }
        draw_string("Waiting for the", color_blue, 0, 0,
                    DS_BOARD_CENTER | DS_UPDATE | DS_BOTTOM | DS_CENTER);
        draw_string("Server to go on.", color_blue, 0, 0, DS_BOARD_CENTER | DS_UPDATE | DS_CENTER);
        // Each call drains queued input in the notice context, then reports false once a quit has
        // been requested; read_decision receives it as its test for whether to keep waiting.
        auto window_open = [] {
            SDL_Event ev;
            while (poll_input(&ev, InputContext::Notice)) {
            }
            return !quit_requested();
        };
        const int answer = read_decision(conn, window_open);
        if (answer < 0) return answer;
        // Input queued during the wait is dropped before the next game.
        SDL_Event ev;
        while (poll_input(&ev, InputContext::Notice)) {
        }
        return answer;
    }

    // Plays games until the server's player stops or something fails.
    void run() {
        for (;;) {
            uint32_t seed = 0;
            // Only the server reads the time: it is the seed it sends.
            const uint32_t now = server ? static_cast<uint32_t>(wall_seconds()) : 0;
            // Only the server's time matters. Both sides come out with the same seed, so
            // new_boards_from_seed builds matching boards on each side.
            if (!agree_on_seed(conn, server, now, &seed)) return tell_network_error(conn.error());
            switch (play_one_game(seed)) {
                case GameEnd::WindowClosed: return;
                case GameEnd::PeerLeft: return tell("The other player has left.");
                case GameEnd::Played: break;
            }
            // Our Score[0] is sent and the peer's score lands in Score[1], ready for draw_score.
            if (!exchange_scores(conn, Score[0], &Score[1]))
                return tell_network_error(conn.error());
            draw_screen(true);
            show_outcomes(record.adjust, 2);
            delay_ms(1000);
            record.file_results();
            log_line("play_NETWORK", "game over: results %d and %d, levels %d and %d\n",
                     record.adjust[0], record.adjust[1], record.levels[0], record.levels[1]);
            switch (synchronise(conn, server)) {
                case Sync::Failed: return tell_network_error(conn.error());
                case Sync::WrongMarker:
                    give_notice("Network Error: Syncronization Failed", server ? 0 : 1);
                    return;
                case Sync::Agreed: break;
            }
            // The screen is drawn again after synchronising, so the scores and outcomes are
            // showing when the decision is asked for.
            draw_screen(true);
            show_outcomes(record.adjust, 2);
            int decision = decide();
            if (decision < 0) return tell_network_error(conn.error());
            clear_screen_to_flame();
            if (decision == QUIT) return;
        }
    }
};

}  // namespace

int play_network_series(int fd, bool server, color_styles* cs, piece_styles* ps, sound_styles* ss,
                        Grid* grids, person* p) {
    PeerConnection conn(fd);
    clear_screen_to_flame();
    HandshakeSettings ours{cs->style[cs->choice]->num_color,
                           ps->style[ps->choice]->num_shapes,
                           Options.power_pieces,
                           Options.double_difficulty,
                           p->level,
                           cs->choice,
                           p->name};
    PeerIntroduction theirs;
    HandshakeOutcome agreed = exchange_handshake(conn, ours, &theirs);
    // On a mismatch or a handshake failure no game is played, and the level comes back unchanged.
    if (agreed.kind == HandshakeOutcome::Mismatch) {
        tell(agreed.message);
        return p->level;
    }
    if (agreed.kind == HandshakeOutcome::NetworkError) {
        tell_network_error(agreed.message);
        return p->level;
    }
    const std::string their_name = printable_name(theirs.name);
    // The series starts from our level and the level the peer announced; file_results moves both.
    const LevelSeries levels{{p->level, theirs.level}};
    Series series{conn, server, cs, ps, ss, grids, levels, {p->name.c_str(), their_name.c_str()}};
    series.their_style = cs->style[peer_style_index(theirs.style_index, cs)];
    series.run();
    return series.record.levels[0];
}

bool connect_to_peer(const char* host, int port, int* fd, const PortMapping* router) {
    // A null host makes this side the server, which waits. A Failed outcome passes an empty
    // reason, so the message comes from error_msg or errno. Any other outcome that is not
    // Connected returns false without a message.
    ConnectOutcome outcome = host ? call_server(host, port, fd) : await_client(port, fd, router);
    if (outcome == ConnectOutcome::Failed) tell_network_error("");
    return outcome == ConnectOutcome::Connected;
}

int play_NETWORK(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p,
                 const char* host, int port, const PortMapping* router) {
    int fd = -1;
    if (!connect_to_peer(host, port, &fd, router)) return p->level;
    // The side that was given no host is the server.
    return play_network_series(fd, host == nullptr, cs, ps, ss, grids, p);
}
