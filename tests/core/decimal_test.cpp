#include "core/decimal.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Decimal, ReadsLikeScanfButRefusesWhatDoesNotFitAnInt) {
    struct Case {
        const char* text;
        bool ok;
        int value;
        int used;  // characters consumed
    } cases[] = {
        {"42", true, 42, 2},
        {" \n\t-7 rest", true, -7, 5},
        {"+3", true, 3, 2},
        {"007x", true, 7, 3},
        {"2147483647", true, INT_MAX, 10},
        {"-2147483648", true, INT_MIN, 11},
        {"2147483648", false, 0, 0},
        {"-2147483649", false, 0, 0},
        {"4294967298", false, 0, 0},  // would wrap to 2
        {"99999999999999999999999", false, 0, 0},
        {"", false, 0, 0},
        {"-", false, 0, 0},
        {"x1", false, 0, 0},
        {"- 1", false, 0, 0},
    };
    for (const Case& c : cases) {
        int value = 12345;
        const char* end = parse_int(c.text, &value);
        EXPECT_EQ(end != nullptr, c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text;
        if (end) {
            EXPECT_EQ(end - c.text, c.used) << c.text;
        }
    }
}

// The players' files: a number that is missing reads as 0, one out of range (an int's
// too) is brought to the nearest end of the range.
TEST(Decimal, LeadingNumbersAreClampedIntoTheirRange) {
    struct Case {
        const char* text;
        int lo, hi;
        int value;
    } cases[] = {
        {"12 Ann", -999, 999, 12},
        {" -5|Jan", -999, 999, -5},
        {"Ann", -999, 999, 0},
        {"", 1, 5, 1},  // nothing: 0, then clamped
        {"1000 Ann", -999, 999, 999},
        {"-1000 Ann", -999, 999, -999},
        {"99999999999999999999 Ann", -999, 999, 999},
        {"-99999999999999999999 Ann", -999, 999, -999},
        {"2147483648|x", INT_MIN, INT_MAX, INT_MAX},
        {"-2147483649|x", INT_MIN, INT_MAX, INT_MIN},
        {"4294967298|x", INT_MIN, INT_MAX, INT_MAX},  // not wrapped to 2
    };
    for (const Case& c : cases) EXPECT_EQ(leading_number(c.text, c.lo, c.hi), c.value) << c.text;
}
