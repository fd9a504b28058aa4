/*
 * Checks video_mode_flags: with the handheld record it gives SDL_FULLSCREEN whatever is asked, and
 * with the desktop record only when asked with 1.
 */
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/video_mode.h"
#include "support.h"

TEST(VideoMode, HandheldScreenIsAlwaysFullADesktopsAWindowUnlessFullScreenWanted) {
    KeepPlatform keep;
    Platform = HANDHELD_BEHAVIOUR;
    EXPECT_EQ(video_mode_flags(1), SDL_FULLSCREEN);
    EXPECT_EQ(video_mode_flags(0), SDL_FULLSCREEN);
    Platform = DESKTOP_BEHAVIOUR;
    EXPECT_EQ(video_mode_flags(1), SDL_FULLSCREEN);
    EXPECT_EQ(video_mode_flags(0), 0u);
}
