// Saving that never destroys the previous file: the content goes to a temporary file
// beside the target, which replaces the target only after a complete, flushed write.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// Returns false (and leaves any existing file untouched) when the temporary file cannot
// be created, the writer reports failure, or flushing/renaming fails.
bool write_file_safely(const std::string& path, const std::function<bool(FILE*)>& writer);
