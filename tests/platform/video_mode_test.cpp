#include <gtest/gtest.h>

#include "platform/video_mode.h"

#ifdef OBRIX_HANDHELD
TEST(VideoMode, HandheldScreenIsAlwaysFull) {
    EXPECT_EQ(video_mode_flags(1), SDL_FULLSCREEN);
    EXPECT_EQ(video_mode_flags(0), SDL_FULLSCREEN);
}
#else
TEST(VideoMode, DesktopWindowUnlessFullScreenWanted) {
    EXPECT_EQ(video_mode_flags(1), SDL_FULLSCREEN);
    EXPECT_EQ(video_mode_flags(0), 0u);
}
#endif
