// Watching kept games from inside the game: the list of kept journals, newest first, and
// what choosing in it does.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "display/display.h"
#include "playback_fixture.h"
#include "replay/replay_chooser.h"

namespace {

using KeptReplays = PlaybackWorldTest;

// Text of the latest notice the observer saw; it is cleared before each case so that a case
// expecting no notice can check it stays empty.
std::string notice_seen;
// Set when a notice appears and cleared once answered, so each notice gets one Space from the
// sleep hook.
bool notice_waiting = false;

// A notice is answered with Space once it waits (presses made before it appeared do not
// count).
void answer_notice_on_sleep(uint32_t) {
    // This is installed as the clock's sleep hook below. With no notice waiting it pushes nothing,
    // which leaves the keys a case queued for the list and the viewer.
    if (!notice_waiting) return;
    notice_waiting = false;
    SDL_Event ev = key_press(SDLK_SPACE);
    SDL_PushEvent(&ev);
}

// Worked cases: in the time part dashes become colons, and in the game type dashes become spaces.
// A name outside the date_time_type pattern, or one with an empty type, shows as its stem without
// ".journal".
TEST(ReplayLabel, FileNamesReadAsDateTimeAndGameType) {
    const struct {
        const char* file;
        const char* label;
    } cases[] = {
        {"2026-12-14_00-28-59_person-vs-computer.journal",
         "2026-12-14 00:28:59 person vs computer"},
        {"2026-12-14_00-28-59_single.journal", "2026-12-14 00:28:59 single"},
        {"my-game.journal", "my-game"},
        {"2026-12-14_00-28-59_.journal", "2026-12-14_00-28-59_"},
    };
    for (const auto& c : cases) EXPECT_EQ(replay_label(c.file), c.label) << c.file;
}

TEST_F(KeptReplays, TheChosenGamePlaysAndEscapeOrAnUnplayableOneComesBack) {
    // Golden journals supply the contents of playable files. A case giving an empty source gets
    // the text "junk" instead, which makes it a damaged file.
    const std::string golden_single = std::string(OBRIX_GOLDEN_DIR) + "/single.journal";
    const std::string golden_two = std::string(OBRIX_GOLDEN_DIR) + "/two-players.journal";
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> kept;  // file name, contents' source
        std::vector<SDLKey> keys;
        const char* played;  // the file name chosen, or "" when none
        const char* notice;  // part of the notice shown, or "" when none
    } cases[] = {
        {"nothing kept", {}, {}, "", "No games kept yet."},
        {"Escape at the list",
         {{"2026-01-01_10-00-00_single.journal", golden_single}},
         {SDLK_ESCAPE},
         "",
         ""},
        {"the newest first; Escape stops it",
         {{"2026-01-01_10-00-00_single.journal", golden_single},
          {"2026-02-01_10-00-00_two-players.journal", golden_two}},
         {SDLK_RETURN, SDLK_ESCAPE},
         "2026-02-01_10-00-00_two-players.journal",
         ""},
        {"a damaged one",
         {{"2026-01-01_10-00-00_single.journal", golden_single},
          {"2026-03-01_10-00-00_single.journal", ""}},
         {SDLK_RETURN},
         "2026-03-01_10-00-00_single.journal",
         "Cannot play this game back: not a journal."},
    };
    // The observer records each notice and marks it waiting. That is what lets
    // answer_notice_on_sleep dismiss it with Space, since no case queues a key for it.
    set_notice_observer([](const char* message, int) {
        notice_seen = message ? message : "";
        notice_waiting = true;
    });
    set_clock_hooks({nullptr, answer_notice_on_sleep, nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh temporary folder, so files kept by one case never appear in the
        // next case's list.
        TempDir dir;
        const std::string folder = dir.file("replays");
        mkdir(folder.c_str(), 0777);
        for (const auto& [name, source] : c.kept)
            write_text_file(folder + "/" + name, source.empty() ? "junk" : read_text_file(source));
        notice_seen.clear();
        SDL_Event ev;
        // Drain events left over from an earlier case, such as an unused Space, so that only this
        // case's keys are read.
        while (SDL_PollEvent(&ev)) {
        }
        // All keys are queued before the chooser runs. In the newest-first case, Return picks the
        // top entry, the February file, and Escape then stops its playback.
        for (SDLKey key : c.keys) {
            ev = key_press(key);
            SDL_PushEvent(&ev);
        }
        // Output printed while choosing and playing is swallowed; only the returned path and the
        // notice are checked.
        testing::internal::CaptureStdout();
        const std::string played = watch_kept_replays(folder, world());
        testing::internal::GetCapturedStdout();
        // watch_kept_replays returns the full path of the file it tried to play, or an empty
        // string when nothing was chosen. The damaged case still returns its path.
        EXPECT_EQ(played, *c.played ? folder + "/" + c.played : "");
        if (*c.notice) {
            EXPECT_NE(notice_seen.find(c.notice), std::string::npos) << notice_seen;
        } else {
            EXPECT_EQ(notice_seen, "");
        }
        // Escape backs out of the list or the viewer only; it must never turn into a request to
        // quit the game.
        EXPECT_FALSE(quit_requested());
    }
    // Restore the observer and the clock hooks so that later tests see neither.
    set_notice_observer(nullptr);
    reset_clock_hooks();
}

}  // namespace
