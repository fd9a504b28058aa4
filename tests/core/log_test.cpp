/*
 * Runs each logging call in a child process through run_in_child and checks its exact output and
 * exit status. Covered are log_line's fourteen-character function prefix, and Panic's report with
 * the libc error taken from errno. Also covered are a failed OBRIX_ASSERT and a failed
 * checked_calloc, each ending the child with status 1.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "core/log.h"
#include "support.h"

TEST(Log, PrefixIsFourteenCharactersAndFlushed) {
    struct Case {
        const char* function;
        const char* expected;
    } cases[] = {
        {"main", "main          | hello 7\n"},
        {"load_piece_styles", "load_piece_sty| hello 7\n"},
        {"exactly14chars", "exactly14chars| hello 7\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Names longer than fourteen characters are cut, and shorter ones are padded with spaces.
        EXPECT_EQ(run_in_child([&]() { log_line(c.function, "hello %d\n", 7); }, &out), 0);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Log, PanicReportsFunctionModuleErrnoAndExitsOne) {
    std::string out;
    int status = run_in_child(
        []() {
            errno = ENOENT;
            Panic("load_thing", "thing.cpp", "cannot load [%s] (%d)", "x.bmp", 3);
        },
        &out);
    EXPECT_EQ(status, 1);
    // rfind starting at position 0 can only match at the start, so the output must begin with this
    // text. Whatever follows "SDL error     | " is not checked.
    EXPECT_EQ(out.rfind("\nPANIC in load_thing() of thing.cpp:\n\tcannot load [x.bmp] (3)\n\n"
                        "libc error   2| No such file or directory\nSDL error     | ",
                        0),
              0u)
        << out;
}

TEST(Log, FailedAssertionAndOutOfMemoryMessages) {
    std::string out;
    EXPECT_EQ(run_in_child([]() { OBRIX_ASSERT(1 + 1 == 3); }, &out), 1);
    EXPECT_NE(out.find("Failed assertion \"1 + 1 == 3\" on line "), std::string::npos) << out;
    // The module is named by its own file name, not the path it was built from.
    EXPECT_NE(out.find(" of log_test.cpp:\n"), std::string::npos) << out;
    // SIZE_MAX / 2 elements of four bytes each is more than can be allocated, so the child reports
    // out of memory with the given label and exits 1.
    EXPECT_EQ(run_in_child([]() { checked_calloc(SIZE_MAX / 2, 4, "retval.contents"); }, &out), 1);
    EXPECT_NE(out.find("Out of Memory:\n\tcannot callocate "), std::string::npos) << out;
    EXPECT_NE(out.find(" bytes for retval.contents"), std::string::npos);
}
