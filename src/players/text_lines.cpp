#include "players/text_lines.h"

#include <algorithm>
#include <cstdlib>

bool read_record_line(std::FILE* in, std::string* line, std::size_t limit) {
    // Measured by what was read, so a NUL byte is one more character of the line.
    line->clear();
    const std::size_t keep = limit > 0 ? limit - 1 : 0;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
        if (c == '\n') return true;
        if (line->size() < keep) line->push_back(static_cast<char>(c));
    }
    return false;
}

int leading_number(const std::string& text, int lo, int hi) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, lo, hi));
}

bool put_one_line(std::FILE* out, const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return std::fwrite(line.data(), 1, line.size(), out) == line.size();
}
