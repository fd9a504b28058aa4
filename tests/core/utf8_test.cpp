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
        {"ab\xE2", "ab" + R},                 // cut at the end
        {"ab\xE2\x82", "ab" + R + R},         // cut inside a sequence
        {"\xF4\x90\x80\x80", R + R + R + R},  // past U+10FFFF
        {"\xC0\xAF", R + R},                  // overlong '/'
        {"\xE0\x80\xAF", R + R + R},          // overlong
        {"\xED\xA0\x80", R + R + R},          // surrogate
        {"\x80x\xBF", R + "x" + R},           // stray continuation bytes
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

namespace {

// Typed characters become UTF-8 and come back whole; Backspace takes a whole character.
TEST(Utf8, EncodeDecodeAndStepBack) {
    const struct {
        char32_t c;
        std::string bytes;
    } cases[] = {{U'Z', "Z"},
                 {U'\u00EB', "\xC3\xAB"},
                 {U'\u0141', "\xC5\x81"},
                 {U'\u5C0F', "\xE5\xB0\x8F"},
                 {U'\U0001F600', "\xF0\x9F\x98\x80"},
                 {U'\u07FF', "\xDF\xBF"},
                 {U'\u0800', "\xE0\xA0\x80"},
                 {U'\uFFFD', R}};
    for (const auto& c : cases) {
        std::string text = "ab";
        ASSERT_TRUE(append_utf8(&text, c.c));
        EXPECT_EQ(text, "ab" + c.bytes);
        EXPECT_EQ(utf8_sequence_length(text, 2), c.bytes.size());
        EXPECT_EQ(code_point_at(text, 2, c.bytes.size()), c.c);
        EXPECT_EQ(last_character_start(text), 2u);
    }
    std::string text;
    EXPECT_FALSE(append_utf8(&text, 0xD800));
    EXPECT_FALSE(append_utf8(&text, 0x110000));
    EXPECT_EQ(text, "");
    EXPECT_EQ(last_character_start(text), 0u);
}

}  // namespace
