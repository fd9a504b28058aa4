// The buttons a player chose for a gamepad the game does not know: the one to choose
// with and the one to give up with, kept in the controls file under the pad's name as the
// system reports it. The file is plain text a person can read and edit:
//
//     [Generic   USB  Joystick]
//     choose = 2
//     give up = 9
//
// A line the reader cannot use (too long, an unknown action, a button out of range, a
// name too long) is logged and skipped; the rest of the file still counts.
#pragma once
#include <string>
#include <vector>

#include "core/controls_lines.h"

// SDL numbers a pad's buttons with one byte; no real pad has more than this.
constexpr int kMaxPadButtons = 64;
// Longer names (and longer lines) are not a pad's: the line is skipped.
constexpr std::size_t kMaxPadNameLength = 127;

struct PadAnswer {
    std::string name;
    int choose = -1, give_up = -1;  // -1 while not given
};

// The pads' answers in the file at `path` (none when it is missing or unreadable); a pad
// named twice keeps its last section.
std::vector<PadAnswer> read_pad_answers(const char* path);
// Writes `answer` under its pad's name, keeping every other line of the file as it was;
// makes the file's folder when needed. False (logged) when the file cannot be written.
bool save_pad_answer(const char* path, const PadAnswer& answer);
