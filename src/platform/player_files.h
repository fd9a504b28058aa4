// Where the players' files ("Obrix.Players", "Obrix.Scores") are kept. On a desktop:
// $XDG_DATA_HOME/obrix/ (by default ~/.local/share/obrix/), so an installed game works for
// every user and a rebuilt or deleted build folder loses nobody's levels or scores; the
// first time, the game directory's copies are taken over. The handheld keeps them in the
// game directory (the working directory after start-up), which is also where they are
// until a folder has been chosen.
#pragma once
#include <string>

// The largest players' files the readers take: thousands of players; ten scores and a header.
constexpr long IDENTITY_FILE_LIMIT = 4L << 20;
constexpr long HIGH_SCORE_FILE_LIMIT = 64L << 10;

// Chooses the folder, making it and taking over the game directory's files the first
// time (only files the readers would take: regular and within their limits), and says where
// it is. Call once, from the game directory. A folder that cannot be made leaves the files
// in the game directory.
void choose_player_folder();
// The path of the players' file `name`.
std::string player_file_path(const char* name);
