// Player identities: a name and the level the player starts the next game at, kept in
// the identity file "Obrix.Players" in the players' folder (platform/player_files.h).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/rules.h"

struct person {
    std::string name;
    int level = 0;
};

struct identity_list {
    std::vector<person> p;  // in file order
    // The file is there but was refused (not a regular file, too large, unreadable):
    // saving over it would destroy what it holds, so it is left alone.
    bool keep_file = false;
    // Identity lines past MAX_IDENTITIES: nobody could pick from so many, so they are not
    // offered, only written back as they were read.
    std::vector<std::string> unlisted;
    int num_person() const { return static_cast<int>(p.size()); }
};

extern const char* const IDENTITY_FILE;  // "Obrix.Players"

// Levels read from the file are kept within this range, so no later arithmetic on a
// level can overflow.
constexpr int IDENTITY_LEVEL_LIMIT = LEVEL_LIMIT;

// The most identities offered to choose from.
constexpr int MAX_IDENTITIES = 1000;

// The identities of an identity file's text (the reading rules; never fails).
identity_list read_identities(std::FILE* in);
// The whole file: header, then one "%d %s" line per identity. False when writing failed.
bool write_identities(std::FILE* out, const identity_list& list);

// Reads IDENTITY_FILE (where platform/player_files.h keeps it); a missing file gives an
// empty list, a file that is there but cannot be read gives an empty list marked
// `keep_file`.
identity_list load_identity_file();
// Rewrites IDENTITY_FILE through a temporary file, so an interrupted save leaves the old
// file whole. On failure, or for a list marked `keep_file`, the list lives on in memory
// only; returns false.
bool save_identity_file(const identity_list& list);
