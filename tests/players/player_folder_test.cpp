// The players' folder: the first run takes over the game directory's files, later runs
// keep their own, the default lies under ~/.local/share, and a folder that cannot be made
// leaves the files in the game directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/behaviour.h"
#include "platform/player_files.h"
#include "players/high_scores.h"
#include "players/identity.h"
#include "support.h"

namespace {

// Exactly what `write_identities` produces for one player, level 7 named Bob, so a file comparison
// shows whether it was copied or left byte for byte.
const char* const kBob =
    "# Velmora Tumblor Identity File\n#\n# Format:\n#[level] [name] (no space before level, "
    "one space after)\n7 Bob\n";

class PlayerFolder : public ::testing::Test {
protected:
    // Restores `HOME` and drops `XDG_DATA_HOME`, both of which tests change, so the next test
    // starts from the same environment.
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        if (home_) setenv("HOME", home_->c_str(), 1);
    }
    void SetUp() override {
        // Held through a pointer because `HOME` may be unset, in which case nothing is restored.
        if (const char* h = std::getenv("HOME")) home_ = std::make_unique<std::string>(h);
        // Either build's folder, whichever this build is.
        Platform.players_folder_of_their_own = !handheld_case_;
    }
    bool handheld_case_ = false;
    KeepPlatform platform_;
    std::unique_ptr<std::string> home_;
    // The game directory is the temporary current directory; `data_` stands in for the data home.
    InTempDir game_;
    TempDir data_;
};

TEST_F(PlayerFolder, FirstRunTakesOverTheGameDirectorysFilesLaterRunsKeepTheirOwn) {
    // Only the identity file exists in the game directory, so only it can be taken over.
    write_text_file("Obrix.Players", kBob);
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    testing::internal::CaptureStdout();
    choose_player_folder();
    const std::string said = testing::internal::GetCapturedStdout();
    const std::string folder = data_.file("obrix");
    EXPECT_NE(said.find("kept in [" + folder + "]"), std::string::npos) << said;
    EXPECT_EQ(player_file_path("Obrix.Players"), folder + "/Obrix.Players");
    EXPECT_EQ(read_text_file(folder + "/Obrix.Players"), kBob);
    // No scores file existed in the game directory, so none appears in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder + "/Obrix.Scores")) << "nothing to take over";

    testing::internal::CaptureStdout();
    identity_list list = load_identity_file();
    ASSERT_EQ(list.num_person(), 1);
    list.p[0].level = 9;
    EXPECT_TRUE(save_identity_file(list));
    testing::internal::GetCapturedStdout();
    // The save went to the folder; the game directory's copy keeps level 7.
    EXPECT_EQ(read_text_file("Obrix.Players"), kBob) << "the game directory's copy is left";

    // The next run finds the folder's own file and takes nothing over.
    testing::internal::CaptureStdout();
    choose_player_folder();
    const std::string again = testing::internal::GetCapturedStdout();
    // The folder's file already exists, so this run copies nothing, and the next load returns the
    // level 9 saved above.
    EXPECT_EQ(again.find("copied"), std::string::npos) << again;
    testing::internal::CaptureStdout();
    list = load_identity_file();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_person(), 1);
    EXPECT_EQ(list.p[0].level, 9);
}

TEST_F(PlayerFolder, FirstRunTakesOverTheHighScoresToo) {
    high_score_table table;
    table.entry[0] = {4711, "Jan 01 12:00", "Ann"};
    std::FILE* out = std::fopen("Obrix.Scores", "w");
    ASSERT_TRUE(out);
    // Written in the format `load_high_scores` reads, so the copy in the folder can be loaded and
    // checked field by field.
    ASSERT_TRUE(write_high_scores(out, table));
    ASSERT_EQ(std::fclose(out), 0);
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    testing::internal::CaptureStdout();
    choose_player_folder();
    high_score_table read;
    load_high_scores(&read);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(player_file_path("Obrix.Scores"), data_.file("obrix/Obrix.Scores"));
    EXPECT_EQ(read.entry[0].score, 4711);
    EXPECT_EQ(read.entry[0].name, "Ann");
}

// Only what the readers would take is taken over: a file past their limit (sparse, so it
// costs no disk here) stays behind, one at the limit comes along.
TEST_F(PlayerFolder, TheTakeOverCopiesOnlyFilesTheReadersAccept) {
    // `resize_file` makes sparse files. The players file is one byte over its limit, and the
    // scores file is exactly at its limit.
    std::filesystem::resize_file(write_text_file("Obrix.Players", ""), IDENTITY_FILE_LIMIT + 1);
    std::filesystem::resize_file(write_text_file("Obrix.Scores", ""), HIGH_SCORE_FILE_LIMIT);
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    testing::internal::CaptureStdout();
    choose_player_folder();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("[Obrix.Players] is larger than"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(data_.file("obrix/Obrix.Players")));
    EXPECT_EQ(std::filesystem::file_size(data_.file("obrix/Obrix.Scores")),
              static_cast<uintmax_t>(HIGH_SCORE_FILE_LIMIT));
    EXPECT_EQ(std::filesystem::file_size("Obrix.Players"),
              static_cast<uintmax_t>(IDENTITY_FILE_LIMIT + 1))
        << "left as it was";
}

TEST_F(PlayerFolder, DefaultIsUnderHomeAndARelativeDataHomeIsIgnored) {
    // `HOME` points at the temporary folder, so the default path under `.local/share` lands there.
    setenv("HOME", data_.path().c_str(), 1);
    // The first pass sets no `XDG_DATA_HOME`; the second sets a relative one, which must give the
    // same `HOME` path.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/place"}) {
        if (xdg) setenv("XDG_DATA_HOME", xdg, 1);
        testing::internal::CaptureStdout();
        choose_player_folder();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(player_file_path("Obrix.Scores"), data_.file(".local/share/obrix/Obrix.Scores"));
    }
    // The folder is made readable, writable and searchable by its owner only.
    EXPECT_EQ(std::filesystem::status(data_.file(".local/share/obrix")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(PlayerFolder, AFolderThatCannotBeMadeLeavesTheFilesInTheGameDirectory) {
    // A regular file as the data home, so no folder can be made beneath it and paths stay bare
    // names.
    const std::string blocker = write_text_file(data_.file("not-a-folder"), "x");
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    testing::internal::CaptureStdout();
    choose_player_folder();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("stay in the game directory"), std::string::npos) << said;
    EXPECT_EQ(player_file_path("Obrix.Players"), "Obrix.Players");
}

// The handheld keeps the players' files in the game directory, whatever the environment says.
class HandheldPlayerFolder : public PlayerFolder {
protected:
    // Set in the constructor because `SetUp` runs after it and reads the flag.
    HandheldPlayerFolder() { handheld_case_ = true; }
};

TEST_F(HandheldPlayerFolder, FilesStayInTheGameDirectory) {
    write_text_file("Obrix.Players", kBob);
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    // Even with a data home set, no folder is made and the game directory's file is left
    // unchanged.
    choose_player_folder();
    EXPECT_EQ(player_file_path("Obrix.Players"), "Obrix.Players");
    EXPECT_EQ(read_text_file("Obrix.Players"), kBob);
    EXPECT_FALSE(std::filesystem::exists(data_.file("obrix")));
}

}  // namespace
