#include "flame/frame_pacer.h"

uint32_t FramePacer::wait_before_frame(uint32_t now) {
    // A frame period is 1000/60 ms: whole milliseconds plus a remainder carried in parts.
    const int step_ms = 1000 / FLAME_FRAMES_PER_SECOND;
    // The first frame, or a clock that went back (a test's), starts the schedule now.
    if (!started_ || static_cast<int32_t>(next_ms_ - now) > step_ms + 1) {
        started_ = true;
        next_ms_ = now;
        next_part_ = 0;
    }
    const int32_t ahead = static_cast<int32_t>(next_ms_ - now);
    if (ahead > 0) return static_cast<uint32_t>(ahead);
    next_ms_ += step_ms;
    next_part_ += 1000 % FLAME_FRAMES_PER_SECOND;
    if (next_part_ >= FLAME_FRAMES_PER_SECOND) {
        next_part_ -= FLAME_FRAMES_PER_SECOND;
        ++next_ms_;
    }
    // Behind by more than a frame (a game or a chooser ran meanwhile): start afresh.
    if (static_cast<int32_t>(next_ms_ - now) <= 0) {
        next_ms_ = now + step_ms;
        next_part_ = 0;
    }
    return 0;
}
