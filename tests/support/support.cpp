/*
 * Helpers shared by the tests: a headless SDL display with fonts, a fake clock, pixel reads,
 * temporary directories and child processes, in-memory FILE streams, synthetic key, mouse and
 * joystick events, and builders for pieces, grids, styles and score tables. Scripted input rides
 * on the fake clock by replacing its sleep hook: each time the code under test sleeps, fake time
 * jumps forward and every event whose wait has passed is pushed onto SDL's queue. script_input
 * must run before the code under test starts waiting, and stop_script puts the clock hooks back.
 */
#include "support.h"

#include <cctype>
#include <gtest/gtest.h>

#include <SDL/SDL_ttf.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "players/high_scores.h"
#include "display/input.h"
#include "display/color_style.h"

// Dummy drivers keep SDL from opening a real window or audio device. The video mode is only
// rebuilt when there is none or its depth differs, and both layers are freed first so setup_layers
// builds them for the new screen. Each font is opened once, from a path relative to the working
// directory.
void init_test_display(int bpp) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
    }
    if (!TTF_WasInit()) TTF_Init();
    if (!screen || screen->format->BitsPerPixel != bpp) {
        if (widget_layer) SDL_FreeSurface(widget_layer);
        if (flame_layer) SDL_FreeSurface(flame_layer);
        widget_layer = flame_layer = nullptr;
        screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, bpp, 0);
        if (!screen) std::abort();
        setup_colors(screen);
        setup_layers(screen);
    }
    const char* path = "graphics/NewMediumNormal.ttf";
    if (!font) font = TTF_OpenFont(path, 24);
    if (!sfont) sfont = TTF_OpenFont(path, 18);
    if (!lfont) lfont = TTF_OpenFont(path, 36);
    if (!hfont) hfont = TTF_OpenFont(path, 96);
    // The tests press the game's buttons by the handheld's codes (joy_button); those of
    // gamepads switch them on for themselves.
    read_joysticks_as_gamepads(false);
}

// install resets `now` to its start value; `wall` stays fixed for every test.
uint32_t FakeClock::now = 1000;
long FakeClock::wall = 1700000000;

void FakeClock::install(uint32_t start) {
    now = start;
    // The sleep hook adds to `now` at once, so code that waits costs no real time.
    set_clock_hooks({[]() { return now; }, [](uint32_t ms) { now += ms; }, []() { return wall; }});
}

void FakeClock::uninstall() { reset_clock_hooks(); }

// Address is row times pitch plus column times bytes per pixel, e.g. at 32 bpp with pitch 2560,
// (10, 2) is byte 5160; x and y must lie inside the surface.
Uint32 pixel_at(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    switch (s->format->BytesPerPixel) {
        case 1: v = *p; break;
        case 2: v = *reinterpret_cast<Uint16*>(p); break;
        case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
        default: v = *reinterpret_cast<Uint32*>(p); break;
    }
    SDL_UnlockSurface(s);
    return v;
}

void rgb_at(SDL_Surface* s, int x, int y, Uint8* r, Uint8* g, Uint8* b) {
    SDL_GetRGB(pixel_at(s, x, y), s->format, r, g, b);
}

// Scans every pixel of the clock box on the widget layer and stops at the first strongly blue one
// whose red is below its blue.
bool clock_box_shows_digits() {
    const SDL_Rect c = layout.clock;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) {
            Uint8 r, g, b;
            rgb_at(widget_layer, x, y, &r, &g, &b);
            if (b > 200 && r < b) return true;  // the clock's blue digits
        }
    return false;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when set and non-empty; mkdtemp fills in the X's and creates the
    // directory.
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/obrix-test-XXXXXX";
    if (!mkdtemp(&pattern[0])) std::abort();
    path_ = pattern;
    owner_ = getpid();
}

TempDir::~TempDir() {
    // A forked copy of this object leaves the directory to the process that made it.
    if (getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Tries seeds from 1 upward: for each it reseeds, throws away `skip` draws and returns the first
// seed whose next draw equals `value`; it never returns if no seed does.
uint32_t seed_giving(int skip, uint16_t range, uint16_t value) {
    for (uint32_t seed = 1;; seed++) {
        SeedRandom(seed);
        for (int i = 0; i < skip; i++) FastRandom(range);
        if (FastRandom(range) == value) return seed;
    }
}

std::string write_text_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void stdout_to_stderr() {
    // Flushing first sends already buffered text to the old stdout before descriptor 1 is
    // replaced.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

int run_in_child(const std::function<void()>& fn, std::string* output) {
    TempDir dir;
    std::string path = dir.file("stdout");
    // Flushed before fork so text still buffered in the parent is not written a second time by the
    // child.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(path.c_str(), "w", stdout)) _exit(99);
        fn();
        std::fflush(stdout);
        // _exit skips destructors and atexit handlers, so the child neither removes the directory
        // nor flushes the parent's streams again; exit code 99 means stdout could not be
        // redirected.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    *output = read_text_file(path);
    // The exit code of the child, or -1 when it did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SDL_Surface* solid_surface(int w, int h, Uint32 pixel) {
    // Uses the screen's colour masks so a pixel value mapped for the screen fills with the same
    // colour; needs init_test_display to have run.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, screen->format->Rmask,
                                          screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(s, nullptr, pixel);
    return s;
}

// Four black edges, horizontal 20x2 and vertical 2x20 in turn; release_edges frees them.
void install_plain_edges() {
    edge[0] = solid_surface(20, 2, 0);
    edge[1] = solid_surface(2, 20, 0);
    edge[2] = solid_surface(20, 2, 0);
    edge[3] = solid_surface(2, 20, 0);
}

void release_edges() {
    for (SDL_Surface*& e : edge) {
        SDL_FreeSurface(e);
        e = nullptr;
    }
}

void read_from_string(const std::string& text, const std::function<void(std::FILE*)>& reader) {
    // Read-only mode never writes to the buffer; `text` outlives the stream because it is closed
    // before returning.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!in) std::abort();
    reader(in);
    std::fclose(in);
}

std::string write_to_string(const std::function<bool(std::FILE*)>& writer) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (!out) std::abort();
    bool ok = writer(out);
    // open_memstream only makes `text` and `size` final once the stream is closed, so the string
    // is built after fclose; a false from the writer records a non-fatal failure but the text is
    // still returned.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    if (!ok) ADD_FAILURE() << "writer reported failure";
    return s;
}

SDL_Event key_event(SDLKey sym, bool pressed, SDLMod mod, Uint16 unicode) {
    SDL_Event e{};
    e.key.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = unicode;
    return e;
}

SDL_Event key_press(SDLKey sym, SDLMod mod, Uint16 unicode) {
    return key_event(sym, true, mod, unicode);
}

SDL_Event mouse_press(int x, int y) {
    SDL_Event e{};
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event quit_event() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

std::vector<SDL_Event> typing(const std::string& text) {
    std::vector<SDL_Event> keys;
    for (unsigned char c : text) {
        SDLKey sym =
            c >= 'A' && c <= 'Z' ? static_cast<SDLKey>(c - 'A' + 'a') : static_cast<SDLKey>(c);
        keys.push_back(key_press(sym, KMOD_NONE, c));
    }
    return keys;
}

std::vector<SDL_Event> typing(const std::u16string& text) {
    std::vector<SDL_Event> keys;
    for (char16_t c : text) {
        // Characters outside ASCII carry their meaning only in the unicode field, with
        // SDLK_WORLD_0 as the symbol.
        SDLKey sym = c < 0x80 ? static_cast<SDLKey>(std::tolower(c)) : SDLK_WORLD_0;
        keys.push_back(key_press(sym, KMOD_NONE, c));
    }
    return keys;
}

namespace {
// The pending script, the index of the next event to push, and the fake time of the last push or
// of the script's start.
std::vector<ScriptedEvent> script;
std::size_t script_next = 0;
uint32_t script_since = 0;

bool script_ran_dry = false;

// Each wait is counted from the previous push, not from when that event was due: with two events
// waiting 10 ms each, one 25 ms sleep pushes only the first, because script_since moves to 25.
void deliver_while_sleeping(uint32_t ms) {
    FakeClock::now += ms;
    // A loop still waiting a fake minute after the last event would wait for ever: fail
    // the test and close the window so that everything unwinds.
    if (script_next >= script.size() && !script_ran_dry && FakeClock::now - script_since > 60000) {
        // Set so the failure and the quit event happen once per script.
        script_ran_dry = true;
        ADD_FAILURE() << "still waiting for input after the scripted events";
        SDL_Event quit = quit_event();
        SDL_PushEvent(&quit);
    }
    while (script_next < script.size() &&
           FakeClock::now - script_since >= script[script_next].wait_ms) {
        SDL_PushEvent(&script[script_next].event);
        ++script_next;
        script_since = FakeClock::now;
    }
}
}  // namespace

void script_input(const std::vector<ScriptedEvent>& events) {
    // Installing the fake clock resets `now`, and the sleep hook is then replaced with the one
    // that pushes events.
    FakeClock::install();
    script = events;
    script_next = 0;
    script_ran_dry = false;
    script_since = FakeClock::now;
    set_clock_hooks({[]() { return FakeClock::now; }, deliver_while_sleeping,
                     []() { return FakeClock::wall; }});
}

void script_input(const std::vector<SDL_Event>& events) {
    std::vector<ScriptedEvent> timed;
    // Each event follows the previous one after 10 fake milliseconds.
    for (const SDL_Event& e : events) timed.push_back({10, e});
    script_input(timed);
}

bool script_finished() { return script_next >= script.size(); }

void stop_script() {
    script.clear();
    script_next = 0;
    // script_ran_dry is left as is; script_input clears it for the next script.
    FakeClock::uninstall();
}

void reset_input() {
    // Drains every event left in SDL's queue.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    set_quit_requested(false);
}

InTempDir::InTempDir() {
    std::error_code ignored;
    previous_ = std::filesystem::current_path(ignored).string();
    // The destructor body restores the old directory before `dir_` is destroyed, so the directory
    // is removed only once it is no longer current.
    std::filesystem::current_path(dir_.path());
}

InTempDir::~InTempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

SDL_Event joy_button(int code, bool pressed) {
    SDL_Event ev{};
    ev.jbutton.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    // The pad index stays 0; pad_press sets it for other pads.
    ev.jbutton.button = static_cast<Uint8>(code);
    ev.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return ev;
}

SDL_Event pad_press(int pad, int number, bool pressed) {
    SDL_Event ev = joy_button(number, pressed);
    ev.jbutton.which = static_cast<Uint8>(pad);
    return ev;
}

SDL_Event pad_hat(int pad, Uint8 value) {
    SDL_Event ev{};
    ev.jhat.type = SDL_JOYHATMOTION;
    ev.jhat.which = static_cast<Uint8>(pad);
    ev.jhat.value = value;
    return ev;
}

SDL_Event pad_axis(int pad, int axis, Sint16 value) {
    SDL_Event ev{};
    ev.jaxis.type = SDL_JOYAXISMOTION;
    ev.jaxis.which = static_cast<Uint8>(pad);
    ev.jaxis.axis = static_cast<Uint8>(axis);
    ev.jaxis.value = value;
    return ev;
}

int free_loopback_port() {
    // Binding port 0 lets the kernel choose a free port; it is released again on return, so it is
    // only free at that moment.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) < 0)
        std::abort();
    close(fd);
    return ntohs(addr.sin_port);
}

// The size comes from the number of rows of the first rotation and missing rotations repeat the
// last one given. Blocks are numbered from 1 in reading order: rows "#." and "##" give bitmap
// 1,0,2,3 and num_blocks 3, taken from rotation 0.
piece_shape shape_of(std::vector<std::vector<std::string>> rots) {
    piece_shape s;
    s.dim = static_cast<int>(rots[0].size());
    while (rots.size() < 4) rots.push_back(rots.back());
    for (int r = 0; r < 4; ++r) {
        s.bitmap[r].assign(s.dim * s.dim, 0);
        uint8_t n = 0;
        for (int i = 0; i < s.dim; ++i)
            for (int j = 0; j < s.dim; ++j)
                if (rots[r][i][j] == '#') s.bitmap[r][j + i * s.dim] = ++n;
        if (r == 0) s.num_blocks = n;
    }
    return s;
}

play_piece piece_of(const piece_shape& shape) {
    play_piece p;
    // The piece points at `shape` without copying it, so the shape must outlive the piece; block b
    // gets colour 1 + b.
    p.base = const_cast<piece_shape*>(&shape);
    for (int b = 1; b <= MAX_PIECE_BLOCKS; ++b) p.colormap[b] = static_cast<uint8_t>(1 + b);
    return p;
}

void fill_bottom(Grid* g, const std::vector<std::string>& rows) {
    // Rows are laid against the bottom, the last string on row h - 1; columns beyond the grid or
    // the string stay as they were. 'g' is garbage, '.' empty and a digit its own value; filled
    // cells rest and empty ones are marked falling.
    const int top = g->h - static_cast<int>(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        for (int x = 0; x < g->w && x < static_cast<int>(rows[i].size()); ++x) {
            const char c = rows[i][x];
            const uint8_t v = c == 'g' ? CELL_GARBAGE : c == '.' ? CELL_EMPTY : c - '0';
            g->contents[cell_index(*g, x, top + i)] = v;
            g->fall[cell_index(*g, x, top + i)] = v ? FALL_RESTING : FALL_FALLING;
        }
    }
}

void load_installed_styles(piece_styles* pieces, color_styles* colors, sound_styles* sounds) {
    init_test_display(32);
    // The display must exist because colour styles are built for the screen; stdout from piece and
    // colour loading is captured and thrown away.
    testing::internal::CaptureStdout();
    *pieces = load_piece_styles();
    *colors = load_color_styles(screen);
    testing::internal::GetCapturedStdout();
    *sounds = load_sound_styles(0);
}

void release_installed_styles(piece_styles* pieces, color_styles* colors, sound_styles* sounds) {
    release_piece_styles(pieces);
    release_color_styles(colors);
    release_sound_styles(sounds);
}

high_score_table scores_named_by_rank(std::initializer_list<int> scores) {
    high_score_table t;
    int i = 0;
    // Entry i gets the i-th score and the name "P" plus i, so {900, 500} gives P0 900 and P1 500;
    // later entries keep their defaults.
    for (int s : scores) {
        t.entry[i].score = s;
        t.entry[i].name = "P" + std::to_string(i);
        ++i;
    }
    return t;
}

std::string prose_of(const char* path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}
