// A replay journal as a player may hand one over, played back as --verify plays it: the
// header is checked against this program (version, rules, styles, players, settings), and
// a journal it accepts is played headless through the game's own drivers. Whatever the
// bytes hold, the playback refuses with a reason or runs to an end, never reading past a
// record, never waiting for input that cannot come.
//
// The first byte picks what the rest is, as for the journal reader's target: even, the
// file's bytes as they are; odd, a journal's body, packed with a correct length and
// checksum first, so the fuzzer reaches the header's checks and the playback.
#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "display/color_style.h"
#include "display/display.h"
#include "fuzz_support.h"
#include "journal/journal.h"
#include "journal/stream.h"
#include "replay/playback.h"
#include "sound/sound.h"

namespace {

// The program as a playback borrows it: a headless display, the game's data (styles,
// edges, power-piece tiles), the computer players and two boards; no font, as --verify
// may run without one.
PlaybackWorld& world() {
    static PlaybackWorld* w = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(OBRIX_FUZZ_DATA_DIR) != 0 || SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
        screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 32, 0);
        if (!screen) std::abort();
        setup_colors(screen);
        setup_layers(screen);
        if (!std::freopen("/dev/null", "w", stdout)) std::abort();
        auto* made = new PlaybackWorld;
        made->cs = new color_styles(load_color_styles(screen));
        made->ss = new sound_styles(load_sound_styles(0));
        made->computers = AI_Players_Setup();
        made->grids = new Grid[2]();
        return made;
    }();
    return *w;
}

// A run-length count may promise more reads than a fuzzing run has time for (a real
// journal never does): such a stream is checked, not played.
bool playable_in_time(const std::vector<uint8_t>& stream) {
    constexpr int kReads = 1 << 18;
    StreamReader reader(stream);
    uint32_t clock = 0;
    int reads = 0;
    while (reads < kReads && reader.clock(&clock)) ++reads;
    InputRecord event;
    bool got = false;
    for (int polls = 0; polls < kReads && reader.poll(&event, &got); ++polls) ++reads;
    return reads < kReads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    PlaybackWorld& w = world();
    const std::vector<uint8_t> file = (data[0] & 1) ? packed_journal(data + 1, size - 1)
                                                    : std::vector<uint8_t>(data + 1, data + size);
    Journal journal;
    std::string why;
    if (!parse_journal(file.data(), file.size(), &journal, &why)) return 0;
    if (!playback_refusal(journal, w).empty() || !playable_in_time(journal.stream)) return 0;
    play_back(journal, w, PlaybackMode::verify);
    return 0;
}
