// The golden journals of tests/replays played back: any change of a rule that alters a
// real game fails here. scripts/rerecord-golden.sh records them again after a change
// made on purpose and says which games changed. They hold what the players did, not the
// keys: the handheld plays the ones recorded with a desktop's keys (F1, p) too.
#include <string>
#include <vector>

#include "playback_fixture.h"

namespace {

using GoldenJournals = PlaybackWorldTest;

TEST_F(GoldenJournals, EveryRecordedGameComesOutTheSame) {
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
    }
}

}  // namespace
