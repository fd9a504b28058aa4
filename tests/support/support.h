// Shared fixtures for tests: a headless 640x480 display and a fake millisecond clock.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/piece.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "sound/sound.h"
#include "display/color_style.h"

#include <sys/types.h>

// Opens SDL's dummy video driver at the given depth, sets the colours, layers and fonts.
// Safe to call repeatedly; a different depth re-creates the screen and layers.
void init_test_display(int bpp = 32);

// Keeps a process-wide record: whatever a test sets in it, pass or fail, it is as before
// when the keeper goes out of scope (a fixture's member, or a local of a plain test).
template <typename Record, Record& record>
class KeepRecord {
public:
    KeepRecord() : saved_(record) {}
    ~KeepRecord() { record = saved_; }
    KeepRecord(const KeepRecord&) = delete;
    KeepRecord& operator=(const KeepRecord&) = delete;

private:
    Record saved_;
};
// The preferences.
using KeepOptions = KeepRecord<OptionsRecord, Options>;
// The platform's behaviour, for a test that plays the other build's side of a difference.
using KeepPlatform = KeepRecord<PlatformBehaviour, Platform>;

// Fake clock: ticks() returns fake_now; delay_ms() advances it.
struct FakeClock {
    static uint32_t now;
    static long wall;
    static void install(uint32_t start = 1000);
    static void uninstall();
};

// Panic reports on standard output while death tests read standard error: call this first
// inside a death-test statement.
void stdout_to_stderr();

// Runs `fn` in a child process with standard output captured; returns the child's exit
// status (or -1 when it did not exit normally) and stores what it printed.
int run_in_child(const std::function<void()>& fn, std::string* output);

// A w x h surface in the screen's 32-bit format filled with the raw pixel value.
SDL_Surface* solid_surface(int w, int h, Uint32 pixel);
// Plain black edge images for tests that draw boards without the game's data files;
// release_edges frees whatever edge images are installed.
void install_plain_edges();
void release_edges();

// Pixel of `surface` at (x, y) as its raw value.
Uint32 pixel_at(SDL_Surface* surface, int x, int y);

// Pixel of `surface` at (x, y) as RGB.
void rgb_at(SDL_Surface* surface, int x, int y, Uint8* r, Uint8* g, Uint8* b);
// The game screen's clock box holds the clock's blue digits (in the widget layer).
bool clock_box_shows_digits();

// The text of the file at `path` with its line breaks as spaces, so a phrase of prose may
// be found wherever it wraps; empty when the file cannot be read.
std::string prose_of(const char* path);

// A fresh folder under the system's temporary directory ($TMPDIR, else /tmp), removed
// with everything in it when the object goes out of scope, whether the test passed or not.
// Only the process that made it removes it, so a death test's child may exit freely.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    pid_t owner_;
};
// A fresh TempDir as the working directory (the game directory, where the identity and
// score files live) for as long as the object exists.
class InTempDir {
public:
    InTempDir();
    ~InTempDir();
    InTempDir(const InTempDir&) = delete;
    InTempDir& operator=(const InTempDir&) = delete;
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string previous_;
};

// The first seed after which `skip` draws and then one draw of FastRandom(range) give
// `value`: for tests of the rules that hinge on one draw's exact result.
uint32_t seed_giving(int skip, uint16_t range, uint16_t value);

// Writes text to a file, returns its path.
std::string write_text_file(const std::string& path, const std::string& text);

// A joystick-button press or release, as the input layer delivers buttons.
SDL_Event joy_button(int code, bool pressed);
// A gamepad's raw events: button `number` of joystick `pad`, its hat 0 moved to `value`
// (SDL_HAT_*), its axis moved to `value`.
SDL_Event pad_press(int pad, int number, bool pressed);
SDL_Event pad_hat(int pad, Uint8 value);
SDL_Event pad_axis(int pad, int axis, Sint16 value);
// A TCP port on the loopback interface that nothing listens on right now.
int free_loopback_port();
std::string read_text_file(const std::string& path);

// Runs `reader` on a stream that holds `text`.
void read_from_string(const std::string& text, const std::function<void(std::FILE*)>& reader);
// What `writer` puts into a stream; the test fails when the writer reports failure.
std::string write_to_string(const std::function<bool(std::FILE*)>& writer);

// Synthetic input, as SDL delivers it before the keyboard layer translates it.
SDL_Event key_event(SDLKey sym, bool pressed, SDLMod mod = KMOD_NONE, Uint16 unicode = 0);
SDL_Event key_press(SDLKey sym, SDLMod mod = KMOD_NONE, Uint16 unicode = 0);
SDL_Event mouse_press(int x, int y);
SDL_Event quit_event();
// Key presses that type `text` (printable ASCII).
std::vector<SDL_Event> typing(const std::string& text);
// Key presses carrying each character of `text` as SDL's Unicode translation gives it (a
// letter beyond ASCII comes from a key of no symbol of its own).
std::vector<SDL_Event> typing(const std::u16string& text);

// Scripted input on a fake clock: each event is pushed once the program has slept
// `wait_ms` since the previous one arrived, so loops that drain pending input first see
// only what comes while they wait. Stops with stop_script (which also restores the clock).
struct ScriptedEvent {
    uint32_t wait_ms;
    SDL_Event event;
};
void script_input(const std::vector<ScriptedEvent>& script);
void script_input(const std::vector<SDL_Event>& events);  // each after 10 ms
bool script_finished();
void stop_script();
// Forgets pending events and any window close seen, so each test starts with no input.
void reset_input();

// A shape from up to four pictures, one per rotation ('#' = block, numbered in reading
// order); missing rotations repeat the last one given.
piece_shape shape_of(std::vector<std::vector<std::string>> rots);
// An ordinary piece of that shape whose block n has colour n + 1.
play_piece piece_of(const piece_shape& shape);
// Writes pictures of rows onto the bottom of the board as resting cells: '.' empty,
// 'g' garbage, '2' to '9' colours.
void fill_bottom(Grid* g, const std::vector<std::string>& rows);

// The game's installed piece and colour styles, loaded quietly on the test display, and
// the silent sound style; released together.
void load_installed_styles(piece_styles* pieces, color_styles* colors, sound_styles* sounds);
void release_installed_styles(piece_styles* pieces, color_styles* colors, sound_styles* sounds);

// A high-score table whose first entries have these scores and the names "P0", "P1"...
struct high_score_table;
high_score_table scores_named_by_rank(std::initializer_list<int> scores);
