// The identity file "Obrix.Players" as the reader takes it, from memory; then written out
// and read back.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "players/identity.h"

namespace {
identity_list read_from(const uint8_t* data, size_t size) {
    std::FILE* in = open_input_bytes(data, size);
    identity_list list = read_identities(in);
    std::fclose(in);
    return list;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    identity_list list = read_from(data, size);
    for (const person& p : list.p)
        if (p.level < -IDENTITY_LEVEL_LIMIT || p.level > IDENTITY_LEVEL_LIMIT) __builtin_trap();
    // What is saved reads back as the same players.
    bool ok = false;
    const std::string saved =
        written_text([&list](std::FILE* out) { return write_identities(out, list); }, &ok);
    if (!ok) return 0;
    identity_list again = read_from(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    if (again.p.size() != list.p.size()) __builtin_trap();
    for (size_t i = 0; i < list.p.size(); i++)
        if (again.p[i].name != list.p[i].name || again.p[i].level != list.p[i].level)
            __builtin_trap();
    return 0;
}
