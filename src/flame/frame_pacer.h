// When the next flame frame is due: at most FLAME_FRAMES_PER_SECOND frames a second, so
// the fire burns at the same speed on every machine and a waiting screen sleeps between
// frames instead of drawing as fast as the CPU allows.
#pragma once
#include <cstdint>

constexpr int FLAME_FRAMES_PER_SECOND = 60;

class FramePacer {
public:
    // 0 when a frame is due at `now` (and the next one is then scheduled), else the
    // milliseconds until it is. Frames missed while the caller was busy are skipped, not
    // made up in a burst.
    uint32_t wait_before_frame(uint32_t now);

private:
    bool started_ = false;
    uint32_t next_ms_ = 0;  // when the next frame is due ...
    int next_part_ = 0;     // ... plus this many 1/FLAME_FRAMES_PER_SECOND-ths of a ms
};
