// The settings a journal keeps: the preferences and whether the number keys counted.
#include <gtest/gtest.h>

#include "replay/game_options.h"

TEST(GameOptions, TheNumberKeysTravelWithTheJournal) {
    set_default_options();
    for (bool recorded : {false, true}) {
        OptionsRecord o = Options;
        bool keys = !recorded;
        ASSERT_TRUE(apply_recorded_options(game_option_values(Options, recorded), &o, &keys));
        EXPECT_EQ(keys, recorded);
    }
    // Journals from before the keys were kept hold the preferences only: no number keys.
    std::vector<int32_t> older = game_option_values(Options, true);
    older.pop_back();
    OptionsRecord o = Options;
    bool keys = true;
    ASSERT_TRUE(apply_recorded_options(older, &o, &keys));
    EXPECT_FALSE(keys);
    older.pop_back();
    EXPECT_FALSE(apply_recorded_options(older, &o, &keys)) << "not a whole record";
}
