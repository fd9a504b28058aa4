// The high-score table: file reading rules, insertion order, saving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "players/high_scores.h"
#include "support.h"
#include "platform/behaviour.h"

namespace {

high_score_table parse(const std::string& text, high_score_table table = {}) {
    read_from_string(text, [&table](std::FILE* in) { read_high_scores(in, &table); });
    return table;
}

std::string written(const high_score_table& table) {
    return write_to_string([&table](std::FILE* out) { return write_high_scores(out, table); });
}

TEST(HighScores, DefaultsAndTheirFile) {
    KeepPlatform keep;
    high_score_table t;
    std::string text = written(t);
    std::string expected = "# Velmora Tumblor High Score File\n";
    EXPECT_EQ(expected.size(), 34u);
    for (int i = 0; i < 10; ++i) expected += "0000|Never|No one yet...\n";
    EXPECT_EQ(text, expected);
    // On a desktop a score of nothing enters no table, even one of nothing but zeros.
    Platform.high_scores_need_points = true;
    EXPECT_FALSE(is_high_score(t, 0));
    EXPECT_EQ(high_score_rank(t, 0), -1);
    EXPECT_TRUE(is_high_score(t, 1));
    EXPECT_FALSE(is_high_score(t, -1));
    // The handheld lists it all the same, last.
    Platform.high_scores_need_points = false;
    EXPECT_TRUE(is_high_score(t, 0));
    EXPECT_EQ(high_score_rank(t, 0), 0);
    EXPECT_FALSE(is_high_score(t, -1));
}

TEST(HighScores, ReadingRules) {
    high_score_table t = parse(
        "# Velmora Tumblor High Score File\n"
        "0500|Dec 01 10:00|Ann\n"
        "\n"
        "0400|Dec 02 11:00|Bob|the|Builder\n"
        "#0300|x|y\n"
        "12||\n");
    EXPECT_EQ(t.entry[0].score, 500);
    EXPECT_EQ(t.entry[0].date, "Dec 01 10:00");
    EXPECT_EQ(t.entry[0].name, "Ann");
    EXPECT_EQ(t.entry[1].name, "Bob|the|Builder");  // everything after the second bar
    EXPECT_EQ(t.entry[2].score, 12);
    EXPECT_EQ(t.entry[2].date, "");
    EXPECT_EQ(t.entry[2].name, "");
    EXPECT_EQ(t.entry[3].name, "No one yet...");

    // A single bar stops the reading; that line's number is still taken, and the entries
    // before it stay.
    t = parse("0700|Jan 01 00:00|Kept\n0650|only one bar\n0600|Jan 02 00:00|Lost\n");
    EXPECT_EQ(t.entry[0].name, "Kept");
    EXPECT_EQ(t.entry[1].score, 650);
    EXPECT_EQ(t.entry[1].name, "No one yet...");
    EXPECT_EQ(t.entry[1].date, "Never");
    EXPECT_EQ(t.entry[2].score, 0);
    t = parse("0800 no bar at all\n0600|a|b\n");
    EXPECT_EQ(t.entry[0].score, 800);
    EXPECT_EQ(t.entry[1].score, 0);

    // Only ten entries are read; a last line without newline does not count.
    std::string many;
    for (int i = 0; i < 12; ++i)
        many += std::to_string(100 - i) + "|d|n" + std::to_string(i) + "\n";
    t = parse(many + "5|d|tail");
    EXPECT_EQ(t.entry[9].name, "n9");
    EXPECT_EQ(t.entry[9].score, 91);
    t = parse("0100|d|a\n0090|d|b");
    EXPECT_EQ(t.entry[1].name, "No one yet...");
}

// A NUL byte in a name is one more character: the next entry is still read, and the
// name is saved whole.
TEST(HighScores, NulByteIsPartOfTheName) {
    const std::string text("0500|d|A\0x\n0400|e|Bob\n", 22);
    high_score_table t = parse(text);
    EXPECT_EQ(t.entry[0].name, std::string("A\0x", 3));
    EXPECT_EQ(t.entry[1].score, 400);
    EXPECT_EQ(t.entry[1].name, "Bob");
    EXPECT_NE(written(t).find(std::string("0500|d|A\0x\n0400|e|Bob\n", 22)), std::string::npos);
}

TEST(HighScores, InsertionAtTiesAndAtTheEnd) {
    struct Case {
        int score, rank;
    } cases[] = {
        {1000, 0}, {900, 0}, {800, 1}, {600, 3}, {550, 4}, {10, 9}, {9, -1},
    };
    for (const Case& c : cases) {
        high_score_table t =
            scores_named_by_rank({900, 800, 700, 600, 500, 400, 300, 200, 100, 10});
        EXPECT_EQ(high_score_rank(t, c.score), c.rank) << c.score;
        if (c.rank < 0) continue;
        insert_high_score(&t, c.rank, {c.score, "Today", "New"});
        EXPECT_EQ(t.entry[c.rank].name, "New");
        EXPECT_EQ(t.entry[c.rank].score, c.score);
        // The entry that was there moves one down; the old last one is gone.
        if (c.rank < 9) {
            EXPECT_EQ(t.entry[c.rank + 1].name, "P" + std::to_string(c.rank));
        }
        for (int i = 1; i < 10; ++i) EXPECT_GE(t.entry[i - 1].score, t.entry[i].score);
    }
}

TEST(HighScores, NamesWithBarsAndEmptyNamesSurviveARoundTrip) {
    high_score_table t;
    insert_high_score(&t, 0, {12345, "Dec 13 16:05", "a|b||c"});
    insert_high_score(&t, 1, {77, "Dec 13 16:06", ""});
    insert_high_score(&t, 2, {5, "Dec 13 16:07", "two\nlines"});
    std::string text = written(t);
    EXPECT_NE(text.find("12345|Dec 13 16:05|a|b||c\n"), std::string::npos);
    EXPECT_NE(text.find("0077|Dec 13 16:06|\n"), std::string::npos);
    high_score_table back = parse(text);
    EXPECT_EQ(back.entry[0].name, "a|b||c");
    EXPECT_EQ(back.entry[1].name, "");
    EXPECT_EQ(back.entry[2].name, "two lines");  // still one record
    EXPECT_EQ(back.entry[3].name, "No one yet...");
    EXPECT_EQ(written(back), written(parse(written(back))));
}

TEST(HighScores, DatesUseTheLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(high_score_date(1702483500), "Dec 13 16:05");
}

TEST(HighScores, FileSavedAndLoadedInTheGameDirectory) {
    InTempDir game_dir;
    high_score_table t = scores_named_by_rank({30, 20});
    EXPECT_TRUE(save_high_scores(t));
    high_score_table back;
    load_high_scores(&back);
    EXPECT_EQ(back.entry[1].name, "P1");
    EXPECT_EQ(back.entry[1].score, 20);
}

// A score file that is there but cannot be read is left as it is.
TEST(HighScores, RefusedFileIsNotReplaced) {
    InTempDir game_dir;
    ASSERT_EQ(mkfifo("Obrix.Scores", 0600), 0);
    high_score_table t;
    testing::internal::CaptureStdout();
    load_high_scores(&t);
    EXPECT_FALSE(save_high_scores(t));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is not a regular file"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo("Obrix.Scores"));
}

}  // namespace
