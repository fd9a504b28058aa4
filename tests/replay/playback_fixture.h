// The running program as playback borrows it, for tests: the installed styles, the
// computer players' table and two boards, set up once per suite; and the golden journals.
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/bounded_file.h"
#include "replay/playback.h"
#include "support.h"

class PlaybackWorldTest : public ::testing::Test {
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
        EXPECT_TRUE(read_whole_file(path.c_str(), static_cast<long>(MAX_JOURNAL_FILE_BYTES), &bytes,
                                    &fault))
            << path;
        EXPECT_TRUE(parse_journal(bytes.data(), bytes.size(), &j, &why)) << path << ": " << why;
        return j;
    }
    // The journals in `folder`, by path, in the order of their names.
    static std::vector<std::string> journal_files(const std::string& folder) {
        std::vector<std::string> files;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                if (name.size() > 8 && name.substr(name.size() - 8) == ".journal")
                    files.push_back(folder + "/" + name);
            }
            closedir(d);
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    static Journal golden(const std::string& name) {
        return load(std::string(OBRIX_GOLDEN_DIR) + "/" + name + ".journal");
    }

    // Headless playback with the computer players' diagnostics kept off the test's output.
    static PlaybackReport quietly(const Journal& j) {
        testing::internal::CaptureStdout();
        PlaybackReport r = play_back(j, world(), PlaybackMode::verify);
        testing::internal::GetCapturedStdout();
        return r;
    }

    static inline piece_styles pieces;
    static inline color_styles colors;
    static inline sound_styles sounds;
    static inline AI_Players* computers = nullptr;
    static inline Grid grids[2] = {};
};
