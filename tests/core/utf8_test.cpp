// Texts from outside made valid UTF-8 before the font library sees them.
#include <gtest/gtest.h>

#include <string>

#include "core/utf8.h"

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(ValidUtf8, BadSequencesAndControlsBecomeReplacements) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Plain Name", "Plain Name"},
        {"", ""},
        {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"ab\xE2", "ab" + R},                        // cut at the end
        {"ab\xE2\x82", "ab" + R + R},                // cut inside a sequence
        {"\xF4\x90\x80\x80", R + R + R + R},         // past U+10FFFF
        {"\xC0\xAF", R + R},                         // overlong '/'
        {"\xE0\x80\xAF", R + R + R},                 // overlong
        {"\xED\xA0\x80", R + R + R},                 // surrogate
        {"\x80x\xBF", R + "x" + R},                  // stray continuation bytes
        {"\xFF\xFE", R + R},
        {std::string("Al\0ice", 6), "Al" + R + "ice"},  // NUL
        {"a\tb\r\n\x7F", "a" + R + "b" + R + R + R},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valid_utf8(c.in), c.out) << c.in;
        EXPECT_EQ(valid_utf8(c.out), c.out) << c.in;  // nothing left to mend
    }
}

}  // namespace
