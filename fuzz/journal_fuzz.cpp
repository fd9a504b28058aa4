// A replay journal as a player may hand one over: damaged, truncated or made up. The
// reader must refuse it with a reason, or give a journal whose input records play back
// without reading past their end.
//
// The first byte picks what the rest is: even, the file's bytes as they are; odd, a
// journal's body, which the target packs with a correct length and checksum first, so the
// fuzzer reaches the header, trailer and record readers behind the zlib layer.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "journal/journal.h"
#include "journal/stream.h"

namespace {

// Reads records of every kind, as a playback would; a run-length count may promise more
// reads than any game makes, so each kind stops after a bounded number.
void play_back(const std::vector<uint8_t>& stream) {
    constexpr int kReads = 1 << 16;
    StreamReader reader(stream);
    uint32_t clock = 0;
    for (int i = 0; i < kReads && reader.clock(&clock); ++i) {
    }
    int64_t seconds = 0;
    for (int i = 0; i < kReads && reader.wall(&seconds); ++i) {
    }
    InputRecord event;
    bool got = false;
    for (int i = 0; i < kReads && reader.poll(&event, &got); ++i) {
    }
    bool answer = false;
    for (int i = 0; i < kReads && reader.pending(&answer); ++i) {
    }
    // Receives and sends in turn, so every kind of peer record is reached.
    uint8_t chunk[64];
    StreamReader::PeerAnswer peer_answer;
    for (int i = 0; i < kReads; ++i) {
        bool read = i % 3 ? reader.peer_receive(chunk, sizeof chunk, &peer_answer)
                          : reader.peer_send(&peer_answer);
        if (!read) break;
    }
    (void)reader.finished();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> file = (data[0] & 1) ? packed_journal(data + 1, size - 1)
                                              : std::vector<uint8_t>(data + 1, data + size);
    Journal journal;
    std::string why;
    if (!parse_journal(file.data(), file.size(), &journal, &why)) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    play_back(journal.stream);
    return 0;
}
