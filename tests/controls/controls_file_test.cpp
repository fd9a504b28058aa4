#include "controls/controls_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/pad_answers.h"
#include "support.h"

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Bindings read_logged(const std::string& path, std::string* log) {
    testing::internal::CaptureStdout();
    Bindings b = read_bindings(path.c_str());
    *log = testing::internal::GetCapturedStdout();
    return b;
}

bool mentions(const std::string& log, int line) {
    const std::string at = "line " + std::to_string(line);
    return log.find(at + " ") != std::string::npos || log.find(at + ":") != std::string::npos;
}

bool keys_are(const Bindings& b, Action action, std::vector<Trigger> keys) {
    return b.triggers(action, Trigger::Kind::Key) == keys;
}

}  // namespace

// Each line the reader cannot use is reported, and its action keeps its default; every
// other line counts, and the game goes on.
TEST(ControlsFile, BadLinesAreReportedAndTheirActionsKeepTheirDefaults) {
    TempDir dir;
    const std::string path =
        write_text_file(dir.file("controls"),
                        "[keys]\n"
                        "p1.rotate = Space\n"
                        "p1.drop = " +
                            std::string(10000, 'x') +
                            "\n"                      // line 3: 10,000 characters
                            "p1.jump = j\n"           // no such action
                            "p1.left = Hyperspace\n"  // no such key
                            "p2.left = k\n"
                            "p2.right = k\n"                     // line 7: k is p2.left's now
                            "pause =\n"                          // nothing
                            "menu.choose = Return, Pad Start\n"  // Start gives up in menus
                            "help = z\n"                         // z types in names
                            "no equals sign\n"
                            "p1.right = f, Pad Right\n"
                            "[Acme Joypad]\n"
                            "p2.drop = x\n"  // a pad's section: not read here
                            "choose = 2\n");
    std::string log;
    const Bindings b = read_logged(path, &log);
    EXPECT_TRUE(keys_are(b, Action::P1Rotate, {key_trigger(SDLK_SPACE)}));
    EXPECT_TRUE(keys_are(b, Action::P2Left, {key_trigger(SDLK_k)}));
    EXPECT_TRUE(keys_are(b, Action::P1Right, {key_trigger(SDLK_f)}));
    EXPECT_TRUE(b.is_default(Action::P1Right, Trigger::Kind::Pad));
    for (Action kept : {Action::P1Drop, Action::P1Left, Action::P2Right, Action::Pause,
                        Action::Choose, Action::Help, Action::P2Drop})
        for (Trigger::Kind kind : {Trigger::Kind::Key, Trigger::Kind::Pad})
            EXPECT_TRUE(b.is_default(kept, kind)) << action_file_name(kept);
    for (int line : {3, 4, 5, 7, 8, 9, 10, 11}) EXPECT_TRUE(mentions(log, line)) << line << log;
    for (int line : {2, 6, 12, 14, 15}) EXPECT_FALSE(mentions(log, line)) << line << log;

    // The pads' reader passes the section over, and still reads the pad's.
    testing::internal::CaptureStdout();
    const std::vector<PadAnswer> pads = read_pad_answers(path.c_str());
    const std::string pad_log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0].choose, 2);
    EXPECT_FALSE(mentions(pad_log, 2)) << pad_log;
}

// Two actions may swap keys, and an action's last line counts; a clash the file leaves
// sends the later line back to the default, and the earlier one stays.
TEST(ControlsFile, KeysSwappedAcrossLinesCountAndAClashKeepsTheFirstLine) {
    TempDir dir;
    std::string log;
    const std::string swap = "[keys]\np1.rotate = x\np1.rotate = s\np1.drop = w\n";
    const Bindings swapped = read_logged(write_text_file(dir.file("swap"), swap), &log);
    EXPECT_EQ(log, "");
    EXPECT_EQ(swapped.key_button(InputContext::Game, SDLK_s, false), BUTTON_P1_ROTATE);
    EXPECT_EQ(swapped.key_button(InputContext::Game, SDLK_w, false), BUTTON_P1_DROP);

    const Bindings clash =
        read_logged(write_text_file(dir.file("clash"), "[keys]\npause = g\np1.left = g\n"), &log);
    EXPECT_NE(log.find("line 3: p1.left cannot be bound so: already used by Pause"),
              std::string::npos)
        << log;
    EXPECT_EQ(clash.key_button(InputContext::Game, SDLK_g, false), BUTTON_PAUSE);
    EXPECT_EQ(clash.key_button(InputContext::Game, SDLK_a, false), BUTTON_P1_LEFT);
}

// What a player bound is read back after a restart; the pads' answers and the player's
// notes stay, and only what differs from the defaults is written.
TEST(ControlsFile, SavedBindingsReadBackAndTheRestOfTheFileStays) {
    TempDir dir;
    const std::string path = dir.file("obrix/controls");
    ASSERT_TRUE(save_pad_answer(path.c_str(), {"Acme Joypad", 2, 9}));
    std::ofstream(path, std::ios::app) << "# a player's note\n[keys]\npause = F12\n";
    ASSERT_TRUE(save_pad_answer(path.c_str(), {"Other Pad", 0, 1}));

    Bindings b;
    ASSERT_EQ(b.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    ASSERT_EQ(b.bind(Action::FullScreen, key_trigger(SDLK_F11)), "");
    ASSERT_EQ(b.bind(Action::Choose, pad_trigger(PAD_START)), "already used by Give Up");
    ASSERT_EQ(b.bind(Action::GoOn, pad_trigger(PAD_EAST)), "already used by Full Screen");
    ASSERT_EQ(b.bind(Action::Choose, pad_trigger(PAD_SOUTH)), "");
    ASSERT_TRUE(save_bindings(path.c_str(), b));
    EXPECT_EQ(file_text(path),
              "[Acme Joypad]\nchoose = 2\ngive up = 9\n# a player's note\n"
              "[Other Pad]\nchoose = 0\ngive up = 1\n"
              "[keys]\np1.rotate = Space\nfull_screen = F11\nmenu.choose = Pad South\n");
    std::string log;
    const Bindings back = read_logged(path, &log);
    EXPECT_EQ(log, "");
    EXPECT_EQ(back.lines().size(), b.lines().size());
    for (int a = 0; a < kActionCount; ++a)
        for (Trigger::Kind kind : {Trigger::Kind::Key, Trigger::Kind::Pad})
            EXPECT_TRUE(back.triggers(static_cast<Action>(a), kind) ==
                        b.triggers(static_cast<Action>(a), kind))
                << action_file_name(static_cast<Action>(a));
    EXPECT_EQ(read_pad_answers(path.c_str()).size(), 2u);

    // Back to the defaults: the section goes.
    ASSERT_TRUE(save_bindings(path.c_str(), Bindings()));
    EXPECT_EQ(file_text(path).find("[keys]"), std::string::npos);
    EXPECT_EQ(read_pad_answers(path.c_str()).size(), 2u);
}

TEST(ControlsFile, AMissingFileIsTheDefaultsAndAnUnreadableOneIsNotReplaced) {
    TempDir dir;
    std::string log;
    const Bindings b = read_logged(dir.file("none"), &log);
    EXPECT_EQ(log, "");
    EXPECT_EQ(b.lines().size(), default_bindings().size());
    // A folder, a pipe or an endless device where the file should be is there but cannot
    // be read: reading neither blocks nor binds anything, and nothing is written over it.
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    const struct {
        const char* name;
        int (*plant)(const char* path);
    } cases[] = {
        {"folder", [](const char* p) { return mkdir(p, 0700); }},
        {"pipe", [](const char* p) { return mkfifo(p, 0600); }},
        {"endless device", [](const char* p) { return symlink("/dev/zero", p); }},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        ASSERT_EQ(c.plant(path.c_str()), 0) << c.name;
        alarm(10);  // a read or save that blocks ends the test here
        std::string why;
        EXPECT_EQ(read_logged(path, &why).triggers(Action::P1Rotate, Trigger::Kind::Key),
                  b.triggers(Action::P1Rotate, Trigger::Kind::Key))
            << c.name;
        EXPECT_NE(why.find("is not a regular file"), std::string::npos) << c.name << ": " << why;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(save_bindings(path.c_str(), mine)) << c.name;
        testing::internal::GetCapturedStdout();
        alarm(0);
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << c.name;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.name << " replaced by a file";
    }
}
