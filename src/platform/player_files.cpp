#include "platform/player_files.h"

std::string player_file_path(const char* name) { return name; }
