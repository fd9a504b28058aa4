// The preferences file as a player (or anything else) may have left it in HOME, read from
// memory; then the preferences are written out and read again, as the next start of the
// game would.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/bounded_file.h"
#include "core/options.h"
#include "fuzz_support.h"

namespace {
void read_preferences(const uint8_t* data, size_t size) {
    set_default_options();
    BoundedFile in(data, size);
    read_options(in);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_preferences(data, size);
    const OptionsRecord first = Options;
    const std::string saved =
        written_text([&first](std::FILE* out) { return write_options(out, first); });
    read_preferences(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    // What was saved reads back as the same preferences.
    if (std::memcmp(&first, &Options, sizeof first) != 0) __builtin_trap();
    return 0;
}
