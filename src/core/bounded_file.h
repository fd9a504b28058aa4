// Reading files a player can drop into the game's folders or HOME: only regular files
// are opened (a FIFO would block, a device never ends), never more than a set number of
// bytes is read, and no line grows past its buffer.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

enum class OpenFault { none, cannot_open, not_regular, too_large };

// Opens `path` for reading when it is a regular file (after following links) of at most
// `max_bytes`; otherwise nullptr with `fault` saying why. For readers whose lines and
// records are bounded by themselves.
std::FILE* open_regular_file(const char* path, long max_bytes, OpenFault* fault);

class BoundedFile {
public:
    // Opens `path` when it is a regular file (after following links) of at most
    // `max_bytes`; otherwise fault() says why. Reading stops at `max_bytes` even if the
    // file grows meanwhile.
    BoundedFile(const char* path, long max_bytes);
    // Reads `size` bytes from memory as a file holding them would be read, for a reader fed
    // from elsewhere than a file (a fuzzer); the bytes must outlive the object.
    BoundedFile(const unsigned char* bytes, std::size_t size);
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    OpenFault fault() const { return fault_; }
    bool is_open() const { return file_ != nullptr; }

    // Next byte as unsigned char, or EOF at the end of the file or of the allowance.
    int get();
    // Puts back the byte that get() just returned (at most one).
    void unget(int c);

    enum class Line { complete, too_long, end };
    // One line without its newline. A line fits a buffer of `buffer_size` bytes when its
    // characters, its newline and a terminator do; a longer line keeps what fits and the
    // rest is consumed, so the next read starts on the next line. `end` when the file
    // ends before a newline (what was read so far stays in `line`).
    Line read_line(std::string& line, std::size_t buffer_size);

private:
    OpenFault fault_ = OpenFault::none;  // before file_, whose opening sets it
    FILE* file_ = nullptr;
    long remaining_ = 0;
};

// BoundedFile::read_line for a file opened with open_regular_file, whose records bound
// themselves.
BoundedFile::Line read_line(std::FILE* in, std::string& line, std::size_t buffer_size);

// The whole of a regular file of at most `max_bytes`; false with `fault` set otherwise.
bool read_whole_file(const char* path, long max_bytes, std::vector<unsigned char>* bytes,
                     OpenFault* fault);

// After a failed open: whether the file is there all the same (refused, or not readable by
// us), as opposed to simply missing. Call it before anything else can change errno.
bool refused_but_present(OpenFault fault);

// Logs why `path` was not read: "fopen(%s)\n" when it cannot be opened, otherwise that
// it is not a regular file or is larger than `max_bytes`.
void report_open_fault(const char* function, const char* path, OpenFault fault, long max_bytes);
