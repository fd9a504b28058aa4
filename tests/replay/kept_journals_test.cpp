// Keeping the newest journals in a replays folder that someone else may have arranged: only
// the game's own journals in the folder itself are ever removed, never the one just written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "journal/stream.h"
#include "replay/recorder.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

// A journal kept at 2023-11-14 22:13:20 UTC; returns its path.
std::string keep_one(const std::string& folder) {
    Journal j;
    j.header.game_type = 0;
    j.stream = StreamWriter().finish();
    FakeClock::install();
    FakeClock::wall = 1700000000;
    testing::internal::CaptureStdout();
    const std::string path = keep_journal(j, folder);
    testing::internal::GetCapturedStdout();
    FakeClock::uninstall();
    return path;
}

// `count` journals named as the game names them, in the given year, one second apart.
void game_journals(const std::string& folder, const char* year, int count) {
    for (int i = 0; i < count; i++)
        write_text_file(folder + "/" + year + "-01-01_00-00-" + (i < 10 ? "0" : "") +
                            std::to_string(i) + "_single.journal",
                        "x");
}

size_t entries(const std::string& folder) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class KeptJournalsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        mkdir(folder.c_str(), 0777);
    }
    TempDir dir;
    const std::string folder = dir.file("replays");
};

TEST_F(KeptJournalsFolder, OnlyTheGamesOwnRegularFilesGoAndTheOldestFirst) {
    game_journals(folder, "2000", KEPT_JOURNALS);
    // Files of other kinds or names, and a link to a player's journal elsewhere.
    const std::string own = write_text_file(dir.file("my-best-game.journal"), "mine");
    write_text_file(folder + "/my-best-game.journal", "mine too");
    write_text_file(folder + "/2000-01-01_00-00-00_single.journal.txt", "notes");
    write_text_file(folder + "/1999-01-01_00-00-00_chess.journal", "not a game type");
    ASSERT_EQ(symlink(own.c_str(), (folder + "/1999-01-01_00-00-00_single.journal").c_str()), 0);
    fs::create_directory(folder + "/1999-01-01_00-00-01_single.journal");
    const std::string kept = keep_one(folder);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(folder + "/2000-01-01_00-00-00_single.journal")) << "the oldest went";
    EXPECT_TRUE(fs::exists(folder + "/2000-01-01_00-00-01_single.journal"));
    EXPECT_EQ(read_text_file(own), "mine");
    EXPECT_EQ(entries(folder), static_cast<size_t>(KEPT_JOURNALS + 5));
}

TEST_F(KeptJournalsFolder, JournalsDatedInTheFutureNeverEvictTheNewOne) {
    game_journals(folder, "2099", KEPT_JOURNALS);
    const std::string first = keep_one(folder);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(entries(folder), static_cast<size_t>(KEPT_JOURNALS));
    // The next game's journal keeps the first company: the future-dated ones go first.
    fs::rename(first, folder + "/2023-11-14_22-13-19_single.journal");
    const std::string second = keep_one(folder);
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(folder + "/2023-11-14_22-13-19_single.journal"));
    EXPECT_EQ(entries(folder), static_cast<size_t>(KEPT_JOURNALS));
}

TEST_F(KeptJournalsFolder, AFolderReachedThroughALinkLosesNothing) {
    // A player's own folder of journals, named as the game names them.
    const std::string theirs = dir.file("saved");
    mkdir(theirs.c_str(), 0777);
    game_journals(theirs, "2000", KEPT_JOURNALS + 5);
    fs::remove(folder);
    ASSERT_EQ(symlink(theirs.c_str(), folder.c_str()), 0);
    const std::string kept = keep_one(folder);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(entries(theirs), static_cast<size_t>(KEPT_JOURNALS + 6));
}

}  // namespace
