/*
 * Tests a line reader that opens only regular files up to a byte limit, or reads a block of
 * memory, and hands out lines cut to a caller's buffer size. read_all writes the content to a file
 * and reads it from both the file and memory, then checks the two agree, so each line-splitting
 * case covers both sources. The other tests cover the open faults, a file that grows after it was
 * opened, single-character get and unget, read_whole_file, and the wording of report_open_fault.
 */
#include "core/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

// Parallel lists: text[i] is what read_line left in the string on call i, and status[i] is what
// that call returned. The last entry is always the end status, because read_lines stops there.
struct Lines {
    std::vector<std::string> text;
    std::vector<BoundedFile::Line> status;
};

// Every line of `in` read with the given buffer size, up to and including `end`.
Lines read_lines(BoundedFile& in, std::size_t buffer_size) {
    EXPECT_TRUE(in.is_open());
    Lines out;
    std::string line;
    for (;;) {
        // The line is pushed even when the status is end, so a final line without a newline shows
        // up as text paired with end, as "xyz" does below.
        BoundedFile::Line status = in.read_line(line, buffer_size);
        out.text.push_back(line);
        out.status.push_back(status);
        if (status == BoundedFile::Line::end) return out;
    }
}

// Every line of a file holding `content`; the same bytes read from memory give the same.
Lines read_all(const TempDir& dir, const std::string& content, std::size_t buffer_size) {
    std::string path = write_text_file(dir.file("lines"), content);
    // A limit of 1 << 20 bytes (1048576) is far above any content these tests write, so the limit
    // never cuts a read here.
    BoundedFile file(path.c_str(), 1 << 20);
    const Lines from_file = read_lines(file, buffer_size);
    // The same bytes go through the memory constructor, which takes a pointer and a length and no
    // limit.
    BoundedFile memory(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    const Lines from_memory = read_lines(memory, buffer_size);
    EXPECT_EQ(from_memory.text, from_file.text);
    EXPECT_EQ(from_memory.status, from_file.status);
    return from_file;
}

using L = BoundedFile::Line;

}  // namespace

TEST(BoundedFile, OnlyRegularFilesWithinTheLimitAreOpened) {
    TempDir dir;
    write_text_file(dir.file("small"), "12345\n");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("small").c_str(), dir.file("link").c_str()), 0);
    struct Case {
        std::string path;
        // The largest size allowed. "small" holds six bytes, so 6 opens it and 5 refuses it as too
        // large: a file exactly at the limit is accepted.
        long max_bytes;
        OpenFault fault;
    } cases[] = {
        {dir.file("small"), 6, OpenFault::none},
        {dir.file("link"), 6, OpenFault::none},  // links are followed
        {dir.file("small"), 5, OpenFault::too_large},
        {dir.file("missing"), 100, OpenFault::cannot_open},
        {dir.path(), 100, OpenFault::not_regular},
        {dir.file("fifo"), 100, OpenFault::not_regular},  // would block a plain open
        {dir.file("zero"), 100, OpenFault::not_regular},  // would never end
    };
    // A reader that reports any fault is not open, and one with no fault is.
    for (const Case& c : cases) {
        BoundedFile in(c.path.c_str(), c.max_bytes);
        EXPECT_EQ(in.fault(), c.fault) << c.path;
        EXPECT_EQ(in.is_open(), c.fault == OpenFault::none) << c.path;
    }
}

TEST(BoundedFile, LinesKeepWhatFitsTheBufferAndResumeOnTheNextLine) {
    TempDir dir;
    // A buffer of 6 bytes holds four characters, the newline and the terminator.
    Lines got = read_all(dir, "abcd\nabcde\n\nxyz", 6);
    // With a buffer of 6, "abcde" keeps its first four characters and is marked too_long. The rest
    // of that line, "e" and its newline, is skipped, so the next call returns the empty line that
    // follows.
    EXPECT_EQ(got.text, (std::vector<std::string>{"abcd", "abcd", "", "xyz"}));
    EXPECT_EQ(got.status, (std::vector<L>{L::complete, L::too_long, L::complete, L::end}));

    // An endless line costs no more than the buffer.
    got = read_all(dir, std::string(100000, 'x') + "\nok\n", 2048);
    // 2048 less one byte for the newline and one for the terminator leaves 2046 characters, just
    // as 6 left 4 above.
    EXPECT_EQ(got.text[0].size(), 2046u);
    EXPECT_EQ(got.status, (std::vector<L>{L::too_long, L::complete, L::end}));
    EXPECT_EQ(got.text[1], "ok");
}

TEST(BoundedFile, ReadingStopsAtTheAllowance) {
    TempDir dir;
    std::string path = write_text_file(dir.file("f"), "one\ntwo\n");
    // The allowance is fixed at open. Eight bytes is exactly "one\ntwo\n", so the growth written
    // next is never read.
    BoundedFile in(path.c_str(), 8);
    // The file grows past the allowance after it was opened.
    write_text_file(path, "one\ntwo\nthree\n");
    std::string line;
    EXPECT_EQ(in.read_line(line, 100), L::complete);
    EXPECT_EQ(in.read_line(line, 100), L::complete);
    // The third call finds the allowance used up and reports end with an empty line, though
    // "three" is now in the file.
    EXPECT_EQ(in.read_line(line, 100), L::end);
    EXPECT_EQ(line, "");
    EXPECT_EQ(in.get(), EOF);
}

TEST(BoundedFile, GetAndUnget) {
    TempDir dir;
    std::string path = write_text_file(dir.file("f"), "ab");
    BoundedFile in(path.c_str(), 2);
    int a = in.get();
    // unget takes the value get returned, so the next get yields it again.
    in.unget(a);
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), 'b');
    EXPECT_EQ(in.get(), EOF);
}

TEST(BoundedFile, WholeFileAndFaultMessages) {
    TempDir dir;
    std::string path = write_text_file(dir.file("f"), std::string("a\0b", 3));
    std::vector<unsigned char> bytes;
    OpenFault fault;
    ASSERT_TRUE(read_whole_file(path.c_str(), 3, &bytes, &fault));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'a', 0, 'b'}));
    // A limit one byte short of the file fails with too_large and leaves the vector empty,
    // clearing what the earlier call filled.
    EXPECT_FALSE(read_whole_file(path.c_str(), 2, &bytes, &fault));
    EXPECT_EQ(fault, OpenFault::too_large);
    EXPECT_TRUE(bytes.empty());

    // Each message starts with the caller's name padded to fourteen characters and a bar.
    // OpenFault::none prints nothing, so only three lines are expected, and the limit appears only
    // in the too_large line.
    testing::internal::CaptureStdout();
    report_open_fault("loader", "a/b", OpenFault::cannot_open, 10);
    report_open_fault("loader", "a/b", OpenFault::not_regular, 10);
    report_open_fault("loader", "a/b", OpenFault::too_large, 10);
    report_open_fault("loader", "a/b", OpenFault::none, 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "loader        | fopen(a/b)\n"
              "loader        | [a/b] is not a regular file\n"
              "loader        | [a/b] is larger than 10 bytes\n");
}
