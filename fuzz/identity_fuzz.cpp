// The identity file "Obrix.Players" in the game directory, read and written back.
#include <cstdint>

#include "fuzz_support.h"
#include "players/identity.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_input_file(IDENTITY_FILE, data, size);
    identity_list list = load_identity_file();
    for (const person& p : list.p)
        if (p.level < -IDENTITY_LEVEL_LIMIT || p.level > IDENTITY_LEVEL_LIMIT) __builtin_trap();
    // What is saved reads back as the same players.
    if (!save_identity_file(list)) return 0;
    identity_list again = load_identity_file();
    if (again.p.size() != list.p.size()) __builtin_trap();
    for (size_t i = 0; i < list.p.size(); i++)
        if (again.p[i].name != list.p[i].name || again.p[i].level != list.p[i].level)
            __builtin_trap();
    return 0;
}
