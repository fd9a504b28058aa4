#include "core/controls_lines.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/bounded_file.h"
#include "core/log.h"
#include "core/safe_file.h"

namespace {

// The file is a handful of short lines; anything bigger is not ours to read whole.
constexpr long kMaxFileBytes = 64 * 1024;
// A line that does not fit is skipped (its start would be a damaged name or number): a
// pad's name of the longest kind in brackets, or an action with a few keys, fits.
constexpr std::size_t kLineBuffer = 131;

bool make_folder_of(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

const char* const kKeysSection = "keys";
const char* const kSkippedLine = "\n";

std::string controls_file_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/obrix/controls";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const struct passwd* pw = getpwuid(getuid());
        home = (pw && pw->pw_dir) ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.config/obrix/controls";
}

bool read_controls_lines(const char* path, const char* who, std::vector<std::string>* lines) {
    BoundedFile in(path, kMaxFileBytes);
    if (!in.is_open()) {
        if (!refused_but_present(in.fault())) return true;  // missing: no lines yet
        report_open_fault(who, path, in.fault(), kMaxFileBytes);
        return false;
    }
    std::string line;
    for (int number = 1;; ++number) {
        const BoundedFile::Line got = in.read_line(line, kLineBuffer);
        if (got == BoundedFile::Line::too_long) {
            log_line(who, "WARNING: %s line %d is too long; skipped\n", path, number);
            lines->push_back(kSkippedLine);
            continue;
        }
        if (got == BoundedFile::Line::end && line.empty()) break;
        lines->push_back(line);
        if (got == BoundedFile::Line::end) break;
    }
    return true;
}

bool write_controls_lines(const char* path, const char* who,
                          const std::vector<std::string>& lines) {
    std::string why;
    const bool saved =
        make_folder_of(path) &&
        write_file_safely(
            path,
            [&](FILE* out) {
                // Whole lines, a NUL in one included.
                for (const std::string& l : lines)
                    if (l != kSkippedLine && (std::fwrite(l.data(), 1, l.size(), out) != l.size() ||
                                              std::fputc('\n', out) == EOF))
                        return false;
                return true;
            },
            &why);
    if (!saved)
        log_line(who, "WARNING: cannot save %s: %s\n", path,
                 why.empty() ? "no folder" : why.c_str());
    return saved;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool is_section(const std::string& line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string section_name(const std::string& line) { return line.substr(1, line.size() - 2); }
