/*
 * Helpers the fuzz targets share. Each failure to get a folder, file or stream aborts the run
 * instead of returning an error, so a target never carries on with a half-made setup.
 */
#include "fuzz_support.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

void enter_scratch_folder() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills in the trailing XXXXXX in place,
    // which is why it is handed the string's writable buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/obrix-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) std::abort();
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

void write_input_file(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    // An empty input leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

std::FILE* open_input_bytes(const uint8_t* data, size_t size) {
    // fmemopen takes a non-const buffer, but the stream is opened for reading only.
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!f) std::abort();
    return f;
}

std::string written_text(const std::function<bool(std::FILE*)>& writer, bool* ok) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    if (!f) std::abort();
    const bool wrote = writer(f);
    // open_memstream sets buffer and size only on fflush or fclose, so the text is taken after
    // closing. The buffer then belongs to the caller and is freed with free.
    std::fclose(f);
    if (ok) *ok = wrote;
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

namespace {
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    // Little-endian: 0x01020304 is pushed as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

// The file a body would have: magic, body length, body CRC, the packed body.
std::vector<uint8_t> packed_journal(const uint8_t* body, size_t size) {
    std::vector<uint8_t> out = {'O', 'B', 'R', 'I', 'X', 'J', 'N', 'L'};
    put_u32(out, static_cast<uint32_t>(size));
    // The CRC covers the unpacked body.
    put_u32(out, static_cast<uint32_t>(crc32(0, body, static_cast<uInt>(size))));
    // The output first grows to zlib's worst-case size; compress2 writes the real packed size
    // back, and the vector is trimmed to it. Level 1 is zlib's fastest setting.
    uLongf packed_size = compressBound(size);
    const size_t prefix = out.size();
    out.resize(prefix + packed_size);
    compress2(out.data() + prefix, &packed_size, body, size, 1);
    out.resize(prefix + packed_size);
    return out;
}
