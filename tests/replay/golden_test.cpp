// The golden journals of tests/replays played back: any change of a rule that alters a
// real game fails here. scripts/rerecord-golden.sh records them again after a change
// made on purpose and says which games changed. They hold what the players did, not the
// keys: the handheld plays the ones recorded with a desktop's keys (F1, p) too.
#include <string>
#include <vector>

#include "controls/bindings.h"
#include "playback_fixture.h"

namespace {

using GoldenJournals = PlaybackWorldTest;

// A player of this machine who moved every key of a game elsewhere: no journal heeds it.
Bindings moved_keys() {
    Bindings b;
    const Action actions[] = {Action::P1Left, Action::P1Right, Action::P1Rotate, Action::P1Drop,
                              Action::P2Left, Action::P2Right, Action::P2Rotate, Action::P2Drop,
                              Action::Pause,  Action::GiveUp,  Action::Help};
    SDLKey key = SDLK_F2;
    for (Action a : actions) {
        EXPECT_EQ(b.bind(a, key_trigger(key)), "");
        key = static_cast<SDLKey>(key + 1);
    }
    return b;
}

TEST_F(GoldenJournals, EveryRecordedGameComesOutTheSame) {
    use_bindings(moved_keys());
    const std::vector<std::string> files = journal_files(OBRIX_GOLDEN_DIR);
    ASSERT_GE(files.size(), 10u) << "golden journals missing from " << OBRIX_GOLDEN_DIR;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Journal j = load(path);
        EXPECT_EQ(j.header.input, JournalInput::actions);
        ASSERT_EQ(playback_refusal(j, world()), "");
        ASSERT_FALSE(j.games.empty());
        PlaybackReport report = quietly(j);
        EXPECT_TRUE(report.ran_as_recorded);
        EXPECT_EQ(report.first_difference, 0);
        EXPECT_EQ(report.games, j.games);
        EXPECT_EQ(bindings_in_use().key_button(InputContext::Game, SDLK_F2, false), BUTTON_P1_LEFT)
            << "the machine's own bindings are back";
    }
    use_bindings(Bindings());
}

}  // namespace
