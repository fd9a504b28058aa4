// Handing the console back: the launcher replaces the program, started from its folder,
// once what the program printed is out; a launcher that cannot be started leaves the
// program going. A script stands in for the console's menu.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/behaviour.h"
#include "platform/launcher.h"
#include "support.h"

namespace {

TEST(Launcher, TheLauncherTakesOverFromItsFolderAfterThePrintedLines) {
    TempDir dir;
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    const std::string menu =
        write_text_file(folder + "/menu", "#!/bin/sh\necho \"menu in $(pwd -P)\"\nexit 7\n");
    chmod(menu.c_str(), 0755);
    const struct {
        std::string folder, program;
        int status;
        std::string printed;
    } cases[] = {
        {folder, menu, 7, "bye\nmenu in " + folder + "\n"},
        {folder, folder + "/no-menu", 3, "bye\nstill here\n"},
        {folder + "/no-folder", menu, 3, "bye\nstill here\n"},
    };
    for (const auto& c : cases) {
        std::string printed;
        const int status = run_in_child(
            [&c] {
                std::printf("bye\n");  // a file's stdout holds it until flushed
                hand_back_to({c.folder.c_str(), c.program.c_str()});
                std::printf("still here\n");
                std::fflush(stdout);
                _exit(3);
            },
            &printed);
        EXPECT_EQ(status, c.status) << c.folder << " " << c.program;
        EXPECT_EQ(printed, c.printed) << c.folder << " " << c.program;
    }
}

TEST(Launcher, TheDesktopHasNoneToHandBackTo) {
    KeepPlatform keep;
    Platform = DESKTOP_BEHAVIOUR;
    std::string printed;
    EXPECT_EQ(run_in_child([] { hand_back_console(); }, &printed), 0);
}

}  // namespace
