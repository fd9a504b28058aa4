#include "players/text_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

bool read_record_line(std::FILE* in, std::string* line, std::size_t limit) {
    std::vector<char> buffer(limit);
    if (!std::fgets(buffer.data(), static_cast<int>(limit), in) || std::feof(in)) return false;
    std::size_t length = std::strlen(buffer.data());
    bool complete = length > 0 && buffer[length - 1] == '\n';
    if (!complete) {
        // Skip what does not fit; the line still needs its newline to count.
        int c;
        while ((c = std::fgetc(in)) != EOF && c != '\n') {
        }
        if (c == EOF) return false;
    } else {
        --length;
    }
    line->assign(buffer.data(), length);
    return true;
}

int leading_number(const std::string& text, int lo, int hi) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, lo, hi));
}

std::string as_one_line(const std::string& text) {
    std::string out = text;
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}
