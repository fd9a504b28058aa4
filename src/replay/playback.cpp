#include "replay/playback.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/bindings.h"
#include "core/bounded_file.h"
#include "core/clock.h"
#include "core/fastrand.h"
#include "core/log.h"
#include "core/options.h"
#include "core/utf8.h"
#include "display/input.h"
#include "draw/viewer_note.h"
#include "flame/xflame.h"
#include "journal/stream.h"
#include "net/socket_io.h"
#include "play/play.h"
#include "players/identity.h"
#include "replay/event_record.h"
#include "replay/game_options.h"
#include "replay/recorder.h"
#include "replay/viewer_keys.h"

#ifndef OBRIX_VERSION
#define OBRIX_VERSION "unknown"
#endif

namespace {

// ---- the run's input, served from the journal ------------------------------------------

// On screen, a pause longer than this in the recording (a player reading a notice)
// passes in this time.
constexpr int32_t LONGEST_WAIT_MS = 1500;
constexpr int FASTEST = 8;

struct Playback {
    explicit Playback(const Journal& j, PlaybackMode m)
        : reader(j.stream),
          mode(m),
          keeps_flame_draws(j.header.rules >= FIRST_RULES_WITH_FLAME_DRAWS) {}
    StreamReader reader;
    PlaybackMode mode;
    bool keeps_flame_draws;
    bool off_track = false;
    int off_track_game = 0;  // counting from 1
    bool stopped = false;
    bool window_closed = false;
    uint32_t last_tick = 0;
    int64_t last_wall = 0;
    std::vector<GameOutcome> games;
    // On screen: the journal's time `journal_anchor` was shown at real time `real_anchor`.
    bool anchored = false;
    uint32_t journal_anchor = 0;
    uint32_t real_anchor = 0;
    int speed = 1;
    bool paused = false;
    bool clock_read_since_poll = false;
    bool quit_given = false;  // unwinding: the last poll handed the run a quit
    ViewerKeys keys;
};
Playback* active = nullptr;

// The run asked for input the journal does not hold: from here on it is told to quit,
// and the clock moves on so no wait for the next millisecond hangs.
void leave_track() {
    if (active->off_track) return;
    active->off_track = true;
    active->off_track_game = static_cast<int>(active->games.size()) + 1;
    log_line("replay", "The journal's input ends here, in game %d: the run went its own way.\n",
             active->off_track_game);
}

bool unwinding() { return active->off_track || active->stopped; }

void anchor_at(uint32_t journal_time) {
    active->journal_anchor = journal_time;
    active->real_anchor = SDL_GetTicks();
    active->anchored = true;
}

// The picture and the window's title say that a replay is shown, at which speed, and
// when it waits.
void show_viewer_state() {
    char speed[32];
    std::snprintf(speed, sizeof speed, "Replay x%d", active->speed);
    std::vector<std::string> note = {speed};
    if (active->paused) note.push_back("Paused");
    set_viewer_note(note);
    char title[80];
    std::snprintf(title, sizeof title, "Velmora Tumblor - %s%s", speed,
                  active->paused ? " - Paused" : "");
    SDL_WM_SetCaption(title, nullptr);
}

// The viewer's keys, read straight from SDL: the game itself reads the journal.
void serve_viewer() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) active->stopped = active->window_closed = true;
        switch (active->keys.take(ev)) {
            case ViewerAction::pause:
                active->paused = !active->paused;
                anchor_at(active->last_tick);
                show_viewer_state();
                break;
            case ViewerAction::faster:
                active->speed = active->speed >= FASTEST ? 1 : active->speed * 2;
                anchor_at(active->last_tick);
                log_line("replay", "Speed x%d\n", active->speed);
                show_viewer_state();
                break;
            case ViewerAction::stop: active->stopped = true; break;
            case ViewerAction::none: break;
        }
    }
}

// Waits until the journal's time `t` is due on screen at the chosen speed.
void keep_pace(uint32_t t) {
    if (!active->anchored) anchor_at(t);
    for (;;) {
        serve_viewer();
        if (active->stopped) return;
        if (active->paused) {
            SDL_Delay(10);
            continue;
        }
        int32_t due = static_cast<int32_t>(t - active->journal_anchor);
        int32_t shown = static_cast<int32_t>(SDL_GetTicks() - active->real_anchor) * active->speed;
        if (due - shown > LONGEST_WAIT_MS) {
            active->journal_anchor += static_cast<uint32_t>(due - shown - LONGEST_WAIT_MS);
            continue;
        }
        if (shown >= due) return;
        int32_t wait = (due - shown) / active->speed;
        SDL_Delay(static_cast<uint32_t>(wait < 1 ? 1 : wait > 10 ? 10 : wait));
    }
}

uint32_t journal_ticks() {
    uint32_t t;
    if (unwinding() || !active->reader.clock(&t)) {
        leave_track();
        return ++active->last_tick;
    }
    if (active->mode == PlaybackMode::screen) keep_pace(t);
    active->clock_read_since_poll = true;
    return active->last_tick = t;
}

long journal_wall_seconds() {
    int64_t s;
    if (unwinding() || !active->reader.wall(&s)) {
        leave_track();
        return static_cast<long>(++active->last_wall);
    }
    active->last_wall = s;
    return static_cast<long>(s);
}

void no_delay(uint32_t) {}

// Waits that read no clock (a notice waiting for its answer) slept a few milliseconds
// between polls when recorded: on screen each empty poll takes about as long, so a
// notice stays up about as long as it did.
constexpr uint32_t NOTICE_POLL_MS = 5;

void pace_empty_poll() {
    if (active->mode != PlaybackMode::screen || active->clock_read_since_poll) return;
    do {
        serve_viewer();
        SDL_Delay(NOTICE_POLL_MS / static_cast<uint32_t>(active->speed) + 1);
    } while (active->paused && !active->stopped);
}

enum class Polled { nothing, event, quit };

// What the next poll found when recorded; `*r` holds the event.
Polled next_recorded_poll(InputRecord* r) {
    // Headless too: a request to end the program (SIGTERM, SIGINT) arrives as a quit.
    serve_viewer();
    bool got = false;
    if (!unwinding() && !active->reader.poll(r, &got)) leave_track();
    // Unwinding, polls hand the run a quit and then nothing, in turn: a wait for input
    // sees the quit, and a loop that empties the queue first still ends.
    if (unwinding()) {
        active->quit_given = !active->quit_given;
        return active->quit_given ? Polled::quit : Polled::nothing;
    }
    if (!got) pace_empty_poll();
    active->clock_read_since_poll = false;
    return got ? Polled::event : Polled::nothing;
}

SDL_Event quit_event() {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    return ev;
}

// A journal of raw keys: its events go through the input layer's translation.
int journal_poll(SDL_Event* ev) {
    InputRecord r;
    const Polled polled = next_recorded_poll(&r);
    if (polled == Polled::nothing) return 0;
    *ev = polled == Polled::quit ? quit_event() : event_of(r);
    return 1;
}

// A journal of actions: the game gets what it was handed, untranslated; a quit is noted
// as the translation notes it, so every waiting loop unwinds.
int journal_action_poll(SDL_Event* ev, InputContext) {
    InputRecord r;
    const Polled polled = next_recorded_poll(&r);
    if (polled == Polled::nothing) return 0;
    *ev = polled == Polled::quit ? quit_event() : action_event_of(r);
    if (ev->type == SDL_QUIT) set_quit_requested(true);
    return 1;
}

// On screen the last picture stays until the viewer presses a key or closes the window.
void wait_for_viewer() {
    log_line("replay", "End of the recorded run: press a key.\n");
    SDL_Event ev;
    for (;;) {
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                active->window_closed = true;
                return;
            }
            if (ev.type == SDL_KEYDOWN) return;
        }
        SDL_Delay(20);
    }
}

bool journal_pending() {
    bool answer = true;
    if (!unwinding() && !active->reader.pending(&answer)) leave_track();
    return unwinding() ? !active->quit_given : answer;
}

// The peer's side of the connection, as recorded. Once the run has gone its own way the
// connection ends, which unwinds a network series.
long journal_receive(int, uint8_t* into, size_t max, std::string* why) {
    StreamReader::PeerAnswer answer;
    if (!unwinding() && !active->reader.peer_receive(into, max, &answer)) leave_track();
    if (unwinding()) {
        *why = "the recorded run ends here";
        return -1;
    }
    if (answer.failed) {
        *why = answer.why;
        return -1;
    }
    return static_cast<long>(answer.count);
}

bool journal_send(int, const uint8_t*, size_t, std::string* why) {
    StreamReader::PeerAnswer answer;
    if (!unwinding() && !active->reader.peer_send(&answer)) leave_track();
    if (answer.failed) *why = answer.why;
    return !answer.failed;
}

// A wait's idle pass draws from the shared generator what the recorded pass drew. The
// flame on screen runs at its own pace with the generator's state given back after each
// frame, so it never decides the game; headless playback runs no flame at all.
void journal_flame_idle() {
    uint64_t draws = 0;
    if (!unwinding() && active->keeps_flame_draws) active->reader.flame(&draws);
    if (active->mode == PlaybackMode::screen) {
        const uint32_t state = GetRandSeed();
        flame_idle_pass();
        RestoreRandom(state);
    }
    AdvanceRandom(draws);
}

void journal_game_end(const Grid* grids, int num_boards, const int* adjust) {
    active->games.push_back(outcome_of(grids, num_boards, adjust));
}

// ---- the run's settings, taken from the journal --------------------------------------

// What a real run records: styles as the style reader takes them, levels as players'
// files keep them, delay factors as the chooser offers them.
bool valid_color_style(const JournalColorStyle& c) {
    return c.num_color >= COLOR_STYLE_MIN_COLORS && c.num_color <= COLOR_STYLE_MAX_COLORS &&
           c.tile_w == COLOR_STYLE_TILE_SIZE && c.tile_h == COLOR_STYLE_TILE_SIZE;
}

bool valid_player(const JournalPlayer& p) {
    if (!p.computer.empty()) return p.delay_factor >= 0 && p.delay_factor <= MAX_DELAY_FACTOR;
    return p.level >= -IDENTITY_LEVEL_LIMIT && p.level <= IDENTITY_LEVEL_LIMIT;
}

const color_style* installed_match(const JournalColorStyle& c, const color_styles& installed) {
    for (const color_style* s : installed.style)
        if (s->name == c.name && s->num_color == c.num_color && s->tile_w == c.tile_w &&
            s->tile_h == c.tile_h)
            return s;
    return nullptr;
}

// A style that is not installed here plays the same with plain tiles: every stand-in
// shares one tile per colour, however many styles the journal names.
struct StandInTiles {
    std::vector<SDL_Surface*> tile;  // by colour index, [0] unused
    ~StandInTiles() {
        for (SDL_Surface* t : tile) SDL_FreeSurface(t);
    }
    SDL_Surface* of(int i) {
        if (tile.empty()) tile.assign(COLOR_STYLE_MAX_COLORS + 1, nullptr);
        SDL_Surface*& t = tile[static_cast<size_t>(i)];
        if (!t) {
            t = SDL_CreateRGBSurface(SDL_SWSURFACE, COLOR_STYLE_TILE_SIZE, COLOR_STYLE_TILE_SIZE,
                                     32, 0xFF0000, 0xFF00, 0xFF, 0);
            Uint32 hue = static_cast<Uint32>(i) * 2654435761u;
            if (t) SDL_FillRect(t, nullptr, (hue >> 8) | 0x404040);
        }
        return t;
    }
};

std::unique_ptr<color_style> make_stand_in(const JournalColorStyle& c, StandInTiles& tiles) {
    std::unique_ptr<color_style> s(new color_style);
    s->name = c.name;
    s->num_color = c.num_color;
    s->tile_w = c.tile_w;
    s->tile_h = c.tile_h;
    s->color.assign(static_cast<size_t>(c.num_color) + 1, nullptr);
    for (int i = 1; i <= c.num_color; ++i) s->color[static_cast<size_t>(i)] = tiles.of(i);
    s->color[0] = s->color[1];
    return s;
}

const AI_Player* computer_named(const std::string& name, const AI_Players* table) {
    for (int i = 0; table && i < table->num_player; i++)
        if (name == table->player[i].name) return &table->player[i];
    return nullptr;
}

// The piece style's text read the way a style file is read.
piece_style* load_recorded_piece_style(const std::string& text) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/obrix-piece-XXXXXX";
    int fd = mkstemp(&path[0]);
    if (fd < 0) return nullptr;
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    piece_style* style = written ? load_piece_style(path.c_str()) : nullptr;
    unlink(path.c_str());
    return style;
}

// Everything a run needs, built from a journal.
struct RecordedRun {
    std::unique_ptr<piece_style> piece;
    piece_styles ps;
    color_styles cs;
    StandInTiles stand_in_tiles;
    std::vector<std::unique_ptr<color_style>> stand_ins;
    sound_styles ss;
    person people[2];
    AI_Player computers[2] = {};
    RunSetup run;
};

const char* setup_refusal(const Journal& j, const PlaybackWorld& world, RecordedRun* out) {
    const JournalHeader& h = j.header;
    if (!is_journaled_game_type(h.game_type)) return "it records no game type played back here";
    if (h.game_type == GAME_NETWORK &&
        ((h.network_role != NETWORK_LISTENED && h.network_role != NETWORK_CALLED) ||
         !h.players[0].computer.empty()))
        return "its network series is damaged";
    OptionsRecord probe = Options;
    bool probe_keys = false;
    if (!apply_recorded_options(h.options, &probe, &probe_keys)) return "its settings are damaged";
    if (h.color_styles.empty() || h.color_choice < 0 ||
        h.color_choice >= static_cast<int>(h.color_styles.size()))
        return "its colour styles are damaged";
    for (const JournalColorStyle& c : h.color_styles)
        if (!valid_color_style(c)) return "its colour styles are damaged";
    for (const JournalPlayer& p : h.players)
        if (!valid_player(p)) return "its players are damaged";
    for (int i = 0; i < 2; i++)
        if (!h.players[i].computer.empty() &&
            !computer_named(h.players[i].computer, world.computers))
            return "it names a computer player this program does not have";
    if (!out) return nullptr;

    out->piece.reset(load_recorded_piece_style(h.piece_style));
    if (!out->piece) return "its piece style is damaged";
    out->ps.style = {out->piece.get()};
    out->ps.num_style = 1;
    for (const JournalColorStyle& c : h.color_styles) {
        const color_style* s = installed_match(c, *world.cs);
        if (!s) {
            out->stand_ins.push_back(make_stand_in(c, out->stand_in_tiles));
            s = out->stand_ins.back().get();
        }
        out->cs.style.push_back(const_cast<color_style*>(s));
    }
    out->cs.num_style = static_cast<int>(out->cs.style.size());
    out->cs.choice = h.color_choice;
    // Sounds never change a game: the recorded style if it is here, else the last one
    // ("No Sound").
    sound_style* sound = world.ss->style.back();
    for (sound_style* s : world.ss->style)
        if (s->name == h.sound_style) sound = s;
    out->ss.style = {sound};
    out->ss.num_style = 1;

    RunSetup& run = out->run;
    run.game_type = h.game_type;
    run.ps = &out->ps;
    run.cs = &out->cs;
    run.ss = &out->ss;
    run.grids = world.grids;
    run.network_role = h.network_role;
    for (int i = 0; i < 2; i++) {
        const JournalPlayer& p = h.players[i];
        if (!p.computer.empty()) {
            out->computers[i] = *computer_named(p.computer, world.computers);
            out->computers[i].delay_factor = p.delay_factor;
            run.computers[i] = &out->computers[i];
        } else {
            out->people[i] = {p.name, p.level};
            run.people[i] = &out->people[i];
        }
    }
    return nullptr;
}

// A text from a journal as it may be printed: control characters escaped, the rest made
// valid UTF-8.
std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return valid_utf8(out);
}

bool flame_was_on(const Journal& j) {
    OptionsRecord recorded = Options;
    bool keys = false;
    return apply_recorded_options(j.header.options, &recorded, &keys) && recorded.flame;
}

void print_outcome(const char* label, const GameOutcome& g) {
    std::printf("%s results %d %d, scores %d %d, boards %08x", label, g.result[0], g.result[1],
                g.score[0], g.score[1], g.boards);
}

// How the run went against the journal: its games, and the first one that differs or
// where the run left the recorded track.
PlaybackReport report_of(const Playback& playback, const Journal& j) {
    PlaybackReport report;
    report.games = playback.games;
    report.stopped = playback.stopped;
    report.ran_as_recorded = !playback.off_track && playback.reader.finished();
    size_t n = std::max(report.games.size(), j.games.size());
    for (size_t i = 0; i < n && !report.first_difference; i++)
        if (i >= report.games.size() || i >= j.games.size() || report.games[i] != j.games[i])
            report.first_difference = static_cast<int>(i) + 1;
    if (!report.ran_as_recorded) {
        int at =
            playback.off_track ? playback.off_track_game : static_cast<int>(report.games.size());
        if (at < 1) at = 1;
        if (!report.first_difference || at < report.first_difference) report.first_difference = at;
    }
    return report;
}

}  // namespace

std::string playback_refusal(const Journal& j, const PlaybackWorld& world) {
    const JournalHeader& h = j.header;
    if (h.version != OBRIX_VERSION)
        return "it was recorded by obrix " + printable(h.version) + ", this is " + OBRIX_VERSION;
    if (h.rules < OLDEST_RULES_VERSION || h.rules > RULES_VERSION)
        return "it was recorded under rules " + std::to_string(h.rules) + ", these are rules " +
               std::to_string(RULES_VERSION);
    if (const char* why = setup_refusal(j, world, nullptr)) return why;
    if (h.rules < FIRST_RULES_WITH_FLAME_DRAWS && flame_was_on(j) &&
        play_back(j, world, PlaybackMode::verify).first_difference)
        return "it was recorded before the flame's draws were kept, and its games depend on them";
    return "";
}

PlaybackReport play_back_session(const Journal& j, PlaybackMode mode,
                                 const std::function<void()>& session) {
    Playback playback(j, mode);
    active = &playback;
    // A journal of keys plays through the default bindings, whatever this machine's player
    // chose (a journal of actions needs none).
    const Bindings saved_bindings = bindings_in_use();
    use_bindings(Bindings());
    const ClockHooks clock = current_clock_hooks();
    const InputSource input = current_input_source();
    const GameInput game_input = current_game_input();
    const SocketIo socket = current_socket_io();
    const FlameIdleHook flame_idle = current_flame_idle_hook();
    // The flame keeps its own unrecorded clock; like every other wait, its sleeps are
    // skipped (on screen the journal's own pace sets the speed).
    set_clock_hooks({journal_ticks, no_delay, journal_wall_seconds, clock.pace_ticks});
    if (j.header.input == JournalInput::actions)
        set_game_input({journal_action_poll, journal_pending});
    else
        set_input_source({journal_poll, journal_pending});
    set_socket_io({journal_receive, journal_send});
    set_flame_idle_hook(journal_flame_idle);
    set_game_end_observer(journal_game_end);

    if (mode == PlaybackMode::screen) show_viewer_state();
    // Verified, a game's rule steps only tell the peer, whose messages are in the journal.
    set_games_unwatched(mode == PlaybackMode::verify);
    session();
    set_games_unwatched(false);
    set_flame_idle_hook(flame_idle);
    if (mode == PlaybackMode::screen && !playback.stopped) wait_for_viewer();
    if (mode == PlaybackMode::screen) {
        set_viewer_note({});
        SDL_WM_SetCaption("Velmora Tumblor", nullptr);
    }

    set_game_end_observer(nullptr);
    set_input_source(input);
    set_game_input(game_input);
    set_socket_io(socket);
    set_clock_hooks(clock);
    active = nullptr;
    use_bindings(saved_bindings);
    // The quit the playback sent to unwind the run was not the user's.
    set_quit_requested(playback.window_closed);

    return report_of(playback, j);
}

PlaybackReport play_back(const Journal& j, const PlaybackWorld& world, PlaybackMode mode) {
    RecordedRun recorded;
    if (const char* why = setup_refusal(j, world, &recorded)) {
        log_line(__func__, "Cannot play the journal back: %s.\n", why);
        PlaybackReport report;
        report.ran_as_recorded = false;
        report.first_difference = 1;
        return report;
    }
    const OptionsRecord saved_options = Options;
    const bool saved_debug_keys = debug_keys;
    const int saved_gametype = gametype;
    apply_recorded_options(j.header.options, &Options, &debug_keys);
    gametype = j.header.game_type;
    Score[0] = Score[1] = 0;
    RestoreRandom(j.header.random_state);
    PlaybackReport report = play_back_session(j, mode, [&recorded] { run_driver(recorded.run); });
    Options = saved_options;
    debug_keys = saved_debug_keys;
    gametype = saved_gametype;
    return report;
}

bool load_playable_journal(const char* path, const PlaybackWorld& world, Journal* j,
                           std::string* why) {
    std::vector<unsigned char> bytes;
    OpenFault fault;
    if (!read_whole_file(path, static_cast<long>(MAX_JOURNAL_FILE_BYTES), &bytes, &fault)) {
        report_open_fault(__func__, path, fault, static_cast<long>(MAX_JOURNAL_FILE_BYTES));
        *why = "it cannot be read";
        return false;
    }
    if (parse_journal(bytes.data(), bytes.size(), j, why)) *why = playback_refusal(*j, world);
    if (why->empty()) return true;
    log_line(__func__, "Refused [%s]: %s.\n", path, why->c_str());
    return false;
}

int play_back_file(const char* path, const PlaybackWorld& world, PlaybackMode mode) {
    Journal j;
    std::string why;
    if (!load_playable_journal(path, world, &j, &why)) return 1;
    PlaybackReport report = play_back(j, world, mode);
    if (report.stopped && mode == PlaybackMode::screen) return 0;
    if (report.stopped) {
        std::printf("stopped before the end: not verified\n");
        std::fflush(stdout);
        return 1;
    }
    for (size_t i = 0; i < report.games.size(); i++) {
        char label[32];
        std::snprintf(label, sizeof label, "game %zu:", i + 1);
        print_outcome(label, report.games[i]);
        if (i < j.games.size() && report.games[i] != j.games[i]) {
            print_outcome(" - recorded", j.games[i]);
        }
        std::printf("\n");
    }
    if (report.first_difference) {
        std::printf("game %d differs from the journal\n", report.first_difference);
    } else {
        std::printf("all %zu games as recorded\n", report.games.size());
    }
    std::fflush(stdout);
    return report.first_difference ? 1 : 0;
}
