// The preferences file as a player (or anything else) may have left it in HOME; then
// the preferences are written back and read again, as the next start of the game would.
#include <cstdint>
#include <cstring>

#include "core/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_input_file("obrixrc", data, size);
    load_options("obrixrc");
    OptionsRecord first = Options;
    save_options("obrixrc");
    load_options("obrixrc");
    // What was saved reads back as the same preferences.
    if (std::memcmp(&first, &Options, sizeof first) != 0) __builtin_trap();
    return 0;
}
