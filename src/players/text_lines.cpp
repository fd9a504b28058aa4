#include "players/text_lines.h"

#include <algorithm>

// Works on a copy, so the caller's text keeps its newlines; returns false on a short write.
bool put_one_line(std::FILE* out, const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return std::fwrite(line.data(), 1, line.size(), out) == line.size();
}
