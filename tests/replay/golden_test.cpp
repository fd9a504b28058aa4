// The golden journals of tests/replays played back: any change of a rule that alters a
// real game fails here. scripts/rerecord-golden.sh records them again after a change
// made on purpose and says which games changed.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/bounded_file.h"
#include "replay/playback.h"
#include "support.h"

namespace {

class GoldenJournals : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        init_test_display(32);
        load_installed_styles(&pieces, &colors, &sounds);
        testing::internal::CaptureStdout();
        computers = AI_Players_Setup();
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() {
        release_ai_players(computers);
        release_installed_styles(&pieces, &colors, &sounds);
        for (Grid& g : grids) release_grid(&g);
    }

    static PlaybackWorld world() {
        PlaybackWorld w;
        w.cs = &colors;
        w.ss = &sounds;
        w.computers = computers;
        w.grids = grids;
        return w;
    }

    static Journal load(const std::string& path) {
        std::vector<unsigned char> bytes;
        OpenFault fault;
        Journal j;
        std::string why;
        EXPECT_TRUE(read_whole_file(path.c_str(), static_cast<long>(MAX_JOURNAL_FILE_BYTES),
                                    &bytes, &fault));
        EXPECT_TRUE(parse_journal(bytes.data(), bytes.size(), &j, &why)) << path << ": " << why;
        return j;
    }

    static std::vector<std::string> golden_files() {
        std::vector<std::string> files;
        if (DIR* d = opendir(OBRIX_GOLDEN_DIR)) {
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                if (name.size() > 8 && name.substr(name.size() - 8) == ".journal")
                    files.push_back(std::string(OBRIX_GOLDEN_DIR) + "/" + name);
            }
            closedir(d);
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static inline piece_styles pieces;
    static inline color_styles colors;
    static inline sound_styles sounds;
    static inline AI_Players* computers = nullptr;
    static inline Grid grids[2] = {};
};

TEST_F(GoldenJournals, EveryRecordedGameComesOutTheSame) {
    const std::vector<std::string> files = golden_files();
    ASSERT_GE(files.size(), 8u) << "golden journals missing from " << OBRIX_GOLDEN_DIR;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Journal j = load(path);
        ASSERT_EQ(playback_refusal(j, world()), "");
        ASSERT_FALSE(j.games.empty());
        testing::internal::CaptureStdout();  // the computer players' diagnostics
        PlaybackReport report = play_back(j, world(), PlaybackMode::verify);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(report.ran_as_recorded);
        EXPECT_EQ(report.first_difference, 0);
        EXPECT_EQ(report.games, j.games);
    }
}

}  // namespace
