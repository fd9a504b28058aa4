/*
 * Flattens the recorded game options into a list of numbers and applies such a list back, taking
 * only the settings that shape play.
 */
#include "replay/game_options.h"

namespace {
// Every field of OptionsRecord, in its order.
int32_t OptionsRecord::*const kFields[] = {
    &OptionsRecord::bpp,         &OptionsRecord::sound_wanted,    &OptionsRecord::full_screen,
    &OptionsRecord::flame,       &OptionsRecord::power_pieces,    &OptionsRecord::double_difficulty,
    &OptionsRecord::long_settle, &OptionsRecord::upward_rotation, &OptionsRecord::key_repeat,
    &OptionsRecord::color_style, &OptionsRecord::sound_style,     &OptionsRecord::piece_style,
    &OptionsRecord::game_style,
};
// The list follows kFields' order, so changing that order changes how stored lists are read.
constexpr size_t kCount = sizeof kFields / sizeof kFields[0];
}  // namespace

std::vector<int32_t> game_option_values(const OptionsRecord& o, bool debug_keys) {
    std::vector<int32_t> values;
    for (auto field : kFields) values.push_back(o.*field);
    values.push_back(debug_keys ? 1 : 0);
    return values;
}

bool apply_recorded_options(const std::vector<int32_t>& values, OptionsRecord* o,
                            bool* debug_keys) {
    // A list without the trailing debug-keys value is accepted with debug keys off; any other
    // length fails.
    if (values.size() != kCount && values.size() != kCount + 1) return false;
    OptionsRecord recorded = *o;
    for (size_t i = 0; i < kCount; i++) recorded.*kFields[i] = values[i];
    // Only the factors a player can set: any other comes from no real run.
    if (recorded.key_repeat < MIN_KEY_REPEAT || recorded.key_repeat > MAX_KEY_REPEAT) return false;
    *debug_keys = values.size() > kCount && values[kCount] != 0;
    // A refusal above leaves everything unchanged. Only play settings are copied here, so display
    // depth, sound, full screen and the color, sound and piece styles stay as currently set.
    o->flame = recorded.flame;
    o->power_pieces = recorded.power_pieces;
    o->double_difficulty = recorded.double_difficulty;
    o->long_settle = recorded.long_settle;
    o->upward_rotation = recorded.upward_rotation;
    o->key_repeat = recorded.key_repeat;
    o->game_style = recorded.game_style;
    return true;
}
