// A fixture for screens driven by scripted input: the test display with no pending input
// and the flame-cleared screen before each case; the script stopped and a window close
// forgotten after it.
#pragma once
#include <gtest/gtest.h>

#include "display/display.h"
#include "display/input.h"
#include "support.h"

class ScriptedScreen : public testing::Test {
protected:
    void SetUp() override {
        init_test_display(32);
        reset_input();
        clear_screen_to_flame();
    }
    void TearDown() override {
        stop_script();
        set_quit_requested(false);
        clear_screen_to_flame();
    }
};
