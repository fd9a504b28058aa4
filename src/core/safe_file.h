// Saving that never destroys the previous file: the content goes to a temporary file
// beside the target, which replaces the target only after a complete, flushed write.
// A target reached through symbolic links is updated where the links end, so the links
// stay. The temporary file has one fixed name, "<target>.tmp", so a save that was killed
// leaves at most that one file; whatever else stands at that name is removed unopened.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

// Returns false (and leaves any existing file untouched) when the links cannot be
// followed, the target is there but is not a regular file, the temporary file cannot be
// created or is in use by another save, the writer reports failure, or flushing/renaming
// fails; `why` (when given) then says which. A new target gets `new_file_mode` less the
// process's file-creation mask; an existing one keeps its mode.
bool write_file_safely(const std::string& path, const std::function<bool(FILE*)>& writer,
                       std::string* why = nullptr, mode_t new_file_mode = 0666);
