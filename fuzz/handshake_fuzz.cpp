// The opening exchange as a peer may send it: the four settings, then its level, colour
// style and name. The first input byte picks the settings we offer, so the fuzzer can
// reach both the agreeing and the mismatching paths.
#include <cstdint>

#include "fuzz_support.h"
#include "net/handshake.h"
#include "net/wire.h"
#include "peer_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    PeerStream peer(data + 1, size - 1);
    HandshakeSettings ours{7 + (pick & 1), 7, (pick >> 1) & 1, (pick >> 2) & 1, 3, 0, "Fuzz"};
    PeerIntroduction theirs;
    HandshakeOutcome outcome = exchange_handshake(peer.connection(), ours, &theirs);
    if (outcome.kind == HandshakeOutcome::Agreed &&
        !name_length_acceptable(static_cast<int32_t>(theirs.name.size())))
        __builtin_trap();
    if (outcome.kind != HandshakeOutcome::Agreed && outcome.message.empty()) __builtin_trap();
    return 0;
}
