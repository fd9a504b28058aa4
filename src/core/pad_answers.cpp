#include "core/pad_answers.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/bounded_file.h"
#include "core/decimal.h"
#include "core/log.h"
#include "core/safe_file.h"

namespace {

// The file is a handful of short lines; anything bigger is not ours to read whole.
constexpr long kMaxFileBytes = 64 * 1024;
// A line that does not fit is skipped (its start would be a damaged name or number).
constexpr std::size_t kLineBuffer = kMaxPadNameLength + 4;
// Stands for a skipped line among the lines read: no line read can hold a newline. It
// ends the section it is in, whose lines might belong to a pad named on it.
const char* const kSkippedLine = "\n";

const char* const kChoose = "choose";
const char* const kGiveUp = "give up";

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A name as the system could report it: printable, and short enough for a line.
bool usable_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxPadNameLength) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool is_section(const std::string& line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// A button number: decimal digits alone, 0 to kMaxPadButtons - 1.
bool read_button(const std::string& text, int* button) {
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int value = 0;
    if (!parse_int(text.c_str(), &value) || value >= kMaxPadButtons) return false;
    *button = value;
    return true;
}

// The file's lines (a line too long to be ours dropped and reported); false when the
// file is there but cannot be read, so a save must not replace it.
bool read_lines(const char* path, std::vector<std::string>* lines) {
    BoundedFile in(path, kMaxFileBytes);
    if (!in.is_open()) {
        if (!refused_but_present(in.fault())) return true;  // missing: no lines yet
        report_open_fault("read_pad_answers", path, in.fault(), kMaxFileBytes);
        return false;
    }
    std::string line;
    for (int number = 1;; ++number) {
        const BoundedFile::Line got = in.read_line(line, kLineBuffer);
        if (got == BoundedFile::Line::too_long) {
            log_line("read_pad_answers", "WARNING: %s line %d is too long; skipped\n", path,
                     number);
            lines->push_back(kSkippedLine);
            continue;
        }
        if (got == BoundedFile::Line::end && line.empty()) break;
        lines->push_back(line);
        if (got == BoundedFile::Line::end) break;
    }
    return true;
}

std::vector<PadAnswer> answers_of(const char* path, const std::vector<std::string>& lines) {
    std::vector<PadAnswer> answers;
    PadAnswer* current = nullptr;
    int number = 0;
    for (const std::string& raw : lines) {
        ++number;
        if (raw == kSkippedLine) {
            current = nullptr;
            continue;
        }
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (is_section(line)) {
            const std::string name = line.substr(1, line.size() - 2);
            current = nullptr;
            if (!usable_name(name)) {
                log_line("read_pad_answers", "WARNING: %s line %d names no pad\n", path, number);
                continue;
            }
            for (PadAnswer& a : answers)
                if (a.name == name) a = PadAnswer{};  // the last section counts
            answers.push_back(PadAnswer{name, -1, -1});
            current = &answers.back();
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string action = trimmed(line.substr(0, equals));
        int* target = nullptr;
        if (current && action == kChoose) target = &current->choose;
        if (current && action == kGiveUp) target = &current->give_up;
        if (equals == std::string::npos || !target) {
            log_line("read_pad_answers", "WARNING: %s line %d is not a pad's button; skipped\n",
                     path, number);
            continue;
        }
        if (!read_button(trimmed(line.substr(equals + 1)), target))
            log_line("read_pad_answers", "WARNING: %s line %d names no button 0 to %d; skipped\n",
                     path, number, kMaxPadButtons - 1);
    }
    std::vector<PadAnswer> kept;
    for (const PadAnswer& a : answers)
        if (!a.name.empty()) kept.push_back(a);
    return kept;
}

bool make_folder_of(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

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

std::vector<PadAnswer> read_pad_answers(const char* path) {
    std::vector<std::string> lines;
    read_lines(path, &lines);
    return answers_of(path, lines);
}

bool save_pad_answer(const char* path, const PadAnswer& answer) {
    const auto button = [](int b) { return b >= 0 && b < kMaxPadButtons; };
    if (!usable_name(answer.name) || !button(answer.choose) || !button(answer.give_up))
        return false;
    std::vector<std::string> old;
    if (!read_lines(path, &old)) return false;
    // Everything but this pad's old section stays as the player left it.
    std::vector<std::string> lines;
    bool in_this_pad = false;
    for (const std::string& line : old) {
        if (line == kSkippedLine) continue;
        const std::string t = trimmed(line);
        if (is_section(t)) in_this_pad = t.substr(1, t.size() - 2) == answer.name;
        if (!in_this_pad) lines.push_back(line);
    }
    lines.push_back("[" + answer.name + "]");
    lines.push_back(std::string(kChoose) + " = " + std::to_string(answer.choose));
    lines.push_back(std::string(kGiveUp) + " = " + std::to_string(answer.give_up));
    std::string why;
    const bool saved =
        make_folder_of(path) && write_file_safely(
                                    path,
                                    [&](FILE* out) {
                                        for (const std::string& l : lines)
                                            if (std::fprintf(out, "%s\n", l.c_str()) < 0)
                                                return false;
                                        return true;
                                    },
                                    &why);
    if (!saved)
        log_line(__func__, "WARNING: cannot save %s: %s\n", path,
                 why.empty() ? "no folder" : why.c_str());
    return saved;
}
