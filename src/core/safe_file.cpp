#include "core/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int MAX_LINK_HOPS = 40;

// Mode for a new file: what fopen would give under the current file-creation mask.
mode_t mode_for_new_file() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a chain of symbolic links ends at (it need not exist yet), so that a linked
// file is updated where it lives and the link stays; false for a loop or a bad link.
bool follow_links(const std::string& path, std::string* target) {
    std::string current = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        char buf[PATH_MAX];
        ssize_t n = readlink(current.c_str(), buf, sizeof buf);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return false;
        std::string link(buf, static_cast<size_t>(n));
        if (link[0] != '/') {
            std::string::size_type slash = current.rfind('/');
            if (slash != std::string::npos) link = current.substr(0, slash + 1) + link;
        }
        current = link;
    }
    return false;
}

// Opens the one temporary file of `temp`'s target for writing, emptied. A file left by a
// save that was killed is reused; a save of the same target running in another process
// holds the lock, and this one gives way.
int open_temporary(const std::string& temp) {
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat by_fd, by_name;
    // The name must still be ours once locked: a save that just finished renamed it away.
    bool ours = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &by_fd) == 0 &&
                lstat(temp.c_str(), &by_name) == 0 && by_fd.st_ino == by_name.st_ino &&
                by_fd.st_dev == by_name.st_dev;
    if (!ours || ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool write_file_safely(const std::string& path, const std::function<bool(FILE*)>& writer) {
    std::string target;
    if (!follow_links(path, &target)) return false;
    const std::string temp = target + ".tmp";
    int fd = open_temporary(temp);
    if (fd < 0) return false;
    struct stat old_stat;
    mode_t mode = stat(target.c_str(), &old_stat) == 0 ? (old_stat.st_mode & 07777)
                                                         : mode_for_new_file();
    FILE* out = fdopen(fd, "w");
    if (!out) {
        unlink(temp.c_str());
        close(fd);
        return false;
    }
    bool ok = writer(out);
    ok = ok && std::fflush(out) == 0 && !std::ferror(out) && fsync(fd) == 0;
    ok = ok && fchmod(fd, mode) == 0;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    // Closing releases the lock, after the name has been renamed away or removed.
    ok = (std::fclose(out) == 0) && ok;
    return ok;
}
