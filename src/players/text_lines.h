// Reading and writing the game's small line-based text files.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Reads the next line into `line` without its newline, keeping at most limit - 1 bytes
// (as fgets into a buffer of `limit` bytes would) and dropping the rest of a longer line,
// so one line of the file is always one record. Returns false at the end of the file; a
// last line without its newline reaches the end and does not count.
bool read_record_line(std::FILE* in, std::string* line, std::size_t limit);

// The leading decimal number of `text` as "%d" reads it (0 when there is none), brought
// into lo..hi instead of overflowing.
int leading_number(const std::string& text, int lo, int hi);

// Writes `text` with its newlines turned into spaces, so that what is written as one
// record stays one line (no newline added; NUL bytes are written too).
bool put_one_line(std::FILE* out, const std::string& text);
