// The controls file as a player (or anything else) may have left it; each pad's answer
// read is then saved again, and the file read once more, as the next start would. The
// player's bindings read from it are whole (every action keeps a key, no key makes two
// actions of one context), and saving them keeps the pads' answers and reads back the same.
#include <cstdint>
#include <vector>

#include "controls/controls_file.h"
#include "core/pad_answers.h"
#include "fuzz_support.h"

namespace {

void check_pads(const std::vector<PadAnswer>& first) {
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
}

bool same_triggers(const Bindings& a, const Bindings& b) {
    for (int i = 0; i < kActionCount; ++i)
        for (Trigger::Kind kind : {Trigger::Kind::Key, Trigger::Kind::Pad})
            if (a.triggers(static_cast<Action>(i), kind) !=
                b.triggers(static_cast<Action>(i), kind))
                return false;
    return true;
}

void check_bindings() {
    const Bindings read = read_bindings("controls");
    for (int i = 0; i < kActionCount; ++i)
        if (!read.clash(static_cast<Action>(i)).empty()) __builtin_trap();
    const std::size_t pads = read_pad_answers("controls").size();
    if (!save_bindings("controls", read)) __builtin_trap();
    if (!same_triggers(read_bindings("controls"), read)) __builtin_trap();
    if (read_pad_answers("controls").size() != pads) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_input_file("controls", data, size);
    check_pads(read_pad_answers("controls"));
    write_input_file("controls", data, size);
    check_bindings();
    return 0;
}
