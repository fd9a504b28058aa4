// Loaded before the game (LD_PRELOAD) so that its clock of seconds, and so the seeds of
// its boards and pieces, stand still at OBRIX_FIXED_TIME: the same keys then play the
// same game on every run.
#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* t) {
    const char* fixed = std::getenv("OBRIX_FIXED_TIME");
    const time_t now = fixed ? static_cast<time_t>(std::strtoll(fixed, nullptr, 10)) : 0;
    if (t) *t = now;
    return now;
}
