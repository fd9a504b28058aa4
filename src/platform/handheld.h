// Whether this is the handheld build. The game reads the field of the platform's record
// that names a difference (platform/behaviour.h); the keyboard's key tables still ask this
// for theirs: `desktop_keys`, `letters_of_any_script` and `number_keys_end_boards`.
#pragma once

bool handheld_build();
