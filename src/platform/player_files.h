// Where the players' files ("Obrix.Players", "Obrix.Scores") are kept.
#pragma once
#include <string>

// The path of the players' file `name`. Both builds keep these files in the game
// directory, the working directory after start-up.
std::string player_file_path(const char* name);
