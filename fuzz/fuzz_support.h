// What the fuzz targets share: a private scratch folder as the working directory (the
// game directory, where the readers look for their files), quiet progress lines, writing
// an input where a reader will find it, and streams over memory for the readers and
// writers that take a FILE*, so a run costs no file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Makes a fresh folder under $TMPDIR (else /tmp) the working directory and sends the
// program's progress lines to /dev/null, so a run measures the readers, not the terminal.
void enter_scratch_folder();
// Writes `size` bytes to `path` (relative to the working directory).
void write_input_file(const char* path, const uint8_t* data, size_t size);
// A stream that reads the `size` bytes at `data` (which must outlive it); fclose it.
std::FILE* open_input_bytes(const uint8_t* data, size_t size);
// The journal file a journal's body would make: magic, body length, body CRC, the body
// packed, so a target can reach the readers behind the zlib layer.
std::vector<uint8_t> packed_journal(const uint8_t* body, size_t size);
// What `writer` writes into a stream; aborts when the stream cannot be had.
std::string written_text(const std::function<bool(std::FILE*)>& writer, bool* ok = nullptr);
