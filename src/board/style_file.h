// What the piece and colour loaders share: the files of "styles/", read within bounds so
// that no damaged or hostile file can hang the game or make it grow.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/bounded_file.h"

// Far above any real style; a larger file is rejected unread.
constexpr long MAX_STYLE_FILE_BYTES = 1024 * 1024;
// Style lines are read into buffers of this many bytes.
constexpr std::size_t STYLE_LINE_BUFFER = 2048;

// True when `file` is open; otherwise logs (as `function`) why `path` was not read.
bool style_file_open(const BoundedFile& file, const char* function, const char* path);
// The first line: the style's name, cut to what fits a line buffer. False when the file
// ends before the line does.
bool read_style_name(BoundedFile& file, std::string& name);
// The first line that is not all white space must hold a decimal integer that fits an int
// and nothing else.
bool read_style_count(BoundedFile& file, int* count);
// True when the first occurrence of `suffix` in the name is at its very end.
bool has_style_suffix(const char* entry_name, const char* suffix);
// Qualifying entry names of "styles/", in directory order.
std::vector<std::string> list_style_files(const char* suffix);
