// Saving that never destroys the previous file: the content goes to a temporary file
// beside the target, which replaces the target only after a complete, flushed write.
// A target reached through symbolic links is updated where the links end, so the links
// stay. The temporary file has one fixed name, "<target>.tmp", so a save that was killed
// leaves at most that one file, and the next save reuses it.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// Returns false (and leaves any existing file untouched) when the links cannot be
// followed, the temporary file cannot be created or is in use by another save, the
// writer reports failure, or flushing/renaming fails.
bool write_file_safely(const std::string& path, const std::function<bool(FILE*)>& writer);
