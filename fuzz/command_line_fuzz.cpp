// The command line: the input's NUL bytes split it into arguments, read in the process
// itself (a refused command line is the usage message's case, which the game shows before
// it ends). What is read stays within the rules: the key repeat from 1 to 32, the window's
// enlargement from 0 to 4.
#include <cstdint>
#include <string>
#include <vector>

#include "core/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"obrix"};
    std::string current;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    set_default_options();
    replay_request = ReplayRequest{};
    debug_keys = false;
    window_scale = 0;
    parse_arguments(static_cast<int>(args.size()), argv.data());
    if (Options.key_repeat < 1 || Options.key_repeat > 32) __builtin_trap();
    if (window_scale < 0 || window_scale > 4) __builtin_trap();
    return 0;
}
