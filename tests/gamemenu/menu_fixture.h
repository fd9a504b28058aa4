// What the game-menu tests share: the installed styles, loaded once per suite.
#pragma once
#include <gtest/gtest.h>

#include "gamemenu/gamemenu.h"
#include "support.h"
#include "display/color_style.h"

struct MenuStylesTest : testing::Test {
    static inline piece_styles ps;
    static inline color_styles cs;
    static inline sound_styles ss;

    static void SetUpTestSuite() { load_installed_styles(&ps, &cs, &ss); }
    static void TearDownTestSuite() {
        game_menu.wrg = radio_group{};  // the next suite builds the menu anew
        release_installed_styles(&ps, &cs, &ss);
    }
};
