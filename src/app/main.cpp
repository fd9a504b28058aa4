// Start-up, the main loop over game types, and the exit path.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "controls/controls_file.h"
#include "core/clock.h"
#include "display/display.h"
#include "display/gamepad.h"
#include "ai/ai.h"
#include "choosers/ai_chooser.h"
#include "play/drivers.h"
#include "gamemenu/gamemenu.h"
#include "core/fastrand.h"
#include "board/grid.h"
#include "choosers/high_score_screen.h"
#include "choosers/identity_chooser.h"
#include "display/input.h"
#include "core/log.h"
#include "net/network.h"
#include "choosers/network_choice.h"
#include "netplay/connecting.h"
#include "netplay/network_game.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "platform/joystick.h"
#include "platform/launcher.h"
#include "board/piece.h"
#include "sound/sound.h"
#include "flame/xflame.h"
#include "display/color_style.h"
#include "platform/player_files.h"
#include "replay/playback.h"
#include "replay/recorder.h"
#include "replay/replay_chooser.h"
#include "window/window.h"

#ifndef OBRIX_VERSION
#define OBRIX_VERSION "1.0.7"
#endif

namespace {

const char* const kVersion = OBRIX_VERSION;
const char* const kReleaseLabel = "Colour Gravity";
const char* const kGameDirectory = "/usr/local/games/obrix";
const char* const kFontPath = "graphics/NewMediumNormal.ttf";

// Resources that live as long as the process. exit() never destroys them: a fatal exit
// leaves them in place, still reachable, so a leak check at exit reports only real
// leaks; the normal exit path releases them.
struct Resources {
    piece_styles pieces;
    color_styles colors;
    sound_styles sounds;
    Grid grids[2];
    identity_list identities;
};
Resources& resources = *new Resources();  // zeroed like a global
piece_styles& pieces = resources.pieces;
color_styles& colors = resources.colors;
sound_styles& sounds = resources.sounds;
Grid (&grids)[2] = resources.grids;
identity_list& identities = resources.identities;
AI_Players* computer_players = nullptr;  // built at start-up, kept for the run

void init_libraries() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        Panic("main", __FILE__, "SDL_Init failed!");
    atexit(SDL_Quit);
    if (TTF_Init() < 0) Panic("main", __FILE__, "TTF_Init failed!");
    atexit(TTF_Quit);
    log_line("main", "SDL initialized.\n");
}

void open_display() {
    screen = open_window(Options.bpp, Options.full_screen == 1, window_scale);
    if (!screen) Panic("main", __FILE__, "Could not set 640x480 video mode");
    log_line("main", "Video Mode: %d x %d @ %d bpp\n", screen->w, screen->h,
             screen->format->BitsPerPixel);
    if (screen->format->BitsPerPixel <= 8)
        Panic("main", __FILE__, "You need >256 colors to play obrix");
    SDL_WM_SetCaption("Velmora Tumblor", nullptr);
    open_joysticks();
    if (joysticks_are_gamepads()) recognise_open_gamepads();
    SDL_ShowCursor(SDL_DISABLE);
    Network_Init();
    setup_colors(screen);
    setup_layers(screen);
}

// An installed game runs from the folder that holds both the program and its data,
// whatever the installation's prefix; a program in a build folder from the current
// folder when that holds the game's data (as ./play.sh arranges), else from the data
// folder the build made beside it; the handheld's is fixed.
std::string game_directory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return kGameDirectory;
    const std::filesystem::path here = std::filesystem::current_path(error);
    for (const std::filesystem::path& folder :
         {program.parent_path(), here, program.parent_path().parent_path() / "data"})
        if (!folder.empty() && std::filesystem::is_regular_file(folder / kFontPath, error))
            return folder.string();
    return kGameDirectory;
}

void enter_game_directory() {
    const std::string folder = game_directory();
    if (chdir(folder.c_str()) != 0) {
        log_line("main", "WARNING: cannot change directory to [%s]\n", folder.c_str());
        log_line("main", "WARNING: playing in current directory instead\n");
    } else {
        log_line("main", "Changing directory to [%s]\n", folder.c_str());
    }
}

void open_fonts() {
    sfont = TTF_OpenFont(kFontPath, 18);
    font = TTF_OpenFont(kFontPath, 24);
    lfont = TTF_OpenFont(kFontPath, 36);
    hfont = TTF_OpenFont(kFontPath, 96);
    // Checking a journal shows nothing: it goes on without a font.
    if (!font && replay_request.verify) {
        log_line("main", "No font [%s]: checking the journal without drawing text.\n", kFontPath);
        return;
    }
    if (!font) Panic("main", __FILE__, "Couldn't open [%s].", kFontPath);
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    if (sfont) TTF_SetFontStyle(sfont, TTF_STYLE_NORMAL);
}

// On a desktop sound is the sound-style row's lasting choice: the styles are there unless
// this run was started with -q, and sound_wanted = 0 starts on "No Sound" (the last).
bool sound_chosen_in_menu() {
    return Platform.sound_chosen_in_menu && !option_for_run_only(&OptionsRecord::sound_wanted);
}

void load_styles() {
    pieces = load_piece_styles();
    colors = load_color_styles(screen);
    sounds = load_sound_styles(sound_chosen_in_menu() ? 1 : Options.sound_wanted);
    restore_choices(&pieces, &colors, &sounds);
    if (sound_chosen_in_menu() && !Options.sound_wanted) sounds.choice = sounds.num_style - 1;
}

void discard_events() {
    SDL_Event ev;
    while (poll_input(&ev, InputContext::Menu)) {
    }
}

// The welcome screen stays until the first event that comes 600 ms or more after it
// appeared, so a key still held from the launcher does not dismiss it.
void welcome_screen() {
    char title[64];
    std::snprintf(title, sizeof title, "obrix - %s", kVersion);
    draw_string(title, color_white, screen->w, 0, DS_RIGHT | DS_UPDATE);
    draw_string("Welcome To", color_purple, screen->w / 2, screen->h / 2,
                DS_LARGE | DS_UPDATE | DS_BOTTOM | DS_CENTER);
    draw_string("Velmora Tumblor", color_blue, screen->w / 2, screen->h / 2,
                DS_HUGE | DS_UPDATE | DS_CENTER);
    if (Platform.welcome_press_any_key)
        draw_string("Press any key", color_purple, screen->w / 2, screen->h - 40,
                    DS_LARGE | DS_UPDATE | DS_CENTER | DS_BOTTOM);
    uint32_t shown = ticks();
    SDL_Event ev;
    do {
        poll_and_flame(&ev);
    } while (ticks() - shown < 600 && !quit_requested());
    clear_screen_to_flame();
}

// The menu over its computer demonstration; Quit once the window is closed.
int choose_game_type() {
    if (quit_requested()) return gametype = GAME_QUIT;
    choose_gametype(&pieces, &colors, &sounds, computer_players->player,
                    computer_players->num_player);
    return quit_requested() ? gametype = GAME_QUIT : gametype;
}

// Asks a player who they are; clears the screen afterwards. -1: cancelled.
int ask_player(int taken, int player) {
    int who = who_are_you(screen, &identities, taken, player);
    clear_screen_to_flame();
    return quit_requested() ? -1 : who;
}

// A recorded run of the chosen game type with the players the choosers gave.
int run_recorded(RunSetup run) {
    run.ps = &pieces;
    run.cs = &colors;
    run.ss = &sounds;
    run.grids = grids;
    return recorded_run(run);
}

void play_single() {
    int who = ask_player(-1, 1);
    if (who < 0) return;
    RunSetup run;
    run.game_type = GAME_SINGLE;
    run.people[0] = &identities.p[who];
    run_recorded(run);
    clear_screen_to_flame();
}

void play_marathon() {
    int who = ask_player(-1, 1);
    if (who < 0) return;
    RunSetup run;
    run.game_type = GAME_MARATHON;
    person* p = &identities.p[who];
    run.people[0] = p;
    int reached = run_recorded(run);
    clear_screen_to_flame();
    if (quit_requested()) return;
    set_key_repeat({kChooserRepeatDelay, kChooserRepeatInterval});
    high_score_check(reached, Score[0], p->name);
    clear_screen_to_flame();
}

void play_two_players() {
    int first = ask_player(-1, 1);
    if (first < 0) return;
    int second = ask_player(first, 2);
    if (second < 0) return;
    RunSetup run;
    run.game_type = GAME_TWO_PLAYERS;
    run.people[0] = &identities.p[first];
    run.people[1] = &identities.p[second];
    run_recorded(run);
    clear_screen_to_flame();
}

void play_network() {
    int who = ask_player(-1, 1);
    if (who < 0) return;
    const NetworkRole role = network_choice(screen);
    if (role.cancelled || quit_requested()) return;
    const std::optional<std::string>& host = role.server;
    // The router forwards the port for the wait and the series, and no longer.
    const std::unique_ptr<PortMapping> router =
        host ? nullptr : ask_router_to_forward(NETWORK_PORT);
    RunSetup run;
    if (!connect_to_peer(host ? host->c_str() : nullptr, NETWORK_PORT, &run.peer_fd,
                         router.get())) {
        clear_screen_to_flame();
        return;
    }
    run.game_type = GAME_NETWORK;
    run.people[0] = &identities.p[who];
    run.network_role = host ? NETWORK_CALLED : NETWORK_LISTENED;
    run_recorded(run);
    clear_screen_to_flame();
}

void play_single_vs_ai() {
    int who = ask_player(-1, 1);
    if (who < 0) return;
    int which = pick_an_ai(screen, "As Your Opponent", computer_players);
    if (which < 0) return;
    AI_Player* opponent = &computer_players->player[which];
    const int factor = pick_ai_factor(screen);
    clear_screen_to_flame();
    if (factor < 0 || quit_requested()) return;
    opponent->delay_factor = factor;
    RunSetup run;
    run.game_type = GAME_SINGLE_VS_AI;
    run.people[0] = &identities.p[who];
    run.computers[1] = opponent;
    run_recorded(run);
    clear_screen_to_flame();
}

// Picks a computer player for a computer-against-computer game; clears the screen
// afterwards. -1: cancelled.
int ask_computer(const char* prompt) {
    int which = pick_an_ai(screen, prompt, computer_players);
    clear_screen_to_flame();
    return which;
}

void play_ai_vs_ai() {
    int first = ask_computer("As Player 1");
    if (first < 0) return;
    int second = ask_computer("As Player 2");
    if (second < 0) return;
    RunSetup run;
    run.game_type = GAME_AI_VS_AI;
    run.computers[0] = &computer_players->player[first];
    run.computers[1] = &computer_players->player[second];
    run_recorded(run);
    clear_screen_to_flame();
}

// One run of the chosen game type (0 to 5).
void run_game_type(int type) {
    switch (type) {
        case GAME_SINGLE: play_single(); break;
        case GAME_MARATHON: play_marathon(); break;
        case GAME_SINGLE_VS_AI: play_single_vs_ai(); break;
        case GAME_TWO_PLAYERS: play_two_players(); break;
        case GAME_NETWORK: play_network(); break;
        case GAME_AI_VS_AI: play_ai_vs_ai(); break;
    }
}

// What a playback borrows from the running program.
PlaybackWorld playback_world() {
    PlaybackWorld world;
    world.cs = &colors;
    world.ss = &sounds;
    world.computers = computer_players;
    world.grids = grids;
    return world;
}

void main_loop() {
    for (;;) {
        set_key_repeat({kChooserRepeatDelay, kChooserRepeatInterval});
        if (choose_game_type() == GAME_QUIT) return;
        if (gametype == GAME_REPLAYS) {
            watch_kept_replays(replays_folder(), playback_world());
            continue;
        }
        Options.game_style = gametype;
        Score[0] = Score[1] = 0;
        set_key_repeat({kChooserRepeatDelay, kChooserRepeatInterval});
        run_game_type(gametype);
        // Levels changed by the game are kept whatever happened in it.
        save_identity_file(identities);
    }
}

void release_styles_and_boards() {
    release_piece_styles(&pieces);
    release_color_styles(&colors);
    release_sound_styles(&sounds);
    release_ai_players(computer_players);
    for (Grid& g : grids) release_grid(&g);
    release_distraction_pictures();
}

// Closes the audio device and the fonts; the style choices go back into the preferences.
void release_resources() {
    SDL_CloseAudio();
    for (TTF_Font** f : {&sfont, &font, &lfont, &hfont}) {
        if (*f) TTF_CloseFont(*f);
        *f = nullptr;
    }
    Network_Quit();
    if (colors.num_style > 0) {
        Options.color_style = colors.choice;
        color_style_name = colors.style[static_cast<size_t>(colors.choice)]->name;
    }
    if (pieces.num_style > 0) Options.piece_style = pieces.choice;
    // A desktop run started with -q lists "No Sound" alone: the remembered style stays.
    const bool quiet_run = Platform.sound_chosen_in_menu &&
                           option_for_run_only(&OptionsRecord::sound_wanted) &&
                           !Options.sound_wanted;
    if (sounds.num_style > 0 && !quiet_run) Options.sound_style = sounds.choice;
}

int exit_path() {
    release_resources();
    save_options(preferences_path().c_str());
    release_styles_and_boards();
    hand_back_console();
    return 0;
}

// Headless playback sees no window and hears nothing; the recorded run's own settings
// come from the journal.
void prepare_headless_playback() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options.sound_wanted = 0;
    Options.full_screen = 0;
    Options.bpp = 32;
}

// The file named on the command line, found before start-up changes directory.
std::string absolute_path(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

// Plays the journal instead of the menu; preferences are left as they were.
int replay_and_exit(const std::string& file) {
    int status =
        play_back_file(file.c_str(), playback_world(),
                       replay_request.verify ? PlaybackMode::verify : PlaybackMode::screen);
    release_resources();
    release_styles_and_boards();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    log_line("main", "\tWelcome to Velmora Tumblor (version %s - %s)\n", kVersion, kReleaseLabel);
    log_line("main", "\t~~~~~~~~~~~~~~~~~~~~~~~~~~ (%s)\n", __DATE__);
    use_desktop_preferences(Platform.run_only_switches);
    load_options(preferences_path().c_str());
    parse_options(argc, argv);
    use_bindings(read_bindings(controls_file_path().c_str()));
    const std::string replay_file = absolute_path(replay_request.file);
    if (replay_request.verify) prepare_headless_playback();
    init_libraries();
    open_display();
    enter_game_directory();
    choose_player_folder();
    open_fonts();
    Score[0] = Score[1] = 0;
    SDL_EnableUNICODE(1);
    load_styles();
    identities = load_identity_file();
    computer_players = AI_Players_Setup();
    obrix_xflame_setup(flame_layer, widget_layer, screen);
    discard_events();
    if (!replay_file.empty()) return replay_and_exit(replay_file);
    welcome_screen();
    main_loop();
    return exit_path();
}
