// Every driver run is recorded: its settings and players, the clock, the input the game was
// handed (buttons, not keys) and each game's outcome, kept as a journal in the replays
// folder (the last few only).
#pragma once
#include <string>
#include <vector>

#include "journal/journal.h"
#include "replay/run.h"

constexpr int KEPT_JOURNALS = 20;
// "replays" in the folder of the players' files.
std::string replays_folder();

// The journal's header for a run about to start.
JournalHeader header_for(const RunSetup& run);

// Plays the run while recording it, then writes the journal (a failure to write costs
// a message, never the game). Returns what run_driver returns.
int recorded_run(const RunSetup& run);

// Records whatever runs between start and finish; finish returns the journal, without
// any records (an empty stream) when the recording stopped at its bound.
void start_recording(const JournalHeader& header);
Journal finish_recording();
// A recording holds at most this many bytes of records: past it the recording stops, with
// a word in the log, the run goes on unrecorded and its journal is not kept. Far beyond a
// real run's needs, and well within what a journal file may hold even when nothing packs.
constexpr size_t MAX_RECORDING_BYTES = 8u << 20;
static_assert(MAX_RECORDING_BYTES <= MAX_JOURNAL_FILE_BYTES / 2, "a full recording is kept");
static_assert(MAX_RECORDING_BYTES <= MAX_JOURNAL_BODY_BYTES / 2, "a full recording is read");
// Games ended so far in the recording under way.
int recorded_games();

// The journals kept in `folder`, by file name, newest first.
std::vector<std::string> kept_journals(const std::string& folder);

// Writes the journal into `folder` under a name of date, time and game type, then
// removes all but the newest KEPT_JOURNALS journals there. Returns the file's path, or
// an empty string (after saying why) when it could not be written.
std::string keep_journal(const Journal& journal, const std::string& folder);

// The outcome of a game as the journal keeps it.
GameOutcome outcome_of(const Grid* grids, int num_boards, const int* adjust);
