/*
 * Opens only regular files up to a byte limit and reads them byte by byte or line by line under
 * that limit. open_regular checks the path with stat, opens it without blocking, then checks the
 * descriptor again; open_regular_file wraps that descriptor in a FILE. BoundedFile counts
 * remaining_ down on each get and reports EOF once it reaches zero. BoundedFile::read_line and the
 * free read_line share read_line_by and differ only in where bytes come from. refused_but_present
 * and report_open_fault interpret the OpenFault an open leaves behind.
 */
#include "core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/log.h"

namespace {

// Opens a regular file without ever blocking on a FIFO or waking a device: the type is
// checked before opening and again on the descriptor, in case the path changed between.
int open_regular(const char* path, long max_bytes, OpenFault* fault) {
    struct stat st;
    // A failed stat counts as cannot_open, leaving errno for refused_but_present to inspect.
    if (stat(path, &st) != 0) {
        *fault = OpenFault::cannot_open;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *fault = OpenFault::not_regular;
        return -1;
    }
    // O_NONBLOCK keeps open from waiting for a writer if the path has become a FIFO, and O_NOCTTY
    // stops a terminal from becoming the controlling one.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *fault = OpenFault::cannot_open;
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *fault = OpenFault::not_regular;
        return -1;
    }
    // A file of exactly max_bytes is accepted; one byte more is too_large.
    if (st.st_size > max_bytes) {
        close(fd);
        *fault = OpenFault::too_large;
        return -1;
    }
    *fault = OpenFault::none;
    return fd;
}

// The one line reader: bytes come from `get` until it gives EOF.
template <typename Get>
BoundedFile::Line read_line_by(Get get, std::string& line, std::size_t buffer_size) {
    // Measured by what was read, so a NUL byte is one more character of the line.
    const std::size_t keep = buffer_size > 2 ? buffer_size - 2 : 0;
    // A buffer of 80 keeps 78 characters, leaving room for the newline and a terminator. A buffer
    // of 2 or less keeps none, so only an empty line is complete.
    line.clear();
    bool fits = true;
    for (int c = get(); c != EOF; c = get()) {
        // The newline is consumed but never stored. An overlong line is still read through to its
        // newline.
        if (c == '\n') return fits ? BoundedFile::Line::complete : BoundedFile::Line::too_long;
        if (line.size() < keep)
            line.push_back(static_cast<char>(c));
        else
            fits = false;
    }
    // An unterminated last line returns end, even when it also overflowed.
    return BoundedFile::Line::end;
}

}  // namespace

std::FILE* open_regular_file(const char* path, long max_bytes, OpenFault* fault) {
    int fd = open_regular(path, max_bytes, fault);
    if (fd < 0) return nullptr;
    // No FILE owns the descriptor when fdopen fails, so it is closed here.
    std::FILE* file = fdopen(fd, "r");
    if (!file) {
        close(fd);
        *fault = OpenFault::cannot_open;
    }
    return file;
}

BoundedFile::BoundedFile(const char* path, long max_bytes)
    : file_(open_regular_file(path, max_bytes, &fault_)), remaining_(max_bytes) {}

// Mode "r" never writes through the pointer, so the const_cast leaves the caller's bytes
// untouched.
BoundedFile::BoundedFile(const unsigned char* bytes, std::size_t size)
    : file_(fmemopen(const_cast<unsigned char*>(bytes), size, "r")),
      remaining_(static_cast<long>(size)) {
    if (!file_) fault_ = OpenFault::cannot_open;
}

BoundedFile::~BoundedFile() {
    if (file_) std::fclose(file_);
}

int BoundedFile::get() {
    if (!file_ || remaining_ <= 0) return EOF;
    int c = std::fgetc(file_);
    if (c != EOF) --remaining_;
    return c;
}

void BoundedFile::unget(int c) {
    if (c == EOF || !file_) return;
    // A byte put back is returned to the allowance, so remaining_ counts only bytes actually
    // consumed.
    if (std::ungetc(c, file_) != EOF) ++remaining_;
}

BoundedFile::Line BoundedFile::read_line(std::string& line, std::size_t buffer_size) {
    return read_line_by([this] { return get(); }, line, buffer_size);
}

// No allowance applies here; fgetc runs until the file ends.
BoundedFile::Line read_line(std::FILE* in, std::string& line, std::size_t buffer_size) {
    return read_line_by([in] { return std::fgetc(in); }, line, buffer_size);
}

bool read_whole_file(const char* path, long max_bytes, std::vector<unsigned char>* bytes,
                     OpenFault* fault) {
    BoundedFile in(path, max_bytes);
    *fault = in.fault();
    bytes->clear();
    if (!in.is_open()) return false;
    for (int c = in.get(); c != EOF; c = in.get()) bytes->push_back(static_cast<unsigned char>(c));
    return true;
}

bool refused_but_present(OpenFault fault) {
    // cannot_open with errno ENOENT means the file is missing. Any other errno, such as EACCES, or
    // any other fault means it exists.
    return fault != OpenFault::cannot_open || errno != ENOENT;
}

void report_open_fault(const char* function, const char* path, OpenFault fault, long max_bytes) {
    switch (fault) {
        // No fault, so nothing is logged.
        case OpenFault::none: break;
        case OpenFault::cannot_open: log_line(function, "fopen(%s)\n", path); break;
        case OpenFault::not_regular:
            log_line(function, "[%s] is not a regular file\n", path);
            break;
        case OpenFault::too_large:
            log_line(function, "[%s] is larger than %ld bytes\n", path, max_bytes);
            break;
    }
}
