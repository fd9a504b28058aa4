// Progress lines, fatal errors and checked allocation shared by every module.
#pragma once
#include <cstddef>

// Prints "%-14.14s| " with the reporting function's name, then the message, and flushes.
void log_line(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Fatal error: reports function, module, message, errno and SDL's last error, closes
// the audio device and exits with status 1.
[[noreturn]] void Panic(const char* function, const char* file, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#define OBRIX_ASSERT(cond)                                                                    \
    do {                                                                                      \
        if (!(cond))                                                                          \
            Panic(__func__, __FILE__, "Failed assertion \"%s\" on line %d", #cond, __LINE__); \
    } while (0)
// The same check, the failure naming the condition as `text` says it.
#define OBRIX_ASSERT_AS(cond, text)                                                          \
    do {                                                                                     \
        if (!(cond))                                                                         \
            Panic(__func__, __FILE__, "Failed assertion \"%s\" on line %d", text, __LINE__); \
    } while (0)

// calloc that ends the program with "Out of Memory:\n\tcannot callocate %d bytes for <what>".
void* checked_calloc(std::size_t count, std::size_t size, const char* what);
// malloc-style variant whose message says "allocate" instead of "callocate".
void* checked_alloc(std::size_t bytes, const char* what);
