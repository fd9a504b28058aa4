// The network game driver and the play loop against a scripted peer at the other end of
// a socketpair. Everything runs on the fake clock: the peer's script acts whenever the
// game sleeps, on what the game has sent so far and the time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/clock.h"
#include "display/display.h"
#include "play/drivers.h"
#include "display/input.h"
#include "netplay/network_game.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "play/play.h"
#include "support.h"
#include "display/color_style.h"

namespace {

constexpr size_t CELLS = 200;
const std::string kOurName = "Ann";

// What the game has sent, parsed as far as it has arrived.
struct GameStream {
    bool has_seed = false;
    int32_t seed = 0;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> messages;  // code, payload
    int result = -1;
    std::vector<int32_t> after_result;  // final score, marker, decision, ...

    int count(uint8_t code) const {
        int n = 0;
        for (const auto& m : messages) n += m.first == code;
        return n;
    }
    const std::vector<uint8_t>* first_board() const {
        for (const auto& m : messages)
            if (m.first == MSG_BOARD) return &m.second;
        return nullptr;
    }
};

GameStream parse(const std::vector<uint8_t>& got, bool game_is_server) {
    GameStream s;
    size_t at = 16 + 12 + kOurName.size();  // settings, then level, style, name
    if (got.size() < at) return s;
    if (game_is_server) {
        if (got.size() < at + 4) return s;
        s.has_seed = true;
        s.seed = get_int32(&got[at]);
        at += 4;
    }
    PeerMessage m;
    while (size_t n = decode_message(got.data() + at, got.size() - at, CELLS, &m)) {
        std::vector<uint8_t> payload(got.begin() + static_cast<long>(at) + 1,
                                     got.begin() + static_cast<long>(at + n));
        s.messages.emplace_back(m.code, payload);
        at += n;
        if (is_result_code(m.code)) {
            s.result = m.code;
            break;
        }
    }
    if (s.result < 0) return s;
    for (; at + 4 <= got.size(); at += 4) s.after_result.push_back(get_int32(&got[at]));
    return s;
}

// The other instance as a list of steps, each run once, in order, when its condition
// holds.
struct Step {
    std::function<bool()> when;
    std::function<void()> act;
};

struct ScriptedPeer {
    int fd = -1;
    std::vector<uint8_t> got;
    std::vector<Step> steps;

    void pump() {
        uint8_t chunk[4096];
        ssize_t n;
        while (fd >= 0 && (n = read(fd, chunk, sizeof chunk)) > 0)
            got.insert(got.end(), chunk, chunk + n);
    }
    void send(const std::vector<uint8_t>& bytes) {
        if (fd < 0) return;
        ssize_t n = write(fd, bytes.data(), bytes.size());
        ASSERT_EQ(n, static_cast<ssize_t>(bytes.size()));
    }
    void send_int(int32_t v) {
        std::vector<uint8_t> b;
        put_int32(&b, v);
        send(b);
    }
    void hang_up() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    void run() {
        pump();
        while (!steps.empty() && steps.front().when()) {
            Step s = steps.front();
            steps.erase(steps.begin());
            s.act();
            pump();
        }
    }
};
ScriptedPeer* active_peer = nullptr;
std::vector<std::string> shown_notices;  // notices with a message, in order

void push_button(int code, bool pressed) {
    SDL_Event ev = joy_button(code, pressed);
    SDL_PushEvent(&ev);
}

// The set-up the play loop was given for the game it started last.
GameSetup started_game;

class NetworkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        init_test_display(32);
        testing::internal::CaptureStdout();
        pieces = load_piece_styles();
        colors = load_color_styles(screen);
        testing::internal::GetCapturedStdout();
        sounds = load_sound_styles(0);
    }
    static void TearDownTestSuite() {
        release_piece_styles(&pieces);
        release_color_styles(&colors);
        release_sound_styles(&sounds);
        release_distraction_pictures();
    }

    void SetUp() override {
        set_default_options();
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        game_fd = fds[0];
        peer = ScriptedPeer{};
        peer.fd = fds[1];
        fcntl(peer.fd, F_SETFL, O_NONBLOCK);
        FakeClock::install(5000);
        active_peer = &peer;
        set_clock_hooks({[] { return FakeClock::now; },
                         [](uint32_t ms) {
                             FakeClock::now += ms;
                             active_peer->run();
                             // A script that went wrong must not hang the test: close
                             // the window, which ends every wait.
                             if (FakeClock::now > 3600u * 1000 && !quit_requested()) {
                                 SDL_Event quit{};
                                 quit.type = SDL_QUIT;
                                 SDL_PushEvent(&quit);
                             }
                         },
                         [] { return FakeClock::wall; }});
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        set_quit_requested(false);
        gametype = GAME_NETWORK;
        Score[0] = Score[1] = 0;
        started_game = GameSetup{};
        set_game_start_observer([](const GameSetup& game) { started_game = game; });
    }
    void TearDown() override {
        set_game_start_observer(nullptr);
        FakeClock::uninstall();
        peer.hang_up();
        active_peer = nullptr;
        for (Grid& g : grids) release_grid(&g);
        set_quit_requested(false);
    }

    // The peer's side of the handshake, agreeing with ours.
    void peer_introduces(int32_t level, int32_t style, const std::string& name,
                         int32_t double_difficulty = 0) {
        for (int32_t v :
             {colors.style[colors.choice]->num_color, pieces.style[pieces.choice]->num_shapes,
              Options.power_pieces, double_difficulty})
            peer.send_int(v);
        peer.send(encode_introduction(level, style, name));
    }

    int play(bool server, int level = 3) {
        person me{kOurName, level};
        testing::internal::CaptureStdout();
        int r = play_network_series(game_fd, server, &colors, &pieces, &sounds, grids, &me);
        log = testing::internal::GetCapturedStdout();
        // Failures inside the peer's steps were printed into the captured output.
        if (HasFailure()) std::printf("%s", log.c_str());
        peer.pump();
        return r;
    }

    GameStream seen(bool server) { return parse(peer.got, server); }
    bool started(bool server) { return seen(server).first_board() != nullptr; }
    void after(uint32_t* mark, uint32_t ms, std::function<void()> act) {
        peer.steps.push_back({[mark, ms] { return FakeClock::now >= *mark + ms; }, std::move(act)});
    }

    static piece_styles pieces;
    static color_styles colors;
    static sound_styles sounds;
    Grid grids[2] = {};
    int game_fd = -1;
    ScriptedPeer peer;
    std::string log;
};

piece_styles NetworkGame::pieces;
color_styles NetworkGame::colors;
sound_styles NetworkGame::sounds;

int garbage_cells(const Grid& g) {
    int n = 0;
    for (int i = 0; i < g.w * g.h; i++) n += g.contents[i] == CELL_GARBAGE;
    return n;
}

}  // namespace

// The server's whole game: the seed, identical boards, every message from the peer acted
// on, our pause sent, the peer finishing first, scores, markers and the decision.
TEST_F(NetworkGame, ServerPlaysOneGameAgainstTheClient) {
    peer_introduces(3, 9, "Bo\nb");  // a colour style index we do not have
    uint32_t t0 = 0;
    int garbage_before = 0;
    std::vector<uint8_t> their_board;
    int y_paused = 0;
    peer.steps.push_back(
        {[&] { return started(true); },
         [&] {
             t0 = FakeClock::now;
             GameStream s = seen(true);
             EXPECT_EQ(s.seed, static_cast<int32_t>(FakeClock::wall));
             // Same seed and level: the same garbage on both boards.
             EXPECT_EQ(*s.first_board(),
                       std::vector<uint8_t>(grids[1].contents, grids[1].contents + CELLS));
             EXPECT_EQ(started_game.cs[1], colors.style[colors.choice]);
             EXPECT_STREQ(started_game.name[1], "Bo?b") << "a name stays on one line";
             garbage_before = garbage_cells(grids[0]);
             their_board = *s.first_board();
             their_board[0] = 2;
             their_board[CELLS - 1] = CELL_EMPTY;
             peer.send(encode_board(their_board.data(), CELLS));
             peer.send(encode_score(4321));
             peer.send(encode_code(MSG_GARBAGE));
             peer.send(encode_code(MSG_BLANK));
             peer.send(encode_code(MSG_BLANK));
         }});
    after(&t0, 50, [&] {
        EXPECT_EQ(std::vector<uint8_t>(grids[1].contents, grids[1].contents + CELLS), their_board);
        EXPECT_EQ(Score[1], 4321);
        EXPECT_GT(garbage_cells(grids[0]), garbage_before) << "a garbage row came in";
        EXPECT_EQ(State[0].visible, 0);
        EXPECT_EQ(State[0].blank_length, 2000);
        peer.send(encode_code(MSG_PAUSE));
    });
    after(&t0, 100, [&] { y_paused = pos[0].y; });
    after(&t0, 3000, [&] {
        EXPECT_EQ(pos[0].y, y_paused) << "the peer's pause holds our piece";
        peer.send(encode_code(MSG_PAUSE));
        push_button(BUTTON_PAUSE, false);  // our own pause goes to the peer
        push_button(BUTTON_PAUSE, false);
    });
    after(&t0, 3100, [&] {
        EXPECT_GT(pos[0].y, y_paused);
        EXPECT_EQ(seen(true).count(MSG_PAUSE), 2);
        // The peer loses; its final score and marker follow at once.
        peer.send(encode_code(MSG_RESULT_LOST));
        peer.send_int(99);
        peer.send_int(SYNC_CLIENT_MARKER);
    });
    peer.steps.push_back({[&] { return seen(true).after_result.size() >= 2; },
                          [&] { push_button(BUTTON_START, true); }});  // the server's player stops
    // At the decision a desktop's Time Left box shows what the game's clock came to.
    static bool clock_shown;
    clock_shown = false;
    set_notice_observer([](const char*, int) { clock_shown = clock_box_shows_digits(); });

    EXPECT_EQ(play(true), 3);
    set_notice_observer(nullptr);
    EXPECT_EQ(clock_shown, Platform.clock_kept_between_boards);
    GameStream s = seen(true);
    EXPECT_EQ(s.result, RESULT_NEUTRAL) << "ours follows from the peer's loss";
    ASSERT_EQ(s.after_result.size(), 3u);
    EXPECT_EQ(s.after_result[0], Score[0]);
    EXPECT_EQ(s.after_result[1], SYNC_SERVER_MARKER);
    EXPECT_EQ(s.after_result[2], 1) << "quit";
    EXPECT_EQ(Score[1], 99);
    EXPECT_TRUE(peer.steps.empty());
    peer.pump();
    EXPECT_EQ(read(peer.fd, nullptr, 0), 0) << "the connection is closed";
}

// The client finishes first with Start, and goes on for a second game when the server
// says so; the seed comes from the server.
TEST_F(NetworkGame, ClientGivesUpFirstAndFollowsTheServersDecision) {
    peer_introduces(5, 0, "Srv");
    peer.send_int(777);  // the seed
    uint32_t t0 = 0;
    peer.steps.push_back({[&] { return started(false); },
                          [&] {
                              t0 = FakeClock::now;
                              EXPECT_EQ(started_game.cs[1], colors.style[0]);
                              push_button(BUTTON_START, true);
                          }});
    peer.steps.push_back({[&] { return seen(false).result >= 0; },
                          [&] {
                              EXPECT_EQ(seen(false).result, RESULT_LOST);
                              // Neither a pause nor a late win may follow our result.
                              push_button(BUTTON_PAUSE, false);
                              push_button(BUTTON_P1_WINS, false);
                              peer.send(encode_code(MSG_RESULT_NEUTRAL));
                              peer.send_int(12);
                              peer.send_int(SYNC_SERVER_MARKER);
                          }});
    peer.steps.push_back({[&] { return seen(false).after_result.size() >= 2; },
                          [&] {
                              EXPECT_EQ(seen(false).after_result[1], SYNC_CLIENT_MARKER);
                              peer.send_int(0);    // go on
                              peer.send_int(778);  // next seed
                              peer.got.clear();    // the second game's stream starts here
                          }});
    // Second game: the peer wins at once and the server stops.
    peer.steps.push_back({[&] { return !peer.got.empty(); },
                          [&] {
                              peer.send(encode_code(MSG_RESULT_WON));
                              peer.send_int(0);
                              peer.send_int(SYNC_SERVER_MARKER);
                              peer.send_int(1);
                          }});
    EXPECT_EQ(play(false, 5), 5);
    EXPECT_TRUE(peer.steps.empty());
    // Stream of the second game without the handshake: board, our result, score, marker.
    PeerMessage m;
    ASSERT_EQ(decode_message(peer.got.data(), peer.got.size(), CELLS, &m), 1 + CELLS);
    std::vector<uint8_t> rest(peer.got.begin() + 1 + CELLS, peer.got.end());
    ASSERT_EQ(rest.size(), 9u);
    EXPECT_EQ(rest[0], RESULT_NEUTRAL) << "the clock was still running";
    EXPECT_EQ(get_int32(&rest[5]), SYNC_CLIENT_MARKER);
}

// Our game ends in the same pass as the peer's result arrives: ours is still sent, so the
// peer is never left waiting while we read the scores.
TEST_F(NetworkGame, FinishingInThePassThePeersResultArrivesStillSendsOurs) {
    peer_introduces(3, 0, "Bob");
    peer.steps.push_back({[&] { return started(true); },
                          [&] {
                              push_button(BUTTON_P1_WINS, false);  // we clear the board
                              peer.send(encode_code(MSG_RESULT_NEUTRAL));
                              peer.send_int(5);
                              peer.send_int(SYNC_CLIENT_MARKER);
                          }});
    peer.steps.push_back({[&] { return seen(true).after_result.size() >= 2; },
                          [&] { push_button(BUTTON_START, true); }});
    play(true);
    GameStream s = seen(true);
    EXPECT_EQ(s.result, RESULT_WON);
    ASSERT_GE(s.after_result.size(), 2u);
    EXPECT_EQ(s.after_result[1], SYNC_SERVER_MARKER);
}

// A broken or departed peer: logged, the game goes on alone until Start, then the next
// transfer fails with a network error and the series ends.
std::vector<std::string> notices;

TEST_F(NetworkGame, APeerThatLeavesOrBreaksTheProtocolEndsTheSeries) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPeer&, const std::vector<uint8_t>&)> misbehave;
        const char* logged;
    } cases[] = {
        {"leaves", [](ScriptedPeer& p, const std::vector<uint8_t>&) { p.hang_up(); },
         "WARNING: Other player has left?"},
        {"bad cell",
         [](ScriptedPeer& p, const std::vector<uint8_t>& board) {
             std::vector<uint8_t> bad = board;
             bad[42] = 200;
             p.send(encode_board(bad.data(), CELLS));
             p.send(encode_code(MSG_GARBAGE));
         },
         "Other player sent a cell its colours cannot hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        peer_introduces(3, 0, "Bob");
        uint32_t t0 = 0;
        std::vector<uint8_t> board_before;
        int garbage_before = 0;
        peer.steps.push_back({[&] { return started(true); },
                              [&] {
                                  t0 = FakeClock::now;
                                  board_before.assign(grids[1].contents, grids[1].contents + CELLS);
                                  garbage_before = garbage_cells(grids[0]);
                                  c.misbehave(peer, *seen(true).first_board());
                              }});
        // The game ends at once and says why; the lone board does not play on.
        notices.clear();
        after(&t0, 100, [&] {
            EXPECT_EQ(std::vector<uint8_t>(grids[1].contents, grids[1].contents + CELLS),
                      board_before);
            EXPECT_EQ(garbage_cells(grids[0]), garbage_before) << "nothing after the bad board";
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0], "The other player has left.");
            push_button(BUTTON_A, true);  // acknowledges it
        });
        set_notice_observer([](const char* m, int) { notices.push_back(m ? m : ""); });
        EXPECT_EQ(play(true), 3);
        set_notice_observer(nullptr);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("WARNING: Other player has left?"), std::string::npos);
        EXPECT_TRUE(peer.steps.empty());
        EXPECT_EQ(notices.size(), 1u) << "the series ended with that notice";
        EXPECT_LT(FakeClock::now - t0, 1000u);
    }
}

// How often the server's marker has gone out: one per finished game. Boards hold small
// cell values and scores stay small, so the marker's bytes appear nowhere else.
int server_markers(const std::vector<uint8_t>& got) {
    std::vector<uint8_t> marker;
    put_int32(&marker, SYNC_SERVER_MARKER);
    int n = 0;
    for (auto it = got.begin();
         (it = std::search(it, got.end(), marker.begin(), marker.end())) != got.end(); ++it)
        n++;
    return n;
}

// Three games the server's player wins while the peer loses each: each side's history
// takes its own results, so we go up a level and the peer, who started at the level it
// announced, goes down one.
TEST_F(NetworkGame, ThreeWinsAgainstThreeLossesMoveEachSideItsOwnWay) {
    peer_introduces(6, 0, "Bob");
    for (int game = 1; game <= 3; game++) {
        peer.steps.push_back({[&, game] {
                                  return (game > 1 || started(true)) &&
                                         server_markers(peer.got) == game - 1 && State[0].falling &&
                                         !State[0].done;
                              },
                              [&] {
                                  push_button(BUTTON_P1_WINS, false);  // we clear the board
                                  peer.send(encode_code(MSG_RESULT_LOST));
                                  peer.send_int(0);
                                  peer.send_int(SYNC_CLIENT_MARKER);
                              }});
        peer.steps.push_back({[&, game] { return server_markers(peer.got) == game; },
                              [game] { push_button(game < 3 ? BUTTON_A : BUTTON_START, true); }});
    }
    EXPECT_EQ(play(true, 3), 4);
    EXPECT_TRUE(peer.steps.empty());
    EXPECT_NE(log.find("game over: results 0 and 2, levels 4 and 5"), std::string::npos) << log;
}

// The server's next transfer, the seed, finds the peer gone.
TEST_F(NetworkGame, APeerLeavingBetweenGamesEndsTheSeries) {
    peer_introduces(3, 0, "Bob");
    uint32_t t_next = 0;
    peer.steps.push_back({[&] { return started(true); },
                          [&] {
                              peer.send(encode_code(MSG_RESULT_LOST));
                              peer.send_int(0);
                              peer.send_int(SYNC_CLIENT_MARKER);
                          }});
    peer.steps.push_back({[&] { return seen(true).after_result.size() >= 2; },
                          [&] {
                              push_button(BUTTON_A, true);  // go on
                              peer.hang_up();
                              t_next = FakeClock::now;
                          }});
    after(&t_next, 300, [&] { push_button(BUTTON_A, true); });  // acknowledges the network error
    set_notice_observer([](const char* message, int) {
        if (message) shown_notices.push_back(message);
    });
    shown_notices.clear();
    EXPECT_EQ(play(true), 3);
    set_notice_observer(nullptr);
    EXPECT_TRUE(peer.steps.empty());
    EXPECT_LT(FakeClock::now - t_next, 1000u);
    EXPECT_EQ(shown_notices,
              std::vector<std::string>{"Network Error: the other player closed the connection"});
}

TEST_F(NetworkGame, TheClientsWaitsEndOnAWrongMarkerOrAClosedWindow) {
    struct Case {
        int32_t marker;
        bool close_window;
    } cases[] = {{0x12345678, false}, {SYNC_SERVER_MARKER, true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        peer_introduces(3, 0, "Srv");
        peer.send_int(1);
        peer.steps.push_back({[&] { return started(false); },
                              [&] {
                                  peer.send(encode_code(MSG_RESULT_WON));
                                  peer.send_int(0);
                                  peer.send_int(c.marker);
                              }});
        uint32_t t_end = 0;
        peer.steps.push_back({[&] { return seen(false).after_result.size() >= 1; },
                              [&] {
                                  t_end = FakeClock::now;
                                  if (c.close_window) {
                                      SDL_Event quit{};
                                      quit.type = SDL_QUIT;
                                      SDL_PushEvent(&quit);
                                  }
                              }});
        after(&t_end, 1100, [&] { push_button(BUTTON_A, true); });
        EXPECT_EQ(play(false), 3);
        EXPECT_LT(FakeClock::now - t_end, 5000u) << "no waiting for the decision";
        GameStream s = seen(false);
        EXPECT_EQ(s.after_result.size(), c.close_window ? 2u : 1u) << "our marker only when right";
        EXPECT_EQ(quit_requested(), c.close_window);
    }
}

// Closing the window mid-game hangs up at once: no score exchange the peer would read as
// in-game messages.
TEST_F(NetworkGame, ClosingTheWindowHangsUp) {
    peer_introduces(3, 0, "Bob");
    peer.steps.push_back({[&] { return started(true); },
                          [] {
                              SDL_Event quit{};
                              quit.type = SDL_QUIT;
                              SDL_PushEvent(&quit);
                          }});
    EXPECT_EQ(play(true), 3);
    EXPECT_TRUE(quit_requested());
    EXPECT_EQ(seen(true).result, -1);
    EXPECT_EQ(peer.got.size(), 16 + 12 + kOurName.size() + 4 + 1 + CELLS) << "the board only";
    EXPECT_EQ(read(peer.fd, nullptr, 0), 0);
}

TEST_F(NetworkGame, AMismatchedHandshakeClosesWithoutPlaying) {
    peer_introduces(3, 0, "Bob", /*double_difficulty=*/1);
    peer.steps.push_back({[] { return true; }, [] { push_button(BUTTON_A, true); }});
    EXPECT_EQ(play(true), 3);
    peer.pump();
    EXPECT_EQ(peer.got.size(), 16u) << "the four settings, nothing more";
    EXPECT_EQ(read(peer.fd, nullptr, 0), 0);
}

// A peer announcing the widest name it may and a level past any of ours: the name is drawn
// within its board, the level played within our range, and the series goes on.
TEST_F(NetworkGame, APeersWideNameAndHugeLevelArePlayedSafely) {
    const std::string wide(MAX_NAME_BYTES, '@');
    peer_introduces(INT32_MAX, 0, wide);
    peer.send_int(777);  // the seed
    peer.steps.push_back({[&] { return started(false); },
                          [&] {
                              EXPECT_EQ(started_game.name[1], wide);
                              push_button(BUTTON_START, true);
                          }});
    peer.steps.push_back({[&] { return seen(false).result >= 0; },
                          [&] {
                              peer.send(encode_code(MSG_RESULT_WON));
                              peer.send_int(12);
                              peer.send_int(SYNC_SERVER_MARKER);
                              peer.send_int(1);  // the server stops
                          }});
    play(false, 5);
    EXPECT_TRUE(peer.steps.empty());
    EXPECT_NE(log.find("the other player's level 2147483647 is played as 999"), std::string::npos)
        << log;
    EXPECT_NE(log.find("levels 5 and 999"), std::string::npos) << log;
}
