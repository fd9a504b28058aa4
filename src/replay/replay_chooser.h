// Watching the kept journals from inside the game: a list of them, newest first; the one
// chosen plays on screen, and then the caller's screen comes back.
#pragma once
#include <string>

#include "replay/playback.h"

// A journal's file name as the list shows it: "2026-12-14 00:28:59 single".
std::string replay_label(const std::string& file_name);

// Lists the journals kept in `folder` and plays the one chosen on screen; Escape or
// "-- Back --" returns at once, and a journal that cannot be played costs a notice.
// Returns the path of the journal played, or an empty string.
std::string watch_kept_replays(const std::string& folder, const PlaybackWorld& world);
