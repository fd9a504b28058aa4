/*
 * Tests the preferences file, the command line, and the safe save they rely on. load_options,
 * save_options and parse_options all work on the global Options record. load_from and parse
 * capture standard output so a test can read what was logged, and set_default_options resets the
 * record between steps. write_file_safely writes through a temporary at the target's name plus
 * ".tmp". Its tests plant folders, FIFOs, links and locks at the target or temporary name, and
 * check that nothing blocks, no other file is written, and no temporary is left. Tests that switch
 * use_desktop_preferences set it back to false at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/safe_file.h"
#include "support.h"

namespace {

// Loads the text from a file in a fresh temporary directory and returns what load_options logged;
// the values read stay in Options.
std::string load_from(const std::string& text) {
    TempDir dir;
    std::string path = write_text_file(dir.file("rc"), text);
    testing::internal::CaptureStdout();
    load_options(path.c_str());
    return testing::internal::GetCapturedStdout();
}

// Prepends the program name as argv[0], as parse_options expects. The log is thrown away, and args
// outlives the call, so its pointers stay valid.
void parse(std::vector<const char*> args) {
    args.insert(args.begin(), "obrix");
    testing::internal::CaptureStdout();
    parse_options(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    testing::internal::GetCapturedStdout();
}

// The exact text save_options writes after set_default_options on the handheld. Tests compare
// against it and edit copies of it, so any change to the saved layout must change this too.
const char* const kDefaultFile =
    "# bpp = 15, 16, 24, 32 or 0 for auto-detect bits per pixel\n"
    "bpp = 0\n"
    "# sound_wanted = 0 or 1\n"
    "sound_wanted = 1\n"
    "# full_screen = 0 or 1\n"
    "full_screen = 1\n"
    "# flame = 0 or 1 (CPU-sucking background flame)\n"
    "flame = 1\n"
    "# key_repeat = 1 to 32 (1 = slow repeat, 16 = default)\n"
    "key_repeat = 8\n"
    "# power_pieces = 0 or 1\n"
    "power_pieces = 0\n"
    "# double_difficulty = 0 or 1\n"
    "double_difficulty = 0\n"
    "# long_settle = 0 or 1\n"
    "long_settle = 1\n"
    "# upward_rotation = 0 or 1\n"
    "upward_rotation = 1\n"
    "#\n"
    "color_style = -1\n"
    "sound_style = -1\n"
    "piece_style = -1\n"
    "game_style = -1\n"
    "# open_router_port = 0 or 1 (a server asks the router to forward its port)\n"
    "open_router_port = 1\n";

}  // namespace

TEST(Preferences, MissingFileGivesDefaultsSilently) {
    // 99 is not the default, so the check below shows that loading a missing file resets bpp to 0
    // rather than leaving it.
    Options.bpp = 99;
    testing::internal::CaptureStdout();
    load_options("/nonexistent/dir/.obrixrc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Options.bpp, 0);
    EXPECT_EQ(Options.key_repeat, 8);
    EXPECT_EQ(Options.game_style, -1);
}

TEST(Preferences, SaveWritesExactLayoutAndRoundTrips) {
    set_default_options();
    TempDir dir;
    std::string path = dir.file(".obrixrc");
    testing::internal::CaptureStdout();
    save_options(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "save_options  | Preference file [" + path + "] saved.\n");
    EXPECT_EQ(read_text_file(path), kDefaultFile);

    Options.flame = 0;
    Options.color_style = 2;
    Options.game_style = 3;
    // A negative bpp is saved and loaded back as it stands: the loader does not range-check it.
    Options.bpp = -7;
    Options.open_router_port = 0;
    save_options(path.c_str());
    set_default_options();
    std::string log = load_from(read_text_file(path));
    EXPECT_EQ(log.find("Unable"), std::string::npos) << log;
    EXPECT_EQ(Options.flame, 0);
    EXPECT_EQ(Options.color_style, 2);
    EXPECT_EQ(Options.game_style, 3);
    EXPECT_EQ(Options.open_router_port, 0);
    EXPECT_EQ(Options.bpp, -7);
}

// Thirteen distinct values: each line of the file carries its own field.
TEST(Preferences, EveryFieldRoundTrips) {
    // The values differ from each other and from every default, so a field saved under another's
    // name would show as a mismatch. key_repeat uses 17 because the loader clamps it into 1 to 32.
    const std::vector<std::pair<int32_t OptionsRecord::*, int32_t>> values = {
        {&OptionsRecord::bpp, 101},
        {&OptionsRecord::sound_wanted, 102},
        {&OptionsRecord::full_screen, 103},
        {&OptionsRecord::flame, 104},
        {&OptionsRecord::key_repeat, 17},
        {&OptionsRecord::power_pieces, 106},
        {&OptionsRecord::double_difficulty, 107},
        {&OptionsRecord::long_settle, 108},
        {&OptionsRecord::upward_rotation, 109},
        {&OptionsRecord::color_style, 110},
        {&OptionsRecord::sound_style, 111},
        {&OptionsRecord::piece_style, 112},
        {&OptionsRecord::game_style, 113},
    };
    // Pointers to members let one list drive both setting and checking.
    for (const auto& [field, value] : values) Options.*field = value;
    TempDir dir;
    const std::string path = dir.file(".obrixrc");
    testing::internal::CaptureStdout();
    save_options(path.c_str());
    testing::internal::GetCapturedStdout();
    set_default_options();
    load_from(read_text_file(path));
    for (const auto& [field, value] : values) EXPECT_EQ(Options.*field, value);
}

TEST(Preferences, LineRules) {
    struct Case {
        const char* text;
        // The member this case checks after loading.
        int32_t OptionsRecord::*field;
        int32_t expected;
    } cases[] = {
        {"KEY_REPEAT = 99\n", &OptionsRecord::key_repeat, 32},
        {"key_repeat = 0\n", &OptionsRecord::key_repeat, 1},
        {"key_repeat = -5\n", &OptionsRecord::key_repeat, 1},
        {"Flame=0\n", &OptionsRecord::flame, 1},      // one word: unknown key
        {"flame =\n", &OptionsRecord::flame, 1},      // no number: keeps value
        {"flame\t=\t0\n", &OptionsRecord::flame, 0},  // any white space
        {"bpp = 16", &OptionsRecord::bpp, 0},         // last line without newline is lost
        {"bpp = 16\nflame = 0", &OptionsRecord::bpp, 16},
        {"game_style = 42\n", &OptionsRecord::game_style, 42},  // not range-checked here
    };
    // Each load starts from the defaults, as the missing-file test shows. A line that is not
    // applied therefore leaves the default: flame 1, bpp 0. Key names match in any case, as
    // "KEY_REPEAT" shows, but "Flame=0" reads as one word and is unknown.
    for (const Case& c : cases) {
        load_from(c.text);
        EXPECT_EQ(Options.*(c.field), c.expected) << c.text;
    }
}

TEST(Preferences, UnknownAndMalformedLinesAreReportedWithTheLine) {
    std::string log = load_from("# comment\n\nbpp=16\nnonsense here\nflame = 0\n");
    // "bpp=16" has no spaces around "=", so it is reported with its own text on the next line. The
    // loader's name is padded to fourteen characters, as log_line does.
    EXPECT_NE(log.find("load_options  | Unable to parse configuration line\nbpp=16\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Unable to parse configuration line\nnonsense here\n"), std::string::npos);
    size_t reports = 0;
    for (size_t at = log.find("Unable"); at != std::string::npos; at = log.find("Unable", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << "comments and empty lines are not reported\n" << log;
    // bpp=16 was not applied, so bpp keeps its default 0, while "flame = 0" after it still counts.
    EXPECT_EQ(Options.bpp, 0);
    EXPECT_EQ(Options.flame, 0);
    EXPECT_NE(log.find("Preference file ["), std::string::npos);
}

TEST(Preferences, DamagedFilesNeverHangOrWrapAndKeepWhatIsReadable) {
    TempDir dir;
    const std::string rc = dir.file(".obrixrc");
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string log;  // expected in the log ("%s" stands for the path)
        // Expected after loading. "huge" is refused whole, so its "flame = 0" is not applied.
        // "number too big" keeps bpp at 0 but still reads the next line. In "nul bytes" the first
        // line is reported as empty text, and bpp = 16 on the next line still counts.
        int32_t bpp, flame;
    } cases[] = {
        {"fifo", [&] { mkfifo(rc.c_str(), 0600); }, "[%s] is not a regular file\n", 0, 1},
        {"endless device", [&] { symlink("/dev/zero", rc.c_str()); },
         "[%s] is not a regular file\n", 0, 1},
        {"folder", [&] { mkdir(rc.c_str(), 0755); }, "[%s] is not a regular file\n", 0, 1},
        {"huge", [&] { write_text_file(rc, "flame = 0\n" + std::string(70000, '#') + "\n"); },
         "[%s] is larger than 65536 bytes\n", 0, 1},
        // one unreadable line, neither its start nor its tail a setting
        {"long line",
         [&] { write_text_file(rc, "bpp = 16" + std::string(2000, ' ') + "flame = 0\n"); },
         "Unable to parse configuration line\nbpp = 16" + std::string(1014, ' ') +
             "\nload_options  | Preference file",
         0, 1},
        {"number too big", [&] { write_text_file(rc, "bpp = 4294967298\nflame = 0\n"); },
         "Preference file [%s] loaded.\n", 0, 0},
        {"smallest int", [&] { write_text_file(rc, "bpp = -2147483648\n"); },
         "Preference file [%s] loaded.\n", INT32_MIN, 1},
        {"nul bytes", [&] { write_text_file(rc, std::string("\0\0\nbpp = 16\n", 13)); },
         "Unable to parse configuration line\n\n", 16, 1},
    };
    for (const Case& c : cases) {
        // Clears whatever the previous case planted, whether file, link or folder, before make
        // plants the next.
        std::filesystem::remove_all(rc);
        c.make();
        // bpp starts at 99, so each case shows whether loading reset it to 0 or read a value.
        Options.bpp = 99;
        testing::internal::CaptureStdout();
        load_options(rc.c_str());
        std::string log = testing::internal::GetCapturedStdout();
        std::string expected = c.log;
        std::string::size_type at = expected.find("%s");
        if (at != std::string::npos) expected.replace(at, 2, rc);
        // In the long-line case the report holds the first 1022 characters of the line: 8 of text
        // and 1014 spaces. The rest of that line, with its "flame = 0", is passed over, so flame
        // stays 1.
        EXPECT_NE(log.find(expected), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(Options.bpp, c.bpp) << c.name;
        EXPECT_EQ(Options.flame, c.flame) << c.name;
    }
    std::filesystem::remove_all(rc);
}

// A desktop keeps the colour style's name on the comment line before the style numbers:
// the file keeps its lines, an earlier version passes over the name and reads the number,
// and a name that could not read back as written is not kept.
TEST(Preferences, TheColourStylesNameRidesOnTheCommentLineBeforeTheNumbers) {
    // with_name is kDefaultFile with the bare "#" before color_style turned into a named comment
    // and the style set to 3. It keeps the same number of lines.
    std::string with_name = kDefaultFile;
    const std::string bare = "#\ncolor_style = -1\n";
    with_name.replace(with_name.find(bare), bare.size(),
                      "# color style: Marked Shapes\ncolor_style = 3\n");
    struct Case {
        bool desktop;
        const char* name;
        bool kept;
    } cases[] = {
        {true, "Marked Shapes", true},
        {false, "Marked Shapes", false},  // the handheld writes its file as it always has
        {true, "Two\nLines", false},
        {true, "", false},
    };
    for (const Case& c : cases) {
        use_desktop_preferences(c.desktop);
        set_default_options();
        // color_style_name is global state that the writer reads and the loader sets.
        color_style_name = c.name;
        Options.color_style = 3;
        // kDefaultFile has full_screen = 1, so it is set here to match the expected text whichever
        // default the desktop setting gives.
        Options.full_screen = 1;
        const std::string text =
            write_to_string([](std::FILE* out) { return write_options(out, Options); });
        std::string expected = c.kept ? with_name : kDefaultFile;
        // Without a kept name only the number changes. 16 is the length of "color_style = -1".
        if (!c.kept) expected.replace(expected.find("color_style = -1"), 16, "color_style = 3");
        EXPECT_EQ(text, expected) << c.name;
        // "stale" shows that loading overwrites the name, and sets it empty where no name was
        // written.
        color_style_name = "stale";
        const std::string log = load_from(text);
        EXPECT_EQ(log.find("Unable"), std::string::npos) << log;
        EXPECT_EQ(Options.color_style, 3);
        EXPECT_EQ(color_style_name, c.kept ? c.name : "") << c.name;
    }
    use_desktop_preferences(false);
    // Read by the rules that know no names, the line is a comment and the number stands.
    EXPECT_EQ(std::count(with_name.begin(), with_name.end(), '\n'),
              std::count(kDefaultFile, kDefaultFile + std::strlen(kDefaultFile), '\n'));
    EXPECT_EQ(with_name[with_name.find("# color style:")], '#');
}

TEST(CommandLine, OptionsApplyInOrder) {
    set_default_options();
    // -r=40 is clamped to 32, as a file's key_repeat is. -q then -s leaves sound on, because the
    // later switch wins.
    parse({"-q", "-s", "--depth=16", "-r=40", "-w", "-n"});
    EXPECT_EQ(Options.sound_wanted, 1);
    EXPECT_EQ(Options.bpp, 16);
    EXPECT_EQ(Options.key_repeat, 32);
    EXPECT_EQ(Options.full_screen, 0);
    EXPECT_EQ(Options.flame, 0);
    // 4294967298 does not fit an int and "x" is not a number, so bpp and key_repeat stay until
    // -r=0 raises key_repeat to 1. None of these malformed values stops parsing.
    parse({"-d=abc", "--depth=4294967298", "--repeat=x", "-f", "--bg", "-r=0"});
    EXPECT_EQ(Options.bpp, 16) << "a value that is not a number changes nothing";
    EXPECT_EQ(Options.key_repeat, 1);
    EXPECT_EQ(Options.full_screen, 1);
    EXPECT_EQ(Options.flame, 1);
}

// On a desktop a fresh file opens a window, and a switch holds for its run only: the file
// keeps what it had, or what the player chose in the game meanwhile. The handheld saves
// what is in force.
TEST(CommandLine, DesktopSwitchesLastOneRun) {
    for (bool desktop : {true, false}) {
        use_desktop_preferences(desktop);
        TempDir dir;
        const std::string rc = dir.file(".obrixrc");
        testing::internal::CaptureStdout();
        load_options(rc.c_str());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Options.full_screen, desktop ? 0 : 1) << "a fresh start";
        parse({"-q", "-f", "-n", "-d=16", "-r=3", "-b"});
        EXPECT_EQ(Options.sound_wanted, 0);
        EXPECT_EQ(Options.full_screen, 1);
        EXPECT_EQ(Options.bpp, 16);
        EXPECT_EQ(Options.key_repeat, 3);
        EXPECT_EQ(Options.flame, 1);
        // choose_option marks a value as picked in the game, so the save keeps it, unlike the
        // switches just parsed.
        choose_option(&OptionsRecord::key_repeat, 20);  // chosen in the game: it lasts
        testing::internal::CaptureStdout();
        save_options(rc.c_str());
        load_options(rc.c_str());
        testing::internal::GetCapturedStdout();
        // After the save and reload, a desktop gets back what the file held before (a fresh
        // start's values), except the chosen key_repeat. The handheld keeps every switch.
        EXPECT_EQ(Options.sound_wanted, desktop ? 1 : 0) << desktop;
        EXPECT_EQ(Options.full_screen, desktop ? 0 : 1) << desktop;
        EXPECT_EQ(Options.bpp, desktop ? 0 : 16) << desktop;
        EXPECT_EQ(Options.flame, 1) << desktop;
        EXPECT_EQ(Options.key_repeat, 20) << desktop;
        // A file's own values stay as they were, whatever the switches.
        write_text_file(rc, "sound_wanted = 0\nbpp = 16\n");
        testing::internal::CaptureStdout();
        load_options(rc.c_str());
        testing::internal::GetCapturedStdout();
        parse({"-s", "-d=32"});
        choose_option(&OptionsRecord::bpp, 24);
        testing::internal::CaptureStdout();
        save_options(rc.c_str());
        load_options(rc.c_str());
        testing::internal::GetCapturedStdout();
        // The desktop keeps the file's sound_wanted = 0 despite -s. bpp is 24 for both, because
        // choose_option overrode -d=32.
        EXPECT_EQ(Options.sound_wanted, desktop ? 0 : 1) << desktop;
        EXPECT_EQ(Options.bpp, 24) << desktop;
    }
    use_desktop_preferences(false);
}

TEST(CommandLine, ScaleIsAWholeFactorFromOneToFour) {
    const struct {
        const char* arg;
        int scale;
    } cases[] = {{"-x=2", 2}, {"--scale=3", 3}, {"-x=9", 4},
                 {"-x=0", 1}, {"-x=-2", 1},     {"--scale=two", 0}};
    for (const auto& c : cases) {
        // Reset before each case. "two" is not a number and leaves 0, while numbers outside 1 to 4
        // go to the nearest end.
        window_scale = 0;
        parse({c.arg});
        EXPECT_EQ(window_scale, c.scale) << c.arg;
    }
    window_scale = 0;
}

namespace {
// The exact help text, compared byte for byte; the long-option test also takes its option names
// from it.
const char* const kHelp =
    "\n"
    "\t\t\t\tobrix -- Velmora Tumblor\n"
    "Usage: obrix [options] \n"
    "\t-h --help\t\tThis message.\n"
    "\t-b --bg     \t\tFlaming background (default).\n"
    "\t-n --noflame\t\tNo flaming background.\n"
    "\t-s --sound\t\tEnable sound effects (default).\n"
    "\t-q --quiet\t\tNo sound effects.\n"
    "\t-w --window\t\tWindowed display (default).\n"
    "\t-f --fullscreen\t\tFull-screen display.\n"
    "\t-x=N --scale=N\t\tShow the window N times larger (1 to 4).\n"
    "\t-d=X --depth=X\t\tSet color detph (bpp) to X.\n"
    "\t-r=X --repeat=X\t\tSet the keyboard repeat delay to X.\n"
    "\t\t\t\t(1 = Slow Repeat, 16 = Fast Repeat)\n"
    "\t--replay FILE\t\tPlay a recorded game back (Space pauses, Right\n"
    "\t\t\t\tspeeds up, Escape stops).\n"
    "\t--replay FILE --verify\tCheck a recorded game without showing it.\n"
    "\t--debug-keys\t\tThe keys 1 to 4 end a board at once (for tests).\n";

// Runs parse_options on `arg` in a child process; returns its exit status and output.
int parse_in_child(const char* arg, std::string* output) {
    return run_in_child(
        [arg]() {
            // The array ends with a null pointer, as a real argv does; argc is 2.
            const char* argv[] = {"obrix", arg, nullptr};
            parse_options(2, const_cast<char**>(argv));
        },
        output);
}
}  // namespace

TEST(CommandLine, HelpPrintsExactTextAndExitsOne) {
    // "-?" and "-help" also print help, and help ends the child with status 1.
    for (const char* arg : {"-h", "--help", "-?", "-help"}) {
        std::string out;
        EXPECT_EQ(parse_in_child(arg, &out), 1) << arg;
        EXPECT_EQ(out, kHelp) << arg;
    }
}

// Every long option as the help text spells it, "X" standing for a value.
TEST(CommandLine, LongOptionsOfTheHelpTextAreAccepted) {
    std::vector<std::string> spelt;
    const std::string help = kHelp;
    // Each "--" starts a word that runs to the next space, tab or newline.
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        std::string word = help.substr(at, help.find_first_of(" \t\n", at) - at);
        if (word != "--") spelt.push_back(word);  // not the title's dash
    }
    // Fourteen words: --replay counts twice, and --scale=N, --depth=X and --repeat=X keep their
    // letters, which are passed just as written.
    ASSERT_EQ(spelt.size(), 14u);
    for (const std::string& option : spelt) {
        if (option == "--replay" || option == "--verify") continue;  // they need a file
        std::string out;
        const int status = parse_in_child(option.c_str(), &out);
        EXPECT_EQ(out.find("not understood"), std::string::npos) << option;
        // Every other option returns normally, so the child exits 0.
        EXPECT_EQ(status, option == "--help" ? 1 : 0) << option;
    }
}

TEST(CommandLine, ReplayTakesAFileAndVerifyNeedsIt) {
    std::string out;
    EXPECT_EQ(parse_in_child("--replay", &out), 1) << "no file named";
    EXPECT_NE(out.find("Usage"), std::string::npos);
    EXPECT_EQ(parse_in_child("--verify", &out), 1) << "nothing to verify";
    // --verify may come before --replay, which takes the next argument as its file.
    const char* argv[] = {"obrix", "--verify", "--replay", "game.journal", "-q", nullptr};
    testing::internal::CaptureStdout();
    parse_options(5, const_cast<char**>(argv));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(replay_request.file, "game.journal");
    EXPECT_TRUE(replay_request.verify);
    EXPECT_EQ(Options.sound_wanted, 0) << "options after the file still count";
    // Resets the global request so later tests start with none.
    replay_request = ReplayRequest{};
}

TEST(CommandLine, RejectedArgumentReportsAndPrintsHelp) {
    // "-rx" lacks "=", and "-d" and "--depth" lack a value. Each is echoed in brackets ahead of
    // the help text, and the child exits 1.
    for (const char* arg : {"-rx", "-d", "--depth", "foo"}) {
        std::string out;
        EXPECT_EQ(parse_in_child(arg, &out), 1) << arg;
        EXPECT_EQ(out,
                  std::string("parse_options | option not understood: [") + arg + "]\n" + kHelp);
    }
}

namespace {
bool write_text(const std::string& path, const char* text) {
    // The writer returns false when fputs fails, which fails the save.
    return write_file_safely(path, [text](FILE* out) { return std::fputs(text, out) >= 0; });
}
}  // namespace

TEST(SafeSave, FailedWriteKeepsThePreviousFile) {
    TempDir dir;
    std::string path = dir.file("data");
    write_text_file(path, "old content\n");
    // A writer that returns false fails the save even after writing "half", and the old content
    // stays.
    EXPECT_FALSE(write_file_safely(path, [](FILE* out) {
        std::fputs("half", out);
        return false;
    }));
    EXPECT_EQ(read_text_file(path), "old content\n");
    EXPECT_TRUE(write_file_safely(path, [](FILE* out) { return std::fputs("new\n", out) >= 0; }));
    EXPECT_EQ(read_text_file(path), "new\n");
}

TEST(SafeSave, FailedSavesLeaveNoTemporaryFile) {
    TempDir dir;
    const std::string data = write_text_file(dir.file("data"), "old\n");
    const std::string folder = dir.file("folder");  // saving onto a folder fails at the end
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // A writer that refuses at once.
    EXPECT_FALSE(write_file_safely(data, [](FILE*) { return false; }));
    EXPECT_FALSE(write_file_safely(folder, [](FILE* out) { return std::fputs("x", out) >= 0; }));
    set_default_options();
    testing::internal::CaptureStdout();
    // save_options onto the folder logs the reason instead of saving.
    save_options(folder.c_str());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is not a regular file"),
              std::string::npos);
    // Only the two planted names may remain anywhere in the directory: none of the three failed
    // saves leaves a temporary.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data", "folder"}));
    EXPECT_EQ(read_text_file(data), "old\n");
}

TEST(SafeSave, UnwritableDirectoryFailsAndSaysWhy) {
    set_default_options();
    testing::internal::CaptureStdout();
    save_options("/nonexistent-dir/.obrixrc");
    // The message names the temporary (the target plus ".tmp") that could not be created, followed
    // by the libc error text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "save_options  | Unable to save preference file [/nonexistent-dir/.obrixrc]: cannot "
              "create [/nonexistent-dir/.obrixrc.tmp]: No such file or directory\n");
}

// Whatever stands at the temporary name is removed, never opened: a FIFO would block the
// save for ever, a hard or symbolic link would have the save write another file.
TEST(SafeSave, TrapsAtTheTemporaryNameAreRemovedUnopened) {
    struct Case {
        const char* name;
        std::function<int(const std::string& temp, const std::string& other)> plant;
    } cases[] = {
        {"fifo", [](const std::string& t, const std::string&) { return mkfifo(t.c_str(), 0600); }},
        {"hard link",
         [](const std::string& t, const std::string& o) { return link(o.c_str(), t.c_str()); }},
        {"symbolic link",
         [](const std::string& t, const std::string& o) { return symlink(o.c_str(), t.c_str()); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = write_text_file(dir.file("data"), "old\n");
        const std::string other = write_text_file(dir.file("other"), "someone else's\n");
        // The trap goes where the save's temporary would be.
        ASSERT_EQ(c.plant(path + ".tmp", other), 0) << c.name;
        alarm(10);  // a save that blocks ends the test here
        // The save still succeeds: the trap is replaced rather than used or refused.
        EXPECT_TRUE(write_text(path, "new\n")) << c.name;
        alarm(0);
        EXPECT_EQ(read_text_file(path), "new\n") << c.name;
        EXPECT_EQ(read_text_file(other), "someone else's\n") << c.name;
        struct stat st;
        // lstat rather than stat, so a link left at the temporary name would still be found.
        EXPECT_NE(lstat((path + ".tmp").c_str(), &st), 0) << c.name;
    }
}

// A target that is not a regular file (here a FIFO, also through a link) is never saved
// over, and the save says why.
TEST(SafeSave, TargetThatIsNotARegularFileIsLeftAlone) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), dir.file("link").c_str()), 0);
    for (const std::string& path : {fifo, dir.file("link")}) {
        std::string why;
        EXPECT_FALSE(write_file_safely(
            path, [](FILE* out) { return std::fputs("x", out) >= 0; }, &why));
        // Through the link, the reason names the FIFO the link leads to, not the link itself.
        EXPECT_EQ(why, "[" + fifo + "] is not a regular file");
        struct stat st;
        ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        // No temporary is created beside the FIFO either.
        EXPECT_NE(access((fifo + ".tmp").c_str(), F_OK), 0);
    }
}

// Preferences that were there but refused on loading are not saved over at exit.
TEST(SafeSave, RefusedPreferencesAreNotSavedOver) {
    TempDir dir;
    const std::string rc = write_text_file(dir.file(".obrixrc"), "flame = 0\n");
    // 200 KiB is over the 65536-byte limit, so the load refuses the file.
    std::string big(200 * 1024, '#');
    write_text_file(rc, big);
    testing::internal::CaptureStdout();
    load_options(rc.c_str());
    // The save straight after a refused load leaves the file alone and logs why.
    save_options(rc.c_str());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("is larger than"), std::string::npos) << log;
    EXPECT_NE(log.find("Preference file [" + rc + "] could not be read; it is left as it is.\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(read_text_file(rc), big);
    // Once a later load has read it, it is saved again.
    write_text_file(rc, "flame = 0\n");
    testing::internal::CaptureStdout();
    load_options(rc.c_str());
    save_options(rc.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(read_text_file(rc).find("flame = 0\n"), std::string::npos);
    // More than 100 bytes shows that the whole layout was written, not just the line that was
    // read.
    EXPECT_GT(read_text_file(rc).size(), 100u);
}

// New files follow the user's file-creation mask; preferences are never writable by others.
TEST(SafeSave, NewFilesFollowTheCreationMask) {
    struct Case {
        mode_t mask;
        // Preferences lose group and other write whatever the mask: mask 0 gives them 0644, while
        // a plain write_file_safely file gets 0666.
        mode_t preferences, other;
    } cases[] = {{022, 0644, 0644}, {0, 0644, 0666}, {077, 0600, 0600}};
    for (const Case& c : cases) {
        TempDir dir;
        const mode_t saved_mask = umask(c.mask);
        set_default_options();
        testing::internal::CaptureStdout();
        save_options(dir.file("rc").c_str());
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(write_text(dir.file("other"), "x"));
        // The mask is put back before the assertions, so a failing ASSERT cannot leave it changed
        // for later tests.
        umask(saved_mask);
        struct stat st;
        ASSERT_EQ(stat(dir.file("rc").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.preferences) << std::oct << c.mask;
        ASSERT_EQ(stat(dir.file("other").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.other) << std::oct << c.mask;
    }
}

TEST(SafeSave, KeepsModeOfExistingFile) {
    TempDir dir;
    std::string path = dir.file("data");
    write_text_file(path, "x");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(write_file_safely(path, [](FILE* out) { return std::fputs("y", out) >= 0; }));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The save keeps the old file's 0640 instead of applying the mask.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PreferencesPath, HomeOrPasswordDatabase) {
    const char* saved = std::getenv("HOME");
    std::string keep = saved ? saved : "";
    setenv("HOME", "/some/home", 1);
    EXPECT_EQ(preferences_path(), "/some/home/.obrixrc");
    unsetenv("HOME");
    // Without HOME a path still comes back; only its ending is checked, since the folder found
    // depends on the account running the test.
    std::string fallback = preferences_path();
    EXPECT_FALSE(fallback.empty());
    EXPECT_EQ(fallback.substr(fallback.size() - 9), "/.obrixrc");
    // HOME is restored only if it was set; otherwise it stays unset.
    if (saved) setenv("HOME", keep.c_str(), 1);
}

namespace {

std::string link_of(const std::string& path) {
    // readlink adds no terminator, so the returned length n builds the string; a path that is not
    // a link gives an empty string.
    char buf[4096];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    return n < 0 ? "" : std::string(buf, static_cast<size_t>(n));
}
}  // namespace

TEST(SafeSave, LinkedFileIsUpdatedWhereItLivesAndTheLinksStay) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link name, its text
        const char* target;  // where the content must end up, relative to the folder
    } cases[] = {
        {"relative", {{".obrixrc", "dotfiles/obrixrc"}}, "dotfiles/obrixrc"},
        {"chain", {{".obrixrc", "hop"}, {"hop", "dotfiles/obrixrc"}}, "dotfiles/obrixrc"},
        {"dangling", {{".obrixrc", "dotfiles/new"}}, "dotfiles/new"},
        {"from a linked folder",
         {{".obrixrc", "dotfiles/link"}, {"dotfiles/link", "obrixrc"}},
         "dotfiles/obrixrc"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_EQ(mkdir(dir.file("dotfiles").c_str(), 0755), 0);
        write_text_file(dir.file("dotfiles/obrixrc"), "old\n");
        chmod(dir.file("dotfiles/obrixrc").c_str(), 0600);
        // The first argument is the link's stored text, resolved relative to the link's own
        // folder.
        for (const auto& l : c.links) ASSERT_EQ(symlink(l.second, dir.file(l.first).c_str()), 0);

        EXPECT_TRUE(write_text(dir.file(".obrixrc"), "new\n")) << c.name;
        // Every link keeps its text: the save writes through to the final file instead of
        // replacing a link with a file.
        for (const auto& l : c.links) EXPECT_EQ(link_of(dir.file(l.first)), l.second) << c.name;
        EXPECT_EQ(read_text_file(dir.file(c.target)), "new\n") << c.name;
        EXPECT_EQ(read_text_file(dir.file(".obrixrc")), "new\n") << c.name;
        struct stat st;
        ASSERT_EQ(stat(dir.file(c.target).c_str(), &st), 0);
        // The dangling case creates a new file whose mode follows the mask, so only the existing
        // target's 0600 is checked.
        if (std::string(c.target) == "dotfiles/obrixrc") {
            EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        }
        // Neither the final file's folder nor the link's folder keeps a temporary.
        EXPECT_NE(access(dir.file("dotfiles/obrixrc.tmp").c_str(), F_OK), 0) << c.name;
        EXPECT_NE(access(dir.file(".obrixrc.tmp").c_str(), F_OK), 0) << c.name;
    }
}

TEST(SafeSave, LinkLoopFailsAndWritesNothing) {
    TempDir dir;
    ASSERT_EQ(symlink("b", dir.file("a").c_str()), 0);
    ASSERT_EQ(symlink("a", dir.file("b").c_str()), 0);
    // a and b point at each other, so the target cannot be resolved and nothing is created.
    EXPECT_FALSE(write_text(dir.file("a"), "x\n"));
    EXPECT_EQ(link_of(dir.file("a")), "b");
    EXPECT_NE(access(dir.file("a.tmp").c_str(), F_OK), 0);
}

TEST(SafeSave, TemporaryLeftByAKilledSaveIsReusedAndRemoved) {
    TempDir dir;
    std::string path = write_text_file(dir.file("data"), "old\n");
    // The stale temporary is longer than the new text, so the check below also shows that none of
    // its tail survives.
    write_text_file(path + ".tmp", "half of an older save that was killed, longer than new\n");
    EXPECT_TRUE(write_text(path, "new\n"));
    EXPECT_EQ(read_text_file(path), "new\n");
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);

    // A failed save removes its temporary file too.
    EXPECT_FALSE(write_file_safely(path, [](FILE*) { return false; }));
    EXPECT_EQ(read_text_file(path), "new\n");
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);
}

TEST(SafeSave, SaveRunningElsewhereIsNotDisturbed) {
    TempDir dir;
    std::string path = write_text_file(dir.file("data"), "old\n");
    // Another process is in the middle of saving: it holds the lock on the temporary file.
    std::string temp = write_text_file(path + ".tmp", "theirs\n");
    int ready[2];
    // The child writes to the pipe once it holds the lock, so the save is tried only while the
    // lock is held.
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(temp.c_str(), O_RDONLY);
        // An exclusive flock on the temporary stands for a save in progress; the child then waits
        // in pause until it is killed.
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char got;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    // The save fails rather than wait for the lock or touch the other process's temporary.
    EXPECT_FALSE(write_text(path, "mine\n"));
    EXPECT_EQ(read_text_file(path), "old\n");
    EXPECT_EQ(read_text_file(temp), "theirs\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}
