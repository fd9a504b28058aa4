/*
 * Reads and writes pad answers in the controls file. read_pad_answers passes the file's lines to
 * answers_of, which walks them once and keeps a pointer to the pad section it is filling.
 * save_pad_answer drops every section with the answer's name and appends a fresh one, so a later
 * read finds that section last.
 */
#include "core/pad_answers.h"

#include "core/controls_lines.h"
#include "core/decimal.h"
#include "core/log.h"

namespace {

const char* const kChoose = "choose";
const char* const kGiveUp = "give up";

// A name as the system could report it: printable, and short enough for a line (and
// not the bindings' section).
bool usable_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxPadNameLength || name == kKeysSection) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// A button number: decimal digits alone, 0 to kMaxPadButtons - 1.
bool read_button(const std::string& text, int* button) {
    // At most two digits, so parse_int sees no sign, space or number past 99, and 64 to 99 then
    // fail the range check; *button is written only on success, so a rejected line keeps the
    // earlier value.
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int value = 0;
    if (!parse_int(text.c_str(), &value) || value >= kMaxPadButtons) return false;
    *button = value;
    return true;
}

std::vector<PadAnswer> answers_of(const char* path, const std::vector<std::string>& lines) {
    std::vector<PadAnswer> answers;
    PadAnswer* current = nullptr;
    bool in_keys = false;
    int number = 0;
    for (const std::string& raw : lines) {
        ++number;
        // A line equal to kSkippedLine ends the current pad, so key lines after it warn instead of
        // filling the pad above.
        if (raw == kSkippedLine) {
            current = nullptr;
            continue;
        }
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (in_keys && !is_section(line)) continue;
        if (is_section(line)) {
            const std::string name = section_name(line);
            current = nullptr;
            if (name == kKeysSection) {
                in_keys = true;  // the player's bindings: not a pad's
                continue;
            }
            in_keys = false;
            if (!usable_name(name)) {
                log_line("read_pad_answers", "WARNING: %s line %d names no pad\n", path, number);
                continue;
            }
            for (PadAnswer& a : answers)
                if (a.name == name) a = PadAnswer{};  // the last section counts
            answers.push_back(PadAnswer{name, -1, -1});
            // current always points at the last element and is reset at each section header before
            // the next push_back.
            current = &answers.back();
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string action = trimmed(line.substr(0, equals));
        int* target = nullptr;
        if (current && action == kChoose) target = &current->choose;
        if (current && action == kGiveUp) target = &current->give_up;
        // Covers a line with no '=', a key outside any pad section, and an action other than the
        // two known ones.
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

}  // namespace

std::vector<PadAnswer> read_pad_answers(const char* path) {
    std::vector<std::string> lines;
    read_controls_lines(path, "read_pad_answers", &lines);
    return answers_of(path, lines);
}

bool save_pad_answer(const char* path, const PadAnswer& answer) {
    const auto button = [](int b) { return b >= 0 && b < kMaxPadButtons; };
    if (!usable_name(answer.name) || !button(answer.choose) || !button(answer.give_up))
        return false;
    std::vector<std::string> old;
    if (!read_controls_lines(path, "read_pad_answers", &old)) return false;
    // Everything but this pad's old section stays as the player left it.
    std::vector<std::string> lines;
    bool in_this_pad = false;
    for (const std::string& line : old) {
        if (line == kSkippedLine) continue;
        const std::string t = trimmed(line);
        // Lines before the first section and sections under other names are kept; every section
        // named like the answer, duplicates included, is dropped.
        if (is_section(t)) in_this_pad = section_name(t) == answer.name;
        if (!in_this_pad) lines.push_back(line);
    }
    // The fresh section goes at the end: a file holding pads A then B, saved for A, ends with B
    // then A.
    lines.push_back("[" + answer.name + "]");
    lines.push_back(std::string(kChoose) + " = " + std::to_string(answer.choose));
    lines.push_back(std::string(kGiveUp) + " = " + std::to_string(answer.give_up));
    return write_controls_lines(path, "save_pad_answer", lines);
}
