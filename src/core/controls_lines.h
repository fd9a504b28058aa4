// The controls file as lines, shared by its sections' readers (the pads' answers, the
// player's bindings): read bounded, each saved with every other line kept as it was.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// $XDG_CONFIG_HOME/obrix/controls when that variable is an absolute path, else
// ~/.config/obrix/controls.
std::string controls_file_path();

// The section of the player's bindings (controls/controls_file.h); every other section is
// a pad's.
extern const char* const kKeysSection;

// Stands for a line too long to be read among the lines read: no line read can hold a
// newline. It ends the section it is in.
extern const char* const kSkippedLine;

// The file's lines, a line too long to be ours reported (as `who`) and kept as
// kSkippedLine; false when the file is there but cannot be read, so a save must not
// replace it. A missing file has no lines.
bool read_controls_lines(const char* path, const char* who, std::vector<std::string>* lines);
// Writes `lines` (skipped lines left out) safely, making the file's folder when needed;
// false (logged as `who`) when it cannot.
bool write_controls_lines(const char* path, const char* who, const std::vector<std::string>& lines);

std::string trimmed(const std::string& s);
// "[name]": a section's first line.
bool is_section(const std::string& trimmed_line);
std::string section_name(const std::string& trimmed_line);
