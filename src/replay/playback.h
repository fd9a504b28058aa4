// Playing a journal back through the game: on screen at its own pace (Space pauses,
// Right speeds up, Escape stops), or headless and as fast as the machine goes, checking
// that every game comes out as recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "journal/journal.h"
#include "replay/run.h"

// What a playback borrows from the running program: the installed styles, the table of
// computer players and the boards.
struct PlaybackWorld {
    color_styles* cs = nullptr;
    sound_styles* ss = nullptr;
    AI_Players* computers = nullptr;
    Grid* grids = nullptr;
};

enum class PlaybackMode { verify, screen };

struct PlaybackReport {
    std::vector<GameOutcome> games;  // what the games came to this time
    bool ran_as_recorded = true;     // the run asked for exactly the recorded input
    bool stopped = false;            // the viewer stopped it
    // The first game (counting from 1) that differs from the journal; 0 when none does.
    int first_difference = 0;
};

// Why a journal cannot be played here (another version or rules, unknown players or
// styles, damaged settings); empty when it can.
std::string playback_refusal(const Journal& journal, const PlaybackWorld& world);

// Plays an accepted journal; the program's own settings and hooks come back afterwards.
PlaybackReport play_back(const Journal& journal, const PlaybackWorld& world, PlaybackMode mode);

// Plays back what ran while the journal was recorded (`session`: a driver run, for
// play_back), with the journal's clock, input, connection and idle passes in place of the
// program's own; the settings and the shared generator are the caller's to set.
PlaybackReport play_back_session(const Journal& journal, PlaybackMode mode,
                                 const std::function<void()>& session);

// Reads the journal at `path` and checks that it can be played here; false with the
// reason (logged too) when not.
bool load_playable_journal(const char* path, const PlaybackWorld& world, Journal* j,
                           std::string* why);

// Reads, checks and plays the journal at `path`, printing each game's result, score and
// board checksum. Returns the exit status: 0 when every game matches the journal, 1 when
// the file is refused or a game differs (the first such game is named).
int play_back_file(const char* path, const PlaybackWorld& world, PlaybackMode mode);
