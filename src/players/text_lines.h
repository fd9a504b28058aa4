// Writing the game's small line-based text files (they are read with core/bounded_file's
// line reader and core/decimal's numbers).
#pragma once
#include <cstdio>
#include <string>

// Writes `text` with its newlines turned into spaces, so that what is written as one
// record stays one line (no newline added; NUL bytes are written too).
bool put_one_line(std::FILE* out, const std::string& text);
