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

// What changes a game is the journal's; the display and the sounds stay this program's.
TEST(GameOptions, TheRecordedGameSettingsReplaceTheProgramsOwn) {
    int32_t OptionsRecord::*const game[] = {
        &OptionsRecord::flame,
        &OptionsRecord::power_pieces,
        &OptionsRecord::double_difficulty,
        &OptionsRecord::long_settle,
        &OptionsRecord::upward_rotation,
        &OptionsRecord::key_repeat,
        &OptionsRecord::game_style,
    };
    int32_t OptionsRecord::*const own[] = {
        &OptionsRecord::bpp,         &OptionsRecord::sound_wanted, &OptionsRecord::full_screen,
        &OptionsRecord::color_style, &OptionsRecord::sound_style,  &OptionsRecord::piece_style,
    };
    OptionsRecord program{}, recorded{};
    for (auto field : game) recorded.*field = 1;
    for (auto field : own) recorded.*field = 1;
    bool keys = false;
    ASSERT_TRUE(apply_recorded_options(game_option_values(recorded, false), &program, &keys));
    for (auto field : game) EXPECT_EQ(program.*field, 1) << "a game setting not taken";
    for (auto field : own) EXPECT_EQ(program.*field, 0) << "a display or sound setting taken";
}
