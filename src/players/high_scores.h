// The ten best marathon scores with names and dates, kept in "Obrix.Scores" in the game
// directory. The table stays in order by inserting, never by sorting.
#pragma once
#include <array>
#include <cstdio>
#include <string>

constexpr int HIGH_SCORE_ROWS = 10;

struct high_score {
    int score = 0;
    std::string date = "Never";
    std::string name = "No one yet...";
};

struct high_score_table {
    std::array<high_score, HIGH_SCORE_ROWS> entry;  // best first; the last is the smallest
    // The file is there but was refused (not a regular file, too large, unreadable):
    // saving over it would destroy what it holds, so it is left alone.
    bool keep_file = false;
};

extern const char* const HIGH_SCORE_FILE;  // "Obrix.Scores"

// Reads a score file's lines onto the table's entries, best first. A line without two
// bars stops the reading; its score has already replaced that entry's score.
void read_high_scores(std::FILE* in, high_score_table* table);
// The header and the ten "%04d|date|name" lines. False when writing failed.
bool write_high_scores(std::FILE* out, const high_score_table& table);

// Reads HIGH_SCORE_FILE (where platform/player_files.h keeps it) onto the table; no file
// keeps it.
void load_high_scores(high_score_table* table);
// Rewrites HIGH_SCORE_FILE through a temporary file; false (and a message) on failure.
bool save_high_scores(const high_score_table& table);

// The process's table, read from the file at its first use.
high_score_table& high_scores();

// 1 when `score` reaches the table (ties with the last entry included).
int is_high_score(const high_score_table& table, int score);
// Where `score` goes: above every entry it equals or beats; -1 when it does not qualify.
int high_score_rank(const high_score_table& table, int score);
// Puts a new entry at `rank`, moving the ones below down; the last one drops out.
void insert_high_score(high_score_table* table, int rank, const high_score& entry);
// A high-score date: local time as "%b %d %H:%M".
std::string high_score_date(long seconds);
