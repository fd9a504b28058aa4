#include "platform/player_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/bounded_file.h"
#include "core/log.h"
#include "core/safe_file.h"
#include "platform/behaviour.h"

namespace {
std::string folder;  // with a trailing '/'; empty: the game directory
}  // namespace

std::string player_file_path(const char* name) { return folder + name; }

namespace {

struct PlayerFile {
    const char* name;
    long max_bytes;
};
const PlayerFile kPlayerFiles[] = {{"Obrix.Players", IDENTITY_FILE_LIMIT},
                                   {"Obrix.Scores", HIGH_SCORE_FILE_LIMIT}};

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

// The game directory's copy of a file the folder does not have yet, when the file's reader
// would take it: a regular file within the reader's limit, read once through that limit.
void take_over(const PlayerFile& file) {
    const std::string target = folder + file.name;
    std::error_code error;
    if (std::filesystem::exists(target, error)) return;
    std::vector<unsigned char> bytes;
    OpenFault fault;
    if (!read_whole_file(file.name, file.max_bytes, &bytes, &fault)) {
        if (!refused_but_present(fault)) return;  // nothing to take over
        report_open_fault("player_folder", file.name, fault, file.max_bytes);
        log_line("player_folder", "[%s] is not taken over.\n", file.name);
        return;
    }
    std::string why;
    if (write_file_safely(
            target,
            [&bytes](FILE* f) {
                return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            },
            &why))
        log_line("player_folder", "[%s] copied to [%s].\n", file.name, target.c_str());
    else
        log_line("player_folder", "Cannot copy [%s] to [%s]: %s\n", file.name, target.c_str(),
                 why.c_str());
}

}  // namespace

void choose_player_folder() {
    folder.clear();
    if (!Platform.players_folder_of_their_own) return;
    const std::string wanted = data_home() + "/obrix";
    if (!make_folder(wanted)) {
        log_line("player_folder", "Cannot make [%s]: players' files stay in the game directory.\n",
                 wanted.c_str());
        folder.clear();
        return;
    }
    folder = wanted + "/";
    for (const PlayerFile& file : kPlayerFiles) take_over(file);
    log_line("player_folder", "Players and high scores are kept in [%s].\n", wanted.c_str());
}
