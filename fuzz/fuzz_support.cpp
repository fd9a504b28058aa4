#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void enter_scratch_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/obrix-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) std::abort();
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

void write_input_file(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

std::FILE* open_input_bytes(const uint8_t* data, size_t size) {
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
    std::fclose(f);
    if (ok) *ok = wrote;
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
