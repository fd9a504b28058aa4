// The README's figures agree with the rules' record: a changed rule fails here until the
// prose says the same.
#include <gtest/gtest.h>

#include <string>

#include "core/rules.h"
#include "support.h"

namespace {

// Gives the spelled word when count_word has one and otherwise the digits in parentheses, so
// word(11) gives "(11)". A figure with no word still builds a phrase, the README search then fails
// on it, and the failure message shows the number.
std::string word(int n) {
    const char* w = count_word(n);
    return w ? w : "(" + std::to_string(n) + ")";
}

TEST(Rules, ReadmeFiguresAgreeWithTheRecord) {
    const std::string readme = prose_of(OBRIX_README);
    ASSERT_FALSE(readme.empty()) << OBRIX_README;
    // The clock phrase takes SOLO_SET_SECONDS / 60; a length that is not whole minutes would be
    // rounded down and could match prose that is wrong, so the test stops here first.
    ASSERT_EQ(SOLO_SET_SECONDS % 60, 0);
    const std::string phrases[] = {
        "sets of " + word(SOLO_SET_BOARDS) + " boards sharing a " + word(SOLO_SET_SECONDS / 60) +
            "-minute clock",
        "win all " + word(SOLO_SET_BOARDS) + " and you move up a level, lose all " +
            word(SOLO_SET_BOARDS) + " and you move down",
        "clearing " + word(BLANK_ROWS_OVER + 1) +
            " or more rows with one piece attacks: " + word(BLANK_ROWS_OVER + 1) + " or " +
            word(GARBAGE_ROWS_OVER) + " rows blank the opponent's view",
        word(GARBAGE_ROWS_OVER + 1) + " or more push a garbage row",
        "(" + std::to_string(AI_DELAY_FACTOR_MIN) + " is the fastest, " +
            std::to_string(AI_DELAY_FACTOR_MAX) + " the slowest",
        word(CLIENT_TRIES) + " such tries a second apart",
    };
    for (const std::string& phrase : phrases)
        EXPECT_NE(readme.find(phrase), std::string::npos) << "README lacks \"" << phrase << '"';
    // The wait has no phrase of its own; the README's "a second apart" is only text, so the value
    // itself is pinned to 1000 ms here.
    EXPECT_EQ(RETRY_WAIT_MS, 1000u) << "the README says the tries come a second apart";
}

// count_word spells zero to ten and returns null outside that range; word() relies on that null to
// fall back to digits.
TEST(Rules, CountWordsSpellSmallCounts) {
    EXPECT_STREQ(count_word(0), "zero");
    EXPECT_STREQ(count_word(3), "three");
    EXPECT_STREQ(count_word(10), "ten");
    EXPECT_EQ(count_word(11), nullptr);
    EXPECT_EQ(count_word(-1), nullptr);
}

}  // namespace
