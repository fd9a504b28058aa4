#include "replay/recorder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/clock.h"
#include "core/clock_tap.h"
#include "core/fastrand.h"
#include "core/log.h"
#include "core/options.h"
#include "core/safe_file.h"
#include "display/input.h"
#include "flame/xflame.h"
#include "journal/stream.h"
#include "net/socket_io.h"
#include "platform/player_files.h"
#include "play/play.h"
#include "replay/event_record.h"
#include "replay/game_options.h"

#ifndef OBRIX_VERSION
#define OBRIX_VERSION "unknown"
#endif

std::string replays_folder() { return player_file_path("replays"); }

namespace {

const char* const kSuffix = ".journal";

// The recording under way; the hooks below feed it.
struct Recording {
    StreamWriter writer;
    std::vector<GameOutcome> games;
    ClockHooks clock;
    ClockTap tap;
    GameInput input;
    SocketIo socket;
    FlameIdleHook flame_idle;
    JournalHeader header;
    bool stopped = false;  // past MAX_RECORDING_BYTES: nothing more is written
};
Recording* active = nullptr;

// Called after every write: a recording past its bound lets its records go (a flooding
// peer must not fill the memory) and records nothing more.
void keep_within_bound() {
    if (active->writer.size() <= MAX_RECORDING_BYTES) return;
    active->writer.finish();
    active->stopped = true;
    log_line("recording",
             "WARNING: the journal would pass %zu MB; recording stopped, the game "
             "goes on and is not kept.\n",
             MAX_RECORDING_BYTES >> 20);
}

// A clock run ended: into the journal with it (the tap's first, empty run is nothing).
void clock_changed(ClockTap* tap, uint32_t next) {
    if (tap->count && !active->stopped) {
        active->writer.clock_run(tap->value, tap->count);
        keep_within_bound();
    }
    tap->value = next;
    tap->count = 1;
}

long recorded_wall_seconds() {
    long s = active->clock.wall_seconds();
    if (active->stopped) return s;
    active->writer.wall(s);
    keep_within_bound();
    return s;
}

// What the input layer hands the game, as it hands it over: the journal holds actions,
// never keys.
int recorded_poll(SDL_Event* ev, InputContext ctx) {
    int got = active->input.poll(ev, ctx);
    if (active->stopped) return got;
    if (got) {
        InputRecord r = action_record_of(*ev);
        active->writer.poll(&r);
    } else {
        active->writer.poll(nullptr);
    }
    keep_within_bound();
    return got;
}

bool recorded_pending() {
    bool answer = active->input.pending();
    if (active->stopped) return answer;
    active->writer.pending(answer);
    keep_within_bound();
    return answer;
}

long recorded_receive(int fd, uint8_t* into, size_t max, std::string* why) {
    long n = active->socket.receive(fd, into, max, why);
    if (active->stopped) return n;
    if (n > 0) {
        active->writer.peer(into, static_cast<size_t>(n));
    } else if (n == 0) {
        active->writer.peer_quiet();
    } else {
        active->writer.peer_failed(false, *why);
    }
    keep_within_bound();
    return n;
}

bool recorded_send(int fd, const uint8_t* data, size_t length, std::string* why) {
    bool sent = active->socket.send(fd, data, length, why);
    if (active->stopped) return sent;
    if (sent) {
        active->writer.peer_quiet();
    } else {
        active->writer.peer_failed(true, *why);
    }
    keep_within_bound();
    return sent;
}

// The wall clock decides how many frames a wait's flame runs, and each frame draws from
// the shared generator: the journal keeps what every idle pass drew.
void recorded_flame_idle() {
    const uint64_t before = RandomDraws();
    flame_idle_pass();
    if (active->stopped) return;
    active->writer.flame(RandomDraws() - before);
    keep_within_bound();
}

void recorded_game_end(const Grid* grids, int num_boards, const int* adjust) {
    active->games.push_back(outcome_of(grids, num_boards, adjust));
}

const char* type_label(int game_type) {
    switch (game_type) {
        case GAME_SINGLE: return "single";
        case GAME_MARATHON: return "marathon";
        case GAME_SINGLE_VS_AI: return "person-vs-computer";
        case GAME_TWO_PLAYERS: return "two-players";
        case GAME_NETWORK: return "network";
        case GAME_AI_VS_AI: return "computer-vs-computer";
    }
    return "game";
}

bool is_journal_name(const char* name) {
    size_t n = std::strlen(name), k = std::strlen(kSuffix);
    return n > k && std::strcmp(name + n - k, kSuffix) == 0 && name[0] != '.';
}

// The length of the date and time that begins a journal's name: "2024-05-31_23-59-59".
constexpr size_t kStampLength = 19;

// Whether `name` is one keep_journal gives: date_time_type.journal.
bool is_game_journal_name(const std::string& name) {
    const char* const pattern = "dddd-dd-dd_dd-dd-dd_";
    const size_t k = std::strlen(kSuffix), head = std::strlen(pattern);
    if (name.size() <= head + k || name.compare(name.size() - k, k, kSuffix) != 0) return false;
    for (size_t i = 0; i < head; i++)
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                              : name[i] != pattern[i])
            return false;
    const std::string type = name.substr(head, name.size() - head - k);
    for (int t = GAME_SINGLE; t <= GAME_AI_VS_AI; t++)
        if (type == type_label(t)) return true;
    return false;
}

// Removes all but the newest KEPT_JOURNALS of the journals the game named in `folder`,
// never `written`, the one just written. Only regular files in the folder itself go: a
// folder reached through a link may be a player's own collection and loses nothing. Names
// dated after `written` come from a clock set wrong or from someone else: they go first.
void remove_old_journals(const std::string& folder, const std::string& written) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* list = dir < 0 ? nullptr : fdopendir(dir);
    if (!list) {
        if (dir >= 0) close(dir);
        log_line("keep_journal",
                 "[%s] is a link or cannot be listed: no journal there is removed.\n",
                 folder.c_str());
        return;
    }
    std::vector<std::string> earlier, later;
    while (dirent* e = readdir(list)) {
        const std::string name = e->d_name;
        struct stat st;
        if (name == written || !is_game_journal_name(name) ||
            fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        (name.compare(0, kStampLength, written, 0, kStampLength) <= 0 ? earlier : later)
            .push_back(name);
    }
    std::sort(earlier.rbegin(), earlier.rend());
    std::sort(later.rbegin(), later.rend());
    earlier.insert(earlier.end(), later.begin(), later.end());
    for (size_t i = KEPT_JOURNALS - 1; i < earlier.size(); i++)
        unlinkat(dir, earlier[i].c_str(), 0);
    closedir(list);
}

}  // namespace

// Names start with the date and time, so the newest sort last.
std::vector<std::string> kept_journals(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir))
        if (is_journal_name(e->d_name)) names.push_back(e->d_name);
    closedir(dir);
    std::sort(names.rbegin(), names.rend());
    return names;
}

GameOutcome outcome_of(const Grid* grids, int num_boards, const int* adjust) {
    GameOutcome o;
    uint32_t hash = BOARD_CHECKSUM_START;
    for (int i = 0; i < num_boards; i++) {
        hash = board_checksum(hash, grids[i].contents,
                              static_cast<size_t>(grids[i].w) * static_cast<size_t>(grids[i].h));
        o.result[i] = adjust[i];
    }
    for (int i = 0; i < 2; i++) o.score[i] = Score[i];
    o.boards = hash;
    return o;
}

JournalHeader header_for(const RunSetup& run) {
    JournalHeader h;
    h.version = OBRIX_VERSION;
    h.game_type = run.game_type;
    h.options = game_option_values(Options, debug_keys);
    h.piece_style = piece_style_text(*run.ps->style[run.ps->choice]);
    for (const color_style* c : run.cs->style)
        h.color_styles.push_back({c->name, c->num_color, c->tile_w, c->tile_h});
    h.color_choice = run.cs->choice;
    if (run.ss->num_style > 0) h.sound_style = run.ss->style[run.ss->choice]->name;
    for (int i = 0; i < 2; i++) {
        JournalPlayer& p = h.players[i];
        if (run.people[i]) {
            p.name = run.people[i]->name;
            p.level = run.people[i]->level;
        }
        if (run.computers[i]) {
            p.name = p.computer = run.computers[i]->name;
            p.delay_factor = run.computers[i]->delay_factor;
        }
    }
    h.network_role = run.network_role;
    h.random_state = GetRandSeed();
    return h;
}

void start_recording(const JournalHeader& header) {
    OBRIX_ASSERT(!active);
    active = new Recording();
    active->header = header;
    active->clock = current_clock_hooks();
    active->input = current_game_input();
    active->socket = current_socket_io();
    set_socket_io({recorded_receive, recorded_send});
    // The flame's pacing reads the clock beneath the recording: it is not part of the run.
    set_clock_hooks({active->clock.ticks, active->clock.delay, recorded_wall_seconds,
                     active->clock.pace_ticks});
    active->tap.changed = clock_changed;
    set_clock_tap(&active->tap);
    set_game_input({recorded_poll, recorded_pending});
    active->flame_idle = current_flame_idle_hook();
    set_flame_idle_hook(recorded_flame_idle);
    set_game_end_observer(recorded_game_end);
}

Journal finish_recording() {
    OBRIX_ASSERT(active);
    set_clock_hooks(active->clock);
    set_clock_tap(nullptr);
    clock_changed(&active->tap, 0);  // the last run
    set_game_input(active->input);
    set_socket_io(active->socket);
    set_flame_idle_hook(active->flame_idle);
    set_game_end_observer(nullptr);
    Journal j;
    j.header = std::move(active->header);
    if (!active->stopped) j.stream = active->writer.finish();
    j.games = std::move(active->games);
    delete active;
    active = nullptr;
    return j;
}

int recorded_games() { return active ? static_cast<int>(active->games.size()) : 0; }

namespace {
// Makes `folder` and any of its parents that are missing; false with errno set otherwise.
bool make_folders(const std::string& folder) {
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
        if (mkdir(folder.substr(0, at).c_str(), 0777) != 0 && errno != EEXIST) return false;
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}
}  // namespace

std::string keep_journal(const Journal& journal, const std::string& folder) {
    if (!make_folders(folder)) {
        log_line(__func__, "WARNING: cannot create [%s]: %s; the game is not kept.\n",
                 folder.c_str(), std::strerror(errno));
        return "";
    }
    std::time_t now = static_cast<std::time_t>(wall_seconds());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string name =
        stamp + std::string("_") + type_label(journal.header.game_type) + kSuffix;
    std::string path = folder + "/" + name;
    const std::vector<uint8_t> bytes = encode_journal(journal);
    bool written = write_file_safely(path, [&bytes](FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
    if (!written) {
        log_line(__func__, "WARNING: cannot write [%s]; the game is not kept.\n", path.c_str());
        return "";
    }
    remove_old_journals(folder, name);
    log_line(__func__, "Game kept in [%s] (%zu bytes).\n", path.c_str(), bytes.size());
    return path;
}

int recorded_run(const RunSetup& run) {
    start_recording(header_for(run));
    int reached = run_driver(run);
    const Journal journal = finish_recording();
    if (!journal.stream.empty()) keep_journal(journal, replays_folder());
    return reached;
}
