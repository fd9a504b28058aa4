// Process-wide preferences, scores and game type; the preferences file and command line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

class BoundedFile;

// The keyboard repeat factor when nothing else says.
constexpr int32_t DEFAULT_KEY_REPEAT = 8;
// The key-repeat factors a player can set.
constexpr int32_t MIN_KEY_REPEAT = 1, MAX_KEY_REPEAT = 32;

struct OptionsRecord {
    int32_t bpp;
    int32_t sound_wanted;
    int32_t full_screen;
    int32_t flame;
    int32_t power_pieces;
    int32_t double_difficulty;
    int32_t long_settle;
    int32_t upward_rotation;
    int32_t key_repeat;
    int32_t color_style;
    int32_t sound_style;
    int32_t piece_style;
    int32_t game_style;
    // A server asks the home router to forward the game's port (desktop only).
    int32_t open_router_port;
};

extern OptionsRecord Options;
// The colour style last used, by name (empty when not known). A desktop's preferences
// keep it beside the style's number, on the comment line before the style numbers (which
// earlier versions pass over), so a style file added later does not move the choice onto
// another style.
extern std::string color_style_name;
extern int32_t Score[2];
extern int32_t gametype;
// The window's enlargement from the command line (-x=N): 1 to 4, or 0 for the largest
// that fits the desktop. A choice for one run, never saved.
extern int32_t window_scale;

// Game types (values of gametype).
enum {
    GAME_SINGLE = 0,
    GAME_MARATHON = 1,
    GAME_SINGLE_VS_AI = 2,
    GAME_TWO_PLAYERS = 3,
    GAME_NETWORK = 4,
    GAME_AI_VS_AI = 5,
    GAME_QUIT = 6,
    GAME_DEMO = 7,
    GAME_REPLAYS = 8,  // not a game: the menu's way to the kept journals
};

void set_default_options();
void load_options(const char* path);
void save_options(const char* path);
// What load_options and save_options read and write, apart from opening the file: the
// preference lines of `in` applied to Options, and the file's text for `o` (false when
// writing failed).
void read_options(BoundedFile& in);
bool write_options(std::FILE* out, const OptionsRecord& o);
// The command line into the options; false when it asks for the usage message or holds an
// argument that is not understood (said in the log).
bool parse_arguments(int argc, char** argv);
// parse_arguments, ending the program with the usage message on false.
void parse_options(int argc, char** argv);

// A desktop's preferences: a fresh file starts in a window, and the command line's
// switches hold for the run they were given to, while the file keeps what it had. Off
// (the handheld's way) unless the program turns it on before loading its preferences.
void use_desktop_preferences(bool desktop);
// A lasting choice made in the game (the menu, Control+Return): it is saved, whatever a
// switch said for this run.
void choose_option(int32_t OptionsRecord::*field, int32_t value);
// Whether a switch set `field` for this run only.
bool option_for_run_only(int32_t OptionsRecord::*field);

// "--replay FILE" plays a recorded run instead of the menu; "--verify" with it plays it
// headless and checks every game against the journal.
struct ReplayRequest {
    std::string file;
    bool verify = false;
};
extern ReplayRequest replay_request;
// "--debug-keys": the number keys 1 to 4 end a board at once, won or lost (for tests);
// without it the desktop ignores them. Not a preference: it holds for one run only.
extern bool debug_keys;
[[noreturn]] void usage();

// "$HOME/.obrixrc"; when HOME is unset the password database's home, else ".".
std::string preferences_path();
