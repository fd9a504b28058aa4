#include "core/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int MAX_LINK_HOPS = 40;

// Mode for a new file: `wanted` under the current file-creation mask, as open() applies it.
mode_t mode_for_new_file(mode_t wanted) {
    mode_t mask = umask(0);
    umask(mask);
    return wanted & ~mask;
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

// Whether `temp` is a temporary file that a save running in another process holds locked.
// Only a plain file of ours with no other names is opened to ask: a FIFO, a device or a
// hard link to some other file is never opened, only removed.
bool held_by_another_save(const std::string& temp) {
    struct stat st;
    if (lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    int fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

bool same_file(int fd, const std::string& name) {
    struct stat by_fd, by_name;
    return fstat(fd, &by_fd) == 0 && lstat(name.c_str(), &by_name) == 0 &&
           by_fd.st_ino == by_name.st_ino && by_fd.st_dev == by_name.st_dev;
}

// Creates the one temporary file of a target afresh, whatever stood at its name before
// (unlinking neither follows nor opens it), and locks it so that a save of the same
// target in another process gives way. -1 with `why` set when that cannot be done.
int create_temporary(const std::string& temp, std::string* why) {
    if (held_by_another_save(temp)) {
        *why = "another save of the file is running";
        return -1;
    }
    if (unlink(temp.c_str()) != 0 && errno != ENOENT) {
        *why = "cannot remove [" + temp + "]: " + std::strerror(errno);
        return -1;
    }
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = "cannot create [" + temp + "]: " + std::strerror(errno);
        return -1;
    }
    // Between creating and locking, another save may have removed the name again.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !same_file(fd, temp)) {
        close(fd);
        *why = "another save of the file is running";
        return -1;
    }
    return fd;
}

}  // namespace

bool write_file_safely(const std::string& path, const std::function<bool(FILE*)>& writer,
                       std::string* why, mode_t new_file_mode) {
    std::string ignored;
    std::string& fault = why ? *why : ignored;
    fault.clear();
    std::string target;
    if (!follow_links(path, &target)) {
        fault = "its symbolic links cannot be followed";
        return false;
    }
    struct stat old_stat;
    const bool exists = stat(target.c_str(), &old_stat) == 0;
    if (exists && !S_ISREG(old_stat.st_mode)) {
        fault = "[" + target + "] is not a regular file";
        return false;
    }
    const mode_t mode = exists ? (old_stat.st_mode & 07777) : mode_for_new_file(new_file_mode);
    const std::string temp = target + ".tmp";
    int fd = create_temporary(temp, &fault);
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "w");
    if (!out) {
        fault = std::strerror(errno);
        unlink(temp.c_str());
        close(fd);
        return false;
    }
    bool ok = writer(out);
    if (!ok) fault = "writing failed";
    if (ok &&
        !(std::fflush(out) == 0 && !std::ferror(out) && fsync(fd) == 0 && fchmod(fd, mode) == 0)) {
        ok = false;
        fault = std::strerror(errno);
    }
    // Only our own temporary file goes over the target, never one put in its place.
    if (ok && !same_file(fd, temp)) {
        ok = false;
        fault = "[" + temp + "] was replaced during the save";
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        fault = std::strerror(errno);
    }
    if (!ok && same_file(fd, temp)) unlink(temp.c_str());
    // Closing releases the lock, after the name has been renamed away or removed.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        fault = std::strerror(errno);
    }
    return ok;
}
