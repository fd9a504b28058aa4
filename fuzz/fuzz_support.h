// What the fuzz targets share: a private scratch folder as the working directory (the
// game directory, where the readers look for their files), quiet progress lines, and
// writing an input where a reader will find it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes a fresh folder under $TMPDIR (else /tmp) the working directory and sends the
// program's progress lines to /dev/null, so a run measures the readers, not the terminal.
void enter_scratch_folder();
// Writes `size` bytes to `path` (relative to the working directory).
void write_input_file(const char* path, const uint8_t* data, size_t size);
