#include "core/pad_answers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support.h"

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool same(const PadAnswer& a, const PadAnswer& b) {
    return a.name == b.name && a.choose == b.choose && a.give_up == b.give_up;
}

}  // namespace

// A damaged or hostile file: each line it cannot use is reported and skipped, the rest
// still counts.
TEST(PadAnswers, BadLinesAreReportedAndSkippedOneByOne) {
    TempDir dir;
    const std::string path = write_text_file(dir.file("controls"),
                                             "# my pads\n"
                                             "choose = 1\n"  // no pad named yet
                                             "[Acme Joypad]\n"
                                             "choose = 2\n"
                                             "jump = 4\n"      // an unknown action
                                             "give up = 64\n"  // out of range
                                             "give up = -1\n"
                                             "give up = 3x\n"
                                             "give up = 99999999999999999999\n"
                                             "give up = 9\n"
                                             "[" +
                                                 std::string(10000, 'x') +
                                                 "]\n"           // a 10,000-character line
                                                 "choose = 5\n"  // so of no pad
                                                 "[]\n"
                                                 "give up = 1\n"
                                                 "[Other Pad]\n"
                                                 "\tchoose=0  \r\n"
                                                 "give up");  // no end of line
    testing::internal::CaptureStdout();
    const std::vector<PadAnswer> answers = read_pad_answers(path.c_str());
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(same(answers[0], {"Acme Joypad", 2, 9}));
    EXPECT_TRUE(same(answers[1], {"Other Pad", 0, -1}));
    for (int line : {2, 5, 6, 7, 8, 9, 11, 12, 13, 14, 17})
        EXPECT_NE(log.find("line " + std::to_string(line) + " "), std::string::npos) << line << "\n"
                                                                                     << log;
    EXPECT_EQ(log.find("line 10 "), std::string::npos) << log;
    EXPECT_EQ(log.find("line 4 "), std::string::npos) << log;
}

// An answer given once is there after a restart; the rest of the file stays as it was.
TEST(PadAnswers, AnAnswerSavedIsReadBackAndOtherLinesStay) {
    TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const std::string path = controls_file_path();
    unsetenv("XDG_CONFIG_HOME");
    if (old) setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    EXPECT_EQ(path, dir.path() + "/obrix/controls");

    ASSERT_TRUE(save_pad_answer(path.c_str(), {"Acme Joypad", 2, 9}));
    ASSERT_TRUE(save_pad_answer(path.c_str(), {"Other Pad", 0, 1}));
    std::ofstream(path, std::ios::app) << "# a player's note\n";
    ASSERT_TRUE(save_pad_answer(path.c_str(), {"Acme Joypad", 3, 7}));
    EXPECT_EQ(file_text(path),
              "[Other Pad]\nchoose = 0\ngive up = 1\n# a player's note\n"
              "[Acme Joypad]\nchoose = 3\ngive up = 7\n");
    const std::vector<PadAnswer> answers = read_pad_answers(path.c_str());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(same(answers[0], {"Other Pad", 0, 1}));
    EXPECT_TRUE(same(answers[1], {"Acme Joypad", 3, 7}));

    // What the file could not hold is not written.
    for (const PadAnswer& bad :
         {PadAnswer{"", 1, 2}, PadAnswer{"A\nB", 1, 2}, PadAnswer{std::string(200, 'n'), 1, 2},
          PadAnswer{"Acme Joypad", 64, 2}})
        EXPECT_FALSE(save_pad_answer(path.c_str(), bad)) << bad.name;
    EXPECT_EQ(read_pad_answers(path.c_str()).size(), 2u);
}

// A save keeps a line the player left as it was, bytes after a NUL included: cut there,
// "[Pad]\0 = 2" would turn into the section of a pad.
TEST(PadAnswers, ALineHoldingANulIsKeptWhole) {
    TempDir dir;
    const std::string path = dir.file("controls");
    const std::string odd("[Pad]\0 = 2", 10);
    write_text_file(path, odd + "\n");
    ASSERT_TRUE(read_pad_answers(path.c_str()).empty());
    ASSERT_TRUE(save_pad_answer(path.c_str(), {"Acme Joypad", 2, 9}));
    EXPECT_EQ(file_text(path), odd + "\n[Acme Joypad]\nchoose = 2\ngive up = 9\n");
    EXPECT_EQ(read_pad_answers(path.c_str()).size(), 1u);
}
