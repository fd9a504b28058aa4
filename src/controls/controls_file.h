// The player's bindings in the controls file (core/pad_answers.h has its path), under a
// section of their own beside the pads' sections, one action a line, its triggers
// separated by commas:
//
//     [keys]
//     p1.rotate = Space
//     menu.choose = Return, Pad South
//
// Only what differs from the defaults is written. A line the reader cannot use (too long,
// an unknown action, a name of no key, a key another action of the same context has, an
// action left with nothing) is logged and that action keeps its default; the rest counts.
#pragma once
#include "controls/bindings.h"
#include "core/controls_lines.h"

// The defaults overlaid by the file at `path` (the defaults alone when it is missing).
Bindings read_bindings(const char* path);
// Writes the bindings' section, keeping every other line of the file as it was; makes the
// file's folder when needed. False (logged) when the file cannot be written.
bool save_bindings(const char* path, const Bindings& bindings);
