// The controls file as a player (or anything else) may have left it; each pad's answer
// read is then saved again, and the file read once more, as the next start would.
#include <cstdint>
#include <vector>

#include "core/pad_answers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_input_file("controls", data, size);
    const std::vector<PadAnswer> first = read_pad_answers("controls");
    for (const PadAnswer& a : first) {
        const bool whole = a.choose >= 0 && a.give_up >= 0;
        // A complete answer is saved; what was saved reads back as it was.
        if (save_pad_answer("controls", a) != whole) __builtin_trap();
        if (!whole) continue;
        bool found = false;
        for (const PadAnswer& b : read_pad_answers("controls"))
            if (b.name == a.name) found = b.choose == a.choose && b.give_up == a.give_up;
        if (!found) __builtin_trap();
    }
    return 0;
}
