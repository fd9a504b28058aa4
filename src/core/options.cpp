#include "core/options.h"

#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bounded_file.h"
#include "core/decimal.h"
#include "core/log.h"
#include "core/safe_file.h"

OptionsRecord Options;
std::string color_style_name;
int32_t Score[2];
int32_t gametype;
int32_t window_scale = 0;

namespace {

struct OptionKey {
    const char* key;
    int32_t OptionsRecord::*field;
};

// The order in which a preferences line's key is matched.
const OptionKey option_keys[] = {
    {"full_screen", &OptionsRecord::full_screen},
    {"sound_wanted", &OptionsRecord::sound_wanted},
    {"flame", &OptionsRecord::flame},
    {"bpp", &OptionsRecord::bpp},
    {"key_repeat", &OptionsRecord::key_repeat},
    {"power_pieces", &OptionsRecord::power_pieces},
    {"double_difficulty", &OptionsRecord::double_difficulty},
    {"long_settle", &OptionsRecord::long_settle},
    {"upward_rotation", &OptionsRecord::upward_rotation},
    {"color_style", &OptionsRecord::color_style},
    {"sound_style", &OptionsRecord::sound_style},
    {"piece_style", &OptionsRecord::piece_style},
    {"game_style", &OptionsRecord::game_style},
    {"open_router_port", &OptionsRecord::open_router_port},
};

// The comment line that carries the colour style's name; a line of its own in every
// saved file (a bare "#" when there is no name to keep), so the file keeps its lines.
const char* const COLOR_NAME_COMMENT = "# color style: ";
// Names longer than this, or with control characters, are not kept: the line must read
// back as written.
constexpr std::size_t LONGEST_KEPT_NAME = 200;

bool keepable_name(const std::string& name) {
    if (name.empty() || name.size() > LONGEST_KEPT_NAME) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The saved file is under a kilobyte; anything far larger is not a preferences file.
constexpr long MAX_PREFERENCES_BYTES = 64 * 1024;
constexpr std::size_t LINE_BUFFER = 1024;
// Preferences are nobody else's business to change.
constexpr mode_t PREFERENCES_MODE = 0644;

// The preferences file that was there but refused on loading (a device, a FIFO, a file
// far too large): what it holds is not ours to replace.
std::string refused_preferences;

bool desktop_preferences = false;
// What the file held before the command line, and which fields a switch set for this
// run only (desktop): those are saved as the file had them unless chosen in the game.
OptionsRecord loaded;
std::vector<int32_t OptionsRecord::*> run_only;

// A switch's setting: on a desktop it holds for this run only.
void set_for_run(int32_t OptionsRecord::*field, int32_t value) {
    Options.*field = value;
    if (desktop_preferences && !option_for_run_only(field)) run_only.push_back(field);
}

// What the preferences file is to hold: the options in force, less the run's switches.
OptionsRecord lasting_options() {
    OptionsRecord lasting = Options;
    for (int32_t OptionsRecord::*field : run_only) lasting.*field = loaded.*field;
    return lasting;
}

int32_t clamp_key_repeat(int32_t v) { return std::clamp(v, MIN_KEY_REPEAT, MAX_KEY_REPEAT); }

// "-d=16" style arguments: the number after the first '='; false when it is not a number.
bool value_after_equals(const char* arg, int32_t* value) {
    const char* eq = std::strchr(arg, '=');
    return eq && parse_int(eq + 1, value);
}

const char* skip_space(const char* p) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// "key = value" as scanf "%s = %d" matches it: any white space around the equals sign;
// false when there is no equals sign or no number that fits an int.
bool setting_value(const char* line, int32_t* value) {
    const char* p = skip_space(line);
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    p = skip_space(p);
    return *p == '=' && parse_int(p + 1, value);
}

// Applies one complete line; reports a line whose key is not known.
void apply_preference_line(const std::string& line) {
    if (line.compare(0, std::strlen(COLOR_NAME_COMMENT), COLOR_NAME_COMMENT) == 0) {
        const std::string name = line.substr(std::strlen(COLOR_NAME_COMMENT));
        if (keepable_name(name)) color_style_name = name;
        return;
    }
    if (line.empty() || line[0] == '#') return;
    char key[LINE_BUFFER];
    const OptionKey* found = nullptr;
    if (std::sscanf(line.c_str(), "%1023s", key) == 1) {
        for (const OptionKey& k : option_keys)
            if (strcasecmp(key, k.key) == 0) found = &k;
    }
    if (!found) {
        log_line("load_options", "Unable to parse configuration line\n%s\n", line.c_str());
        return;
    }
    setting_value(line.c_str(), &(Options.*(found->field)));
    if (found->field == &OptionsRecord::key_repeat)
        Options.key_repeat = clamp_key_repeat(Options.key_repeat);
}

bool starts_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool is_any(const char* arg, const char* a, const char* b) {
    return std::strcmp(arg, a) == 0 || std::strcmp(arg, b) == 0;
}

}  // namespace

void set_default_options() {
    Options.bpp = 0;
    Options.sound_wanted = 1;
    Options.full_screen = desktop_preferences ? 0 : 1;
    Options.flame = 1;
    Options.power_pieces = 0;
    Options.double_difficulty = 0;
    Options.long_settle = 1;
    Options.upward_rotation = 1;
    Options.key_repeat = DEFAULT_KEY_REPEAT;
    Options.color_style = -1;
    color_style_name.clear();
    Options.sound_style = -1;
    Options.piece_style = -1;
    Options.game_style = -1;
    Options.open_router_port = 1;
}

void use_desktop_preferences(bool desktop) { desktop_preferences = desktop; }

void choose_option(int32_t OptionsRecord::*field, int32_t value) {
    Options.*field = value;
    run_only.erase(std::remove(run_only.begin(), run_only.end(), field), run_only.end());
}

bool option_for_run_only(int32_t OptionsRecord::*field) {
    return std::find(run_only.begin(), run_only.end(), field) != run_only.end();
}

namespace {

void read_preferences(const char* path) {
    set_default_options();
    refused_preferences.clear();
    BoundedFile in(path, MAX_PREFERENCES_BYTES);
    if (in.fault() == OpenFault::cannot_open) return;  // no preferences yet: the defaults
    if (!in.is_open()) {
        refused_preferences = path;
        report_open_fault("load_options", path, in.fault(), MAX_PREFERENCES_BYTES);
        return;
    }
    read_options(in);
    log_line("load_options", "Preference file [%s] loaded.\n", path);
}

}  // namespace

void read_options(BoundedFile& in) {
    std::string line;
    for (;;) {
        BoundedFile::Line status = in.read_line(line, LINE_BUFFER);
        // A last line without its newline is dropped.
        if (status == BoundedFile::Line::end) break;
        // A line longer than the buffer is one unreadable line, never two settings.
        if (status == BoundedFile::Line::too_long)
            log_line("load_options", "Unable to parse configuration line\n%s\n", line.c_str());
        else
            apply_preference_line(line);
    }
}

bool write_options(std::FILE* out, const OptionsRecord& o) {
    std::fprintf(out, "# bpp = 15, 16, 24, 32 or 0 for auto-detect bits per pixel\n");
    std::fprintf(out, "bpp = %d\n", o.bpp);
    std::fprintf(out, "# sound_wanted = 0 or 1\n");
    std::fprintf(out, "sound_wanted = %d\n", o.sound_wanted);
    std::fprintf(out, "# full_screen = 0 or 1\n");
    std::fprintf(out, "full_screen = %d\n", o.full_screen);
    std::fprintf(out, "# flame = 0 or 1 (CPU-sucking background flame)\n");
    std::fprintf(out, "flame = %d\n", o.flame);
    std::fprintf(out, "# key_repeat = 1 to 32 (1 = slow repeat, 16 = default)\n");
    std::fprintf(out, "key_repeat = %d\n", o.key_repeat);
    std::fprintf(out, "# power_pieces = 0 or 1\n");
    std::fprintf(out, "power_pieces = %d\n", o.power_pieces);
    std::fprintf(out, "# double_difficulty = 0 or 1\n");
    std::fprintf(out, "double_difficulty = %d\n", o.double_difficulty);
    std::fprintf(out, "# long_settle = 0 or 1\n");
    std::fprintf(out, "long_settle = %d\n", o.long_settle);
    std::fprintf(out, "# upward_rotation = 0 or 1\n");
    std::fprintf(out, "upward_rotation = %d\n", o.upward_rotation);
    if (desktop_preferences && keepable_name(color_style_name))
        std::fprintf(out, "%s%s\n", COLOR_NAME_COMMENT, color_style_name.c_str());
    else
        std::fprintf(out, "#\n");
    std::fprintf(out, "color_style = %d\n", o.color_style);
    std::fprintf(out, "sound_style = %d\n", o.sound_style);
    std::fprintf(out, "piece_style = %d\n", o.piece_style);
    std::fprintf(out, "game_style = %d\n", o.game_style);
    std::fprintf(out,
                 "# open_router_port = 0 or 1 "
                 "(a server asks the router to forward its port)\n");
    return std::fprintf(out, "open_router_port = %d\n", o.open_router_port) > 0;
}

void load_options(const char* path) {
    read_preferences(path);
    loaded = Options;
    run_only.clear();
}

void save_options(const char* path) {
    if (refused_preferences == path) {
        log_line(__func__, "Preference file [%s] could not be read; it is left as it is.\n", path);
        return;
    }
    std::string why;
    const OptionsRecord o = lasting_options();
    bool saved = write_file_safely(
        path, [&o](FILE* out) { return write_options(out, o); }, &why, PREFERENCES_MODE);
    if (saved)
        log_line(__func__, "Preference file [%s] saved.\n", path);
    else
        log_line(__func__, "Unable to save preference file [%s]: %s\n", path, why.c_str());
}

void usage() {
    std::printf(
        "\n"
        "\t\t\t\tobrix -- Velmora Tumblor\n"
        "Usage: obrix [options] \n"
        "\t-h --help\t\tThis message.\n"
        "\t-b --bg     \t\tFlaming background (default).\n"
        "\t-n --noflame\t\tNo flaming background.\n"
        "\t-s --sound\t\tEnable sound effects (default).\n"
        "\t-q --quiet\t\tNo sound effects.\n"
        "\t-w --window\t\tWindowed display (default).\n"
        "\t-f --fullscreen\t\tFull-screen display.\n"
        "\t-x=N --scale=N\t\tShow the window N times larger (1 to 4).\n"
        "\t-d=X --depth=X\t\tSet color detph (bpp) to X.\n"
        "\t-r=X --repeat=X\t\tSet the keyboard repeat delay to X.\n"
        "%s"
        "\t--replay FILE\t\tPlay a recorded game back (Space pauses, Right\n"
        "\t\t\t\tspeeds up, Escape stops).\n"
        "\t--replay FILE --verify\tCheck a recorded game without showing it.\n"
        "\t--debug-keys\t\tThe keys 1 to 4 end a board at once (for tests).\n",
        // A desktop's range as its key-repeat prompt gives it.
        desktop_preferences ? "\t\t\t\t(1 = Slow Repeat, 8 = Default, 32 = Fastest)\n"
                            : "\t\t\t\t(1 = Slow Repeat, 16 = Fast Repeat)\n");
    std::fflush(stdout);
    std::exit(1);
}

ReplayRequest replay_request;
bool debug_keys = false;

void parse_options(int argc, char** argv) {
    if (!parse_arguments(argc, argv)) usage();
    log_line(__func__, "Command line arguments parsed.\n");
}

bool parse_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--replay") == 0) {
            if (i + 1 >= argc) return false;
            replay_request.file = argv[++i];
        } else if (std::strcmp(arg, "--verify") == 0) {
            replay_request.verify = true;
        } else if (std::strcmp(arg, "--debug-keys") == 0) {
            debug_keys = true;
        } else if (is_any(arg, "-h", "--help") || is_any(arg, "-?", "-help")) {
            return false;
        } else if (is_any(arg, "-b", "--bg")) {
            set_for_run(&OptionsRecord::flame, 1);
        } else if (is_any(arg, "-n", "--noflame")) {
            set_for_run(&OptionsRecord::flame, 0);
        } else if (is_any(arg, "-s", "--sound")) {
            set_for_run(&OptionsRecord::sound_wanted, 1);
        } else if (is_any(arg, "-q", "--quiet")) {
            set_for_run(&OptionsRecord::sound_wanted, 0);
        } else if (is_any(arg, "-w", "--window")) {
            set_for_run(&OptionsRecord::full_screen, 0);
        } else if (is_any(arg, "-f", "--fullscreen")) {
            set_for_run(&OptionsRecord::full_screen, 1);
        } else if (starts_with(arg, "-d=") || starts_with(arg, "--depth=")) {
            int32_t bpp = Options.bpp;
            value_after_equals(arg, &bpp);
            set_for_run(&OptionsRecord::bpp, bpp);
        } else if (starts_with(arg, "-r=") || starts_with(arg, "--repeat=")) {
            int32_t repeat = Options.key_repeat;
            value_after_equals(arg, &repeat);
            set_for_run(&OptionsRecord::key_repeat, clamp_key_repeat(repeat));
        } else if (starts_with(arg, "-x=") || starts_with(arg, "--scale=")) {
            if (value_after_equals(arg, &window_scale))
                window_scale = std::clamp(window_scale, 1, 4);
        } else {
            log_line("parse_options", "option not understood: [%s]\n", arg);
            return false;
        }
    }
    return !replay_request.verify || !replay_request.file.empty();
}

std::string preferences_path() {
    const char* home = std::getenv("HOME");
    if (!home) {
        const struct passwd* pw = getpwuid(getuid());
        home = (pw && pw->pw_dir) ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.obrixrc";
}
