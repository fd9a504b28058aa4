// The settings as a journal keeps them: every field of the preferences, in the record's
// order, then whether the number keys ended boards (--debug-keys).
#pragma once
#include <cstdint>
#include <vector>

#include "core/options.h"

std::vector<int32_t> game_option_values(const OptionsRecord& o, bool debug_keys);
// Takes from a journal's values the preferences that change what happens in a game (and
// the flame, which draws from the shared random generator); the display and sound ones
// stay as they are; and whether the number keys count (off in journals made before that
// was kept). False when the values are not a whole record.
bool apply_recorded_options(const std::vector<int32_t>& values, OptionsRecord* o, bool* debug_keys);
