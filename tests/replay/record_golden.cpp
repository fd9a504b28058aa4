// Records the golden journals of tests/replays: whole driver runs on a fake clock, the
// people played by scripted players that press keys as a computer player would steer,
// and notices answered as a person would. Run by scripts/rerecord-golden.sh when a rule
// changes on purpose; says which recorded games came out differently.
#include <SDL/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "core/bounded_file.h"
#include "core/clock.h"
#include "core/clock_tap.h"
#include "core/fastrand.h"
#include "core/options.h"
#include "display/display.h"
#include "display/input.h"
#include "flame/xflame.h"
#include "netplay/network_game.h"
#include "play/play.h"
#include "replay/playback.h"
#include "replay/recorder.h"
#include "replay/run.h"
#include "support.h"

namespace {

// ---- the fake clock and the scripted input --------------------------------------------

uint32_t fake_now = 100000;
std::multimap<uint32_t, SDL_Event> due_events;

void tap(SDLKey sym, uint32_t after_ms) {
    due_events.emplace(fake_now + after_ms, key_event(sym, true));
    due_events.emplace(fake_now + after_ms + 20, key_event(sym, false));
}

// A person's keys: left, right, rotate, drop.
struct Keys {
    SDLKey left, right, rotate, drop;
};
const Keys kArrows = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
const Keys kLetters = {SDLK_a, SDLK_d, SDLK_w, SDLK_s};

// A scripted person: steers the falling piece where a computer player would put it,
// one key every `pace_ms`.
struct Bot {
    int board = 0;
    Keys keys = kArrows;
    AI_Player* brain = nullptr;
    uint32_t pace_ms = 60;
    void* state = nullptr;
    uint32_t seen_piece = 0;
    uint32_t next_key = 0;
};
std::vector<Bot> bots;
std::vector<bool> notice_answers;  // true: quit; one per notice, in order
// How long a person reads each notice before answering, in turn (the flame burns meanwhile).
std::vector<uint32_t> reading_ms;
int escape_after_games = 0;  // runs without notices: Escape once this many ended
bool escaped = false;
size_t notices_seen = 0;
bool notice_waiting = false;
Grid* boards = nullptr;

// A key a person presses at a time of the run's own (counted from its start), as
// pausing or opening the help screen; the scripted people keep their hands off the
// pieces for `hands_off_ms` from then on.
struct Press {
    uint32_t at_ms;
    SDLKey key;
    uint32_t hands_off_ms;
};
std::vector<Press> presses;
size_t next_press = 0;
uint32_t run_start = 0;
uint32_t hands_off_until = 0;

void steer(Bot& b) {
    const PlayState& s = State[b.board];
    if (!s.falling || !s.controllable || s.done) return;
    if (static_cast<int32_t>(fake_now - b.next_key) < 0) return;
    const Grid* g = &boards[b.board];
    if (!b.state || s.piece_seed != b.seen_piece) {
        b.state = b.brain->reset(b.state, g);
        b.seen_piece = s.piece_seed;
    }
    int row, col;
    screen_to_grid_coords(g, g->board.w / g->w, pos[b.board].x, pos[b.board].y, &row, &col);
    play_piece piece = s.piece, next = s.next_piece;
    b.brain->think(b.state, g, &piece, &next, col, row, pos[b.board].rot);
    switch (b.brain->move(b.state, g, &piece, &next, col, row, pos[b.board].rot)) {
        case REQ_LEFT: tap(b.keys.left, 0); break;
        case REQ_RIGHT: tap(b.keys.right, 0); break;
        case REQ_ROTATE: tap(b.keys.rotate, 0); break;
        case REQ_DROP: tap(b.keys.drop, 0); break;
        default: return;
    }
    b.next_key = fake_now + b.pace_ms;
}

// A network game's two instances meet in real time: each of their sleeps lasts this
// fraction of the fake time it stands for, so a peer's waits stay in step with the other.
uint32_t real_sleep_divisor = 0;  // 0: no real sleep

// Every sleep of the run: time passes, the scripted people act, due keys arrive. The
// bots' own thinking reads the fake clock with the recording's tap taken off, so the
// journal never sees it.
void fake_delay(uint32_t ms) {
    fake_now += ms;
    if (real_sleep_divisor) SDL_Delay(ms / real_sleep_divisor);
    ClockTap* recording = current_clock_tap();
    set_clock_tap(nullptr);
    if (notice_waiting) {
        notice_waiting = false;
        bool quit = notices_seen <= notice_answers.size() ? notice_answers[notices_seen - 1] : true;
        const uint32_t reading =
            reading_ms.empty() ? 0 : reading_ms[(notices_seen - 1) % reading_ms.size()];
        tap(quit ? SDLK_ESCAPE : SDLK_SPACE, reading);
    } else if (escape_after_games && !escaped && recorded_games() >= escape_after_games) {
        escaped = true;
        tap(SDLK_ESCAPE, 0);
    } else if (next_press < presses.size() &&
               static_cast<int32_t>(fake_now - run_start - presses[next_press].at_ms) >= 0) {
        const Press& p = presses[next_press++];
        tap(p.key, 0);
        hands_off_until = fake_now + p.hands_off_ms;
    } else if (static_cast<int32_t>(fake_now - hands_off_until) >= 0) {
        for (Bot& b : bots) steer(b);
    }
    set_clock_tap(recording);
    while (!due_events.empty() && due_events.begin()->first <= fake_now) {
        SDL_PushEvent(&due_events.begin()->second);
        due_events.erase(due_events.begin());
    }
}

// ---- the golden runs --------------------------------------------------------------------

struct World {
    piece_styles pieces;
    color_styles colors;
    sound_styles sounds;
    AI_Players* computers = nullptr;
    Grid grids[2] = {};
};

struct Golden {
    const char* file;
    int game_type;
    int levels[2];
    int computers[2];  // index into the table, -1 for a person
    std::vector<bool> answers;
    uint32_t random_state;
    int escape_after_games;
    // Played as people play: the flame on, notices read for these times in turn, and
    // these keys pressed along the way.
    bool flame = false;
    std::vector<uint32_t> reading_ms = {};
    std::vector<Press> presses = {};
};

AI_Player* computer_named(World& w, const char* name) {
    for (int i = 0; i < w.computers->num_player; i++)
        if (std::string(w.computers->player[i].name) == name) return &w.computers->player[i];
    return nullptr;
}

// The fake clock, the scripted people and notices of a golden run, and the boards they watch.
void prepare(World& w, const Golden& golden) {
    set_default_options();
    Options.flame = golden.flame;
    Options.sound_wanted = 0;
    fake_now = 100000;
    run_start = fake_now;
    hands_off_until = 0;
    presses = golden.presses;
    next_press = 0;
    reading_ms = golden.reading_ms;
    due_events.clear();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    set_quit_requested(false);
    set_clock_hooks({[]() { return fake_now; }, fake_delay,
                     []() { return static_cast<long>(1700000000 + fake_now / 1000); }});
    notice_answers = golden.answers;
    escape_after_games = golden.escape_after_games;
    escaped = false;
    notices_seen = 0;
    set_notice_observer([](const char*, int) {
        ++notices_seen;
        notice_waiting = true;
    });
    boards = w.grids;
    gametype = golden.game_type;
    Score[0] = Score[1] = 0;
    bots.clear();
}

Journal record_run(RunSetup& run) {
    start_recording(header_for(run));
    run_driver(run);
    Journal j = finish_recording();
    for (Bot& b : bots)
        if (b.brain->release) b.brain->release(b.state);
    set_notice_observer(nullptr);
    reset_clock_hooks();
    return j;
}

Journal record(World& w, const Golden& golden) {
    prepare(w, golden);
    person people[2] = {{"Ada", golden.levels[0]}, {"Bo", golden.levels[1]}};
    RunSetup run;
    run.game_type = golden.game_type;
    run.ps = &w.pieces;
    run.cs = &w.colors;
    run.ss = &w.sounds;
    run.grids = w.grids;
    int persons = 0;
    for (int i = 0; i < 2; i++) persons += golden.computers[i] < 0 && golden.levels[i] > 0;
    for (int i = 0; i < 2; i++) {
        if (golden.computers[i] >= 0) {
            run.computers[i] = &w.computers->player[golden.computers[i]];
            run.computers[i]->delay_factor = 0;
        } else if (golden.levels[i] > 0) {
            run.people[i] = &people[i];
            Bot b;
            b.board = i;
            b.keys = persons == 2 && i == 0 ? kLetters : kArrows;
            b.brain = computer_named(w, "Velm");
            bots.push_back(b);
        }
    }
    SeedRandom(golden.random_state);
    return record_run(run);
}

bool write_journal(const std::string& path, const Journal& j) {
    const std::vector<uint8_t> bytes = encode_journal(j);
    FILE* f = std::fopen(path.c_str(), "wb");
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return written;
}

// One side of a network game, in a child process: the server listens on the game's port,
// the client calls it; each scripted person plays its board until the game ends, and the
// server's person stops after it. The journal goes to `path`; the exit status says
// whether it was written.
[[noreturn]] void record_network_side(World& w, const Golden& golden, bool server,
                                      const std::string& path) {
    prepare(w, golden);
    real_sleep_divisor = 4;
    person me{server ? "Ada" : "Bo", golden.levels[server ? 0 : 1]};
    Bot b;
    b.brain = computer_named(w, "Velm");
    bots.push_back(b);
    SeedRandom(golden.random_state + (server ? 0 : 1));
    RunSetup run;
    run.game_type = GAME_NETWORK;
    run.people[0] = &me;
    run.ps = &w.pieces;
    run.cs = &w.colors;
    run.ss = &w.sounds;
    run.grids = w.grids;
    run.network_role = server ? NETWORK_LISTENED : NETWORK_CALLED;
    if (!connect_to_peer(server ? nullptr : "127.0.0.1", NETWORK_PORT, &run.peer_fd)) _exit(1);
    bool written = write_journal(path, record_run(run));
    std::fflush(stdout);
    _exit(written ? 0 : 1);
}

// Both sides of a network game, recorded by two processes over loopback; false when
// either could not be recorded.
bool record_network_game(World& w, const Golden& golden, const std::string (&paths)[2]) {
    pid_t pids[2];
    for (int side = 0; side < 2; side++) {
        std::fflush(stdout);
        pids[side] = fork();
        if (pids[side] < 0) return false;
        if (pids[side] == 0) {
            if (side == 1) SDL_Delay(200);  // the server listens first
            record_network_side(w, golden, side == 0, paths[side]);
        }
    }
    bool recorded = true;
    for (pid_t pid : pids) {
        int status = 0;
        recorded = waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0 && recorded;
    }
    return recorded;
}

std::string describe(const GameOutcome& g) {
    char text[96];
    std::snprintf(text, sizeof text, "results %d %d, scores %d %d, boards %08x", g.result[0],
                  g.result[1], g.score[0], g.score[1], g.boards);
    return text;
}

bool read_journal(const std::string& path, Journal* j) {
    std::vector<unsigned char> bytes;
    OpenFault fault;
    std::string why;
    return read_whole_file(path.c_str(), static_cast<long>(MAX_JOURNAL_FILE_BYTES), &bytes,
                           &fault) &&
           parse_journal(bytes.data(), bytes.size(), j, &why);
}

// Compares with the journal already there; true when a game came out differently.
bool report_changes(const std::string& path, const Journal& now) {
    Journal before;
    if (!read_journal(path, &before)) {
        std::printf("%s: new\n", path.c_str());
        return true;
    }
    bool changed = false;
    size_t n = std::max(before.games.size(), now.games.size());
    for (size_t i = 0; i < n; i++) {
        std::string was = i < before.games.size() ? describe(before.games[i]) : "(none)";
        std::string is = i < now.games.size() ? describe(now.games[i]) : "(none)";
        if (was == is) continue;
        std::printf("%s: game %zu changed: was %s, now %s\n", path.c_str(), i + 1, was.c_str(),
                    is.c_str());
        changed = true;
    }
    if (!changed) std::printf("%s: games unchanged\n", path.c_str());
    for (size_t i = 0; i < now.games.size(); i++)
        std::printf("    game %zu: %s\n", i + 1, describe(now.games[i]).c_str());
    return changed;
}

// A kept journal of actions and of this rules version whose games all come out as it
// recorded them.
bool still_plays_back(World& w, const std::string& path) {
    Journal j;
    if (!read_journal(path, &j) || j.header.rules != RULES_VERSION ||
        j.header.input != JournalInput::actions)
        return false;
    PlaybackWorld world;
    world.cs = &w.colors;
    world.ss = &w.sounds;
    world.computers = w.computers;
    world.grids = w.grids;
    if (!playback_refusal(j, world).empty()) return false;
    const PlaybackReport report = play_back(j, world, PlaybackMode::verify);
    return report.ran_as_recorded && report.first_difference == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    init_test_display(32);
    obrix_xflame_setup(flame_layer, widget_layer, screen);
    World w;
    load_installed_styles(&w.pieces, &w.colors, &w.sounds);
    w.computers = AI_Players_Setup();
    // Computer players by their place in the table.
    const int simple = 0, rovoveder = 1, velm = 2, double_think = 3;
    // clang-format off
    const std::vector<Golden> runs = {
        {"single", 0, {4, 0}, {-1, -1}, {false, false, true}, 11, 0},
        {"marathon", 1, {3, 0}, {-1, -1}, {false, true}, 12, 0},
        {"two-players", 3, {5, 5}, {-1, -1}, {true}, 13, 0},
        {"person-vs-simple-robot", 2, {5, 5}, {-1, simple}, {true}, 14, 0},
        {"person-vs-rovoveder", 2, {5, 5}, {-1, rovoveder}, {true}, 15, 0},
        {"person-vs-velm", 2, {5, 5}, {-1, velm}, {true}, 16, 0},
        {"person-vs-double-think", 2, {5, 5}, {-1, double_think}, {true}, 17, 0},
        {"computer-vs-computer", 5, {0, 0}, {velm, double_think}, {}, 18, 2},
        // With the flame on, notices read quickly and slowly, pauses and the help screen.
        {"single-flame", 0, {4, 0}, {-1, -1}, {false, false, true}, 21, 0, true,
         {300, 4000}, {{20000, SDLK_p, 6000}, {26000, SDLK_p, 0}, {45000, SDLK_F1, 3000},
                       {48000, SDLK_SPACE, 0}}},
        {"marathon-flame", 1, {2, 0}, {-1, -1}, {false, false, true}, 22, 0, true,
         {4000, 300}, {{15000, SDLK_p, 2500}, {17500, SDLK_p, 0}}},
        {"two-players-flame", 3, {5, 5}, {-1, -1}, {true}, 23, 0, true, {2500},
         {{12000, SDLK_p, 7000}, {19000, SDLK_p, 0}, {30000, SDLK_F1, 1000},
          {31000, SDLK_x, 0}}},
        {"person-vs-velm-flame", 2, {5, 5}, {-1, velm}, {true}, 24, 0, true, {300},
         {{9000, SDLK_F1, 5000}, {14000, SDLK_RETURN, 0}, {25000, SDLK_p, 400},
          {25400, SDLK_p, 0}}},
    };
    // clang-format on
    int changed = 0;
    for (const Golden& g : runs) {
        Journal j = record(w, g);
        std::string path = folder + "/" + g.file + ".journal";
        changed += report_changes(path, j);
        if (!write_journal(path, j)) return 1;
    }
    // Both sides of a network game: the peers meet in real time, so these come out
    // differently each time they are recorded. A side whose kept journal of actions still
    // plays back as recorded under these rules is kept; only one that no longer does is
    // replaced.
    const Golden network = {"network", 4, {5, 5}, {-1, -1}, {true}, 19, 0};
    const std::string sides[2] = {folder + "/network-server.journal",
                                  folder + "/network-client.journal"};
    const std::string fresh[2] = {sides[0] + ".new", sides[1] + ".new"};
    if (!record_network_game(w, network, fresh)) {
        std::fprintf(stderr, "cannot record the network game (run inside unshare -n)\n");
        return 1;
    }
    for (int side = 0; side < 2; side++) {
        Journal j;
        if (!read_journal(fresh[side], &j)) {
            std::fprintf(stderr, "cannot read %s\n", fresh[side].c_str());
            return 1;
        }
        if (still_plays_back(w, sides[side])) {
            std::printf("%s: still plays back as recorded\n", sides[side].c_str());
            std::remove(fresh[side].c_str());
            continue;
        }
        changed += report_changes(sides[side], j);
        std::rename(fresh[side].c_str(), sides[side].c_str());
    }
    std::printf("%d of %zu golden journals changed\n", changed, runs.size() + 2);
    release_ai_players(w.computers);
    release_installed_styles(&w.pieces, &w.colors, &w.sounds);
    for (Grid& g : w.grids) release_grid(&g);
    return 0;
}
