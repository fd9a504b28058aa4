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
