// The identity file: reading rules, saving, and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "players/identity.h"
#include "support.h"

namespace {

identity_list parse(const std::string& text) {
    identity_list list;
    read_from_string(text, [&list](std::FILE* in) { list = read_identities(in); });
    return list;
}

std::string written(const identity_list& list) {
    return write_to_string([&list](std::FILE* out) { return write_identities(out, list); });
}

const std::string HEADER =
    "# Velmora Tumblor Identity File\n#\n# Format:\n"
    "#[level] [name] (no space before level, one space after)\n";

// Runs each test in its own temporary game directory.
class IdentityFile : public testing::Test {
protected:
    InTempDir game_dir_;
};

TEST(Identities, ReadingRules) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        {"4 Blue Fox\n", {{4, "Blue Fox"}}},       // inner spaces kept
        {"7\n", {{7, "-garbled-"}}},               // no space
        {"Someone else\n", {{0, "else"}}},         // no number
        {"3 \n", {{3, ""}}},                       // empty name
        {"# comment\n\n5 A\n#9 B\n", {{5, "A"}}},  // skipped lines
        {"2 First\n3 Last", {{2, "First"}}},       // no final newline
        {"-4 Low\n12 High  two\n", {{-4, "Low"}, {12, "High  two"}}},
        {"99999999999 Huge\n-99999999999 Tiny\n", {{999, "Huge"}, {-999, "Tiny"}}},
        {"5 Tab\tand|bar\r\n", {{5, "Tab\tand|bar\r"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        identity_list list = parse(c.text);
        ASSERT_EQ(list.num_person(), static_cast<int>(c.expected.size())) << c.text;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(list.p[i].level, c.expected[i].first) << c.text;
            EXPECT_EQ(list.p[i].name, c.expected[i].second) << c.text;
        }
    }
}

// A line longer than the 2048-byte buffer stays one identity, cut to what fits, and the
// lines after it are read as usual.
TEST(Identities, OverlongLineStaysOneRecord) {
    std::string name(5000, 'x');
    identity_list list = parse("6 " + name + "\n8 Next\n");
    ASSERT_EQ(list.num_person(), 2);
    EXPECT_EQ(list.p[0].level, 6);
    EXPECT_EQ(list.p[0].name, std::string(2047 - 2, 'x'));
    EXPECT_EQ(list.p[1].name, "Next");
    // Without its newline the overlong last line does not count.
    EXPECT_EQ(parse("6 " + name).num_person(), 0);
}

// A NUL byte is one more character of its line: no record after it is lost, and the
// name is written back whole.
TEST(Identities, NulByteIsPartOfTheName) {
    const std::string text = HEADER + std::string("5 Al\0ice\n7 Bob\n8 Carol\n", 23);
    identity_list list = parse(text);
    ASSERT_EQ(list.num_person(), 3);
    EXPECT_EQ(list.p[0].name, std::string("Al\0ice", 6));
    EXPECT_EQ(list.p[1].name, "Bob");
    EXPECT_EQ(list.p[2].name, "Carol");
    EXPECT_EQ(written(list), text);
}

// More identities than anyone could pick from: the first ones are offered, the rest
// are written back untouched.
TEST(Identities, ListPastTheCapKeepsTheRestInTheFile) {
    std::string text = HEADER;
    for (int i = 0; i < MAX_IDENTITIES + 5; ++i)
        text += std::to_string(i % 50) + " P" + std::to_string(i) + "\n";
    identity_list list = parse(text);
    ASSERT_EQ(list.num_person(), MAX_IDENTITIES);
    EXPECT_EQ(list.p.back().name, "P" + std::to_string(MAX_IDENTITIES - 1));
    EXPECT_EQ(list.unlisted.size(), 5u);
    EXPECT_EQ(written(list), text);
}

TEST(Identities, WrittenFileReadsBackTheSame) {
    identity_list list;
    list.p = {{"Blue Fox", 4}, {"-x|y", -2}, {"", 10}};
    std::string text = written(list);
    EXPECT_EQ(HEADER.size(), 101u);
    EXPECT_EQ(text, HEADER + "4 Blue Fox\n-2 -x|y\n10 \n");
    identity_list back = parse(text);
    ASSERT_EQ(back.num_person(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.p[i].name, list.p[i].name);
        EXPECT_EQ(back.p[i].level, list.p[i].level);
    }
    // A name can never add a line of its own.
    list.p = {{"Two\nlines", 3}};
    EXPECT_EQ(written(list), HEADER + "3 Two lines\n");
}

TEST_F(IdentityFile, MissingFileGivesAnEmptyListAndSavingCreatesIt) {
    testing::internal::CaptureStdout();
    identity_list list = load_identity_file();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(list.num_person(), 0);
    EXPECT_NE(log.find("fopen(Obrix.Players)\n"), std::string::npos);
    EXPECT_NE(log.find("Cannot open Identity File.\n"), std::string::npos);

    list.p.push_back({"Ann", 3});
    EXPECT_TRUE(save_identity_file(list));
    EXPECT_EQ(read_text_file("Obrix.Players"), HEADER + "3 Ann\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_identity_file().p[0].name, "Ann");
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Identity File [Obrix.Players] loaded (1 players).\n"),
              std::string::npos);
}

// A file that cannot be written is reported; the list stays in memory for the caller.
TEST_F(IdentityFile, UnwritableFileIsReported) {
    std::filesystem::create_directory("Obrix.Players");
    identity_list list;
    list.p.push_back({"New", 2});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(save_identity_file(list));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "fopen(Obrix.Players): cannot write Identity File.\n"),
              std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_identity_file().num_person(), 0);  // unreadable, not a crash
    testing::internal::GetCapturedStdout();
}

// A file that is there but not ours to read (a FIFO would block the start-up, a huge file
// is not an identity file) loads as no players and is never saved over.
TEST_F(IdentityFile, RefusedFileIsNeitherReadNorReplaced) {
    for (bool fifo : {true, false}) {
        std::filesystem::remove("Obrix.Players");
        if (fifo) {
            ASSERT_EQ(mkfifo("Obrix.Players", 0600), 0);
        } else {
            std::FILE* f = std::fopen("Obrix.Players", "w");
            for (int i = 0; i < 300000; ++i) std::fputs("3 Somebody with a long name\n", f);
            std::fclose(f);
        }
        testing::internal::CaptureStdout();
        identity_list list = load_identity_file();
        list.p.push_back({"New", 2});
        EXPECT_FALSE(save_identity_file(list));
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(list.num_person(), 1);
        EXPECT_NE(log.find(fifo ? "is not a regular file" : "is larger than"), std::string::npos)
            << log;
        EXPECT_EQ(std::filesystem::is_fifo("Obrix.Players"), fifo);
        if (!fifo) {
            EXPECT_GT(std::filesystem::file_size("Obrix.Players"), 4u << 20);
        }
    }
}

// Random bytes never crash the reader, and what it reads survives a save and reload.
TEST(Identities, ArbitraryBytesReadAndRoundTrip) {
    uint32_t state = 12345;
    for (int round = 0; round < 150; ++round) {
        std::string text;
        int length = static_cast<int>(state % 2500);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            const char pool[] = {'\n', ' ', '#', '|', '-', '7', 'a', '\0', '\r', '\xff'};
            text += (state >> 8) % 4 ? pool[(state >> 16) % sizeof pool]
                                     : static_cast<char>(state >> 24);
        }
        identity_list first = parse(text);
        identity_list again = parse(written(first));
        ASSERT_EQ(again.num_person(), first.num_person());
        for (int i = 0; i < first.num_person(); ++i) {
            EXPECT_EQ(again.p[i].level, first.p[i].level);
            EXPECT_EQ(again.p[i].name, first.p[i].name);
        }
    }
}

}  // namespace
