// The command line: the input's NUL bytes split it into arguments. A bad argument ends
// the program through the usage message, so each command line is parsed in a child
// process; the child must end with status 0 (parsed) or 1 (usage), never by a signal or a
// sanitizer report. The child's coverage does not reach the fuzzer: the dictionary of
// option names does the guiding.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/options.h"
#include "fuzz_support.h"

namespace {
constexpr int SANITIZER_EXIT = 86;
}

// Sanitizer reports in the child must be told apart from the usage message's status 1.
extern "C" const char* __asan_default_options() { return "exitcode=86"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }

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

    pid_t child = fork();
    if (child < 0) return 0;
    if (child == 0) {
        // The usage message's exit(1) ends the child here, before the fuzzer's own exit
        // hook (registered earlier, so run later) would call it a finding.
        std::atexit([] { _exit(1); });
        set_default_options();
        parse_options(static_cast<int>(args.size()), argv.data());
        if (Options.key_repeat < 1 || Options.key_repeat > 32) _exit(SANITIZER_EXIT);
        _exit(0);
    }
    int status = 0;
    pid_t waited;
    do waited = waitpid(child, &status, 0);  // the fuzzer's timer interrupts waits
    while (waited < 0 && errno == EINTR);
    if (waited != child) __builtin_trap();
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1))
        __builtin_trap();
    return 0;
}
