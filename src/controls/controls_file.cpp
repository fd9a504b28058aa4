#include "controls/controls_file.h"

#include <iterator>

#include "core/log.h"

namespace {

const char* const kReader = "read_bindings";

// One usable line of the section: the action and the triggers it names, by kind (an
// empty list leaves that kind as it was).
struct KeysLine {
    int number;
    Action action;
    std::vector<Trigger> by_kind[2];
};

std::vector<std::string> split_names(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        names.push_back(trimmed(text.substr(start, comma - start)));
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

// The line's action and triggers, or false (logged) when it has none to use.
bool read_keys_line(const char* path, int number, const std::string& line, KeysLine* out) {
    const std::size_t equals = line.find('=');
    const std::string name = trimmed(line.substr(0, equals));
    if (equals == std::string::npos || !action_of_file_name(name, &out->action)) {
        log_line(kReader, "WARNING: %s line %d names no action; skipped\n", path, number);
        return false;
    }
    const std::string given = trimmed(line.substr(equals + 1));
    if (given.empty()) {
        log_line(kReader, "WARNING: %s line %d leaves %s with nothing; its default kept\n", path,
                 number, name.c_str());
        return false;
    }
    for (const std::string& trigger_text : split_names(given)) {
        Trigger t;
        if (!trigger_of_name(trigger_text, &t)) {
            log_line(kReader,
                     "WARNING: %s line %d: \"%s\" is no key or pad button; %s keeps its "
                     "default\n",
                     path, number, trigger_text.c_str(), name.c_str());
            return false;
        }
        std::vector<Trigger>& list = out->by_kind[static_cast<int>(t.kind)];
        bool seen = false;
        for (const Trigger& u : list) seen = seen || u == t;
        if (!seen) list.push_back(t);
    }
    out->number = number;
    return true;
}

std::vector<KeysLine> keys_lines(const char* path, const std::vector<std::string>& lines) {
    std::vector<KeysLine> found;
    bool in_keys = false;
    int number = 0;
    for (const std::string& raw : lines) {
        ++number;
        if (raw == kSkippedLine) continue;  // reported; the lines after it still count
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (is_section(line)) {
            in_keys = section_name(line) == kKeysSection;
            continue;
        }
        KeysLine got;
        if (in_keys && read_keys_line(path, number, line, &got)) found.push_back(got);
    }
    return found;
}

void apply(const KeysLine& line, Bindings* bindings) {
    for (Trigger::Kind kind : {Trigger::Kind::Key, Trigger::Kind::Pad}) {
        const std::vector<Trigger>& triggers = line.by_kind[static_cast<int>(kind)];
        if (triggers.empty()) continue;
        bindings->replace(line.action, kind, triggers);
    }
}

// The file's lines overlaid on the defaults all at once (two actions may swap keys), then
// the action of the last line that clashes goes back to its defaults, until nothing
// clashes. Each action is checked once a round, by its last line, however long the file.
Bindings overlaid(const char* path, const std::vector<std::string>& lines) {
    const std::vector<KeysLine> found = keys_lines(path, lines);
    Bindings bindings;
    for (const KeysLine& line : found) apply(line, &bindings);
    std::vector<KeysLine> last;  // each action's last line, in the file's order
    for (auto line = found.rbegin(); line != found.rend(); ++line) {
        bool seen = false;
        for (const KeysLine& l : last) seen = seen || l.action == line->action;
        if (!seen) last.insert(last.begin(), *line);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (auto line = last.rbegin(); line != last.rend(); ++line) {
            const std::string why = bindings.clash(line->action);
            if (why.empty()) continue;
            log_line(kReader, "WARNING: %s line %d: %s cannot be bound so: %s; its default kept\n",
                     path, line->number, action_file_name(line->action), why.c_str());
            bindings.reset(line->action, Trigger::Kind::Key);
            bindings.reset(line->action, Trigger::Kind::Pad);
            last.erase(std::next(line).base());
            changed = true;
            break;
        }
    }
    return bindings;
}

std::string line_of(const Bindings& bindings, Action action) {
    std::string names;
    for (Trigger::Kind kind : {Trigger::Kind::Key, Trigger::Kind::Pad}) {
        if (bindings.is_default(action, kind)) continue;
        for (const Trigger& t : bindings.triggers(action, kind))
            names += (names.empty() ? "" : ", ") + trigger_name(t);
    }
    return names.empty() ? "" : std::string(action_file_name(action)) + " = " + names;
}

}  // namespace

Bindings read_bindings(const char* path) {
    std::vector<std::string> lines;
    read_controls_lines(path, kReader, &lines);
    return overlaid(path, lines);
}

bool save_bindings(const char* path, const Bindings& bindings) {
    std::vector<std::string> old;
    if (!read_controls_lines(path, kReader, &old)) return false;
    // Every line but the old section's stays as the player left it.
    std::vector<std::string> lines;
    bool in_keys = false;
    for (const std::string& line : old) {
        const std::string t = trimmed(line);
        if (is_section(t)) in_keys = section_name(t) == kKeysSection;
        if (!in_keys) lines.push_back(line);
    }
    std::vector<std::string> section;
    for (int a = 0; a < kActionCount; ++a) {
        const std::string line = line_of(bindings, static_cast<Action>(a));
        if (!line.empty()) section.push_back(line);
    }
    if (!section.empty()) {
        lines.push_back(std::string("[") + kKeysSection + "]");
        lines.insert(lines.end(), section.begin(), section.end());
    }
    return write_controls_lines(path, "save_bindings", lines);
}
