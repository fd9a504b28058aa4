#include "platform/player_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/log.h"

namespace {
std::string folder;  // with a trailing '/'; empty: the game directory
}  // namespace

std::string player_file_path(const char* name) { return folder + name; }

#ifdef OBRIX_HANDHELD
void choose_player_folder() {}
#else
namespace {

const char* const kPlayerFiles[] = {"Obrix.Players", "Obrix.Scores"};

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string data_home() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const struct passwd* pw = getpwuid(getuid());
        home = (pw && pw->pw_dir) ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.local/share";
}

// Makes `path` and its missing parents; true when it is a folder afterwards.
bool make_folder(const std::string& path) {
    std::error_code error;
    if (std::filesystem::create_directories(path, error))
        chmod(path.c_str(), 0700);  // players' files are the player's own
    return std::filesystem::is_directory(path, error);
}

// The game directory's copy of a file the folder does not have yet.
void take_over(const char* name) {
    const std::string target = folder + name;
    std::error_code error;
    if (std::filesystem::exists(target, error) || !std::filesystem::is_regular_file(name, error))
        return;
    if (std::filesystem::copy_file(name, target, error))
        log_line("player_folder", "[%s] copied to [%s].\n", name, target.c_str());
    else
        log_line("player_folder", "Cannot copy [%s] to [%s]: %s\n", name, target.c_str(),
                 error.message().c_str());
}

}  // namespace

void choose_player_folder() {
    const std::string wanted = data_home() + "/obrix";
    if (!make_folder(wanted)) {
        log_line("player_folder", "Cannot make [%s]: players' files stay in the game directory.\n",
                 wanted.c_str());
        folder.clear();
        return;
    }
    folder = wanted + "/";
    for (const char* name : kPlayerFiles) take_over(name);
    log_line("player_folder", "Players and high scores are kept in [%s].\n", wanted.c_str());
}
#endif
