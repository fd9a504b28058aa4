/*
 * Shared steps of reading a style file: an open check that reports failures, then the name line,
 * then the count line. Lines are read through a fixed-size buffer, and file names of "styles/" are
 * matched by suffix. Loaders call style_file_open, read_style_name and read_style_count in that
 * order on one BoundedFile.
 */
#include "board/style_file.h"

#include <dirent.h>

#include <cctype>
#include <cstring>

#include "core/decimal.h"
#include "core/log.h"

namespace {

// True for the empty string as well.
bool all_space(const char* s) {
    for (; *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s))) return false;
    return true;
}

}  // namespace

bool style_file_open(const BoundedFile& file, const char* function, const char* path) {
    if (file.is_open()) return true;
    report_open_fault(function, path, file.fault(), MAX_STYLE_FILE_BYTES);
    return false;
}

bool read_style_name(BoundedFile& file, std::string& name) {
    return file.read_line(name, STYLE_LINE_BUFFER) != BoundedFile::Line::end;
}

bool read_style_count(BoundedFile& file, int* count) {
    std::string line;
    for (;;) {
        BoundedFile::Line status = file.read_line(line, STYLE_LINE_BUFFER);
        // A line longer than the buffer rejects the count outright instead of being parsed in
        // part.
        if (status == BoundedFile::Line::too_long) return false;
        if (!all_space(line.c_str())) break;
        // A final line that is not blank is still parsed even though the file ends with it.
        if (status == BoundedFile::Line::end) return false;
    }
    const char* end = parse_int(line.c_str(), count);
    // Only white space may follow the number, so " 7 " passes and "7x" fails.
    return end && all_space(end);
}

bool has_style_suffix(const char* entry_name, const char* suffix) {
    // Only the first occurrence counts, so "a.Piece.Piece" is rejected: the first ".Piece" is not
    // followed by the end of the name.
    const char* found = std::strstr(entry_name, suffix);
    return found && found[std::strlen(suffix)] == '\0';
}

std::vector<std::string> list_style_files(const char* suffix) {
    DIR* dir = opendir("styles");
    // A missing or unreadable directory stops the game rather than yielding an empty list.
    if (!dir) Panic(__func__, __FILE__, "Cannot read directory [styles/]");
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (has_style_suffix(entry->d_name, suffix)) names.push_back(entry->d_name);
    closedir(dir);
    return names;
}
