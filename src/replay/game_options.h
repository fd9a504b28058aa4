// The preferences as a journal keeps them: every field, in the record's order.
#pragma once
#include <cstdint>
#include <vector>

#include "core/options.h"

std::vector<int32_t> game_option_values(const OptionsRecord& o);
// Takes from a journal's values the preferences that change what happens in a game (and
// the flame, which draws from the shared random generator); the display and sound ones
// stay as they are. False when the values are not a whole record.
bool apply_recorded_options(const std::vector<int32_t>& values, OptionsRecord* o);
