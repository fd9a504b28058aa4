#include "safe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Mode for a new file: what fopen would give under the current file-creation mask.
mode_t mode_for_new_file() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}  // namespace

bool write_file_safely(const std::string& path, const std::function<bool(FILE*)>& writer) {
    std::string temp = path + ".tmp-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) return false;
    struct stat old_stat;
    mode_t mode = stat(path.c_str(), &old_stat) == 0 ? (old_stat.st_mode & 07777)
                                                       : mode_for_new_file();
    FILE* out = fdopen(fd, "w");
    if (!out) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = writer(out);
    ok = ok && std::fflush(out) == 0 && !std::ferror(out) && fsync(fd) == 0;
    ok = (std::fclose(out) == 0) && ok;
    ok = ok && chmod(temp.c_str(), mode) == 0;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}
