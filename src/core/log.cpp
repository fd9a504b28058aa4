/*
 * Prints tagged progress lines and fatal reports to standard output, flushing each at once so
 * output is not lost when the process exits. Panic is the one fatal exit, shared by the assertion
 * macros and both allocators.
 */
#include "core/log.h"

#include <SDL/SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void log_line(const char* function, const char* format, ...) {
    std::printf("%-14.14s| ", function);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

void Panic(const char* function, const char* file, const char* format, ...) {
    // Saved first, because the printf calls before the report may change errno.
    int saved_errno = errno;
    // The module's own file name, wherever the program was built.
    const char* slash = std::strrchr(file, '/');
    std::printf("\nPANIC in %s() of %s:\n\t", function, slash ? slash + 1 : file);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n\nlibc error %3d| %s\n", saved_errno, std::strerror(saved_errno));
    std::printf("SDL error     | %s\n", SDL_GetError());
    std::fflush(stdout);
    SDL_CloseAudio();
    std::exit(1);
}

void* checked_calloc(std::size_t count, std::size_t size, const char* what) {
    void* p = std::calloc(count, size);
    // calloc may return null for a zero-byte request, which is not treated as running out of
    // memory.
    if (!p && count * size != 0)
        Panic(__func__, __FILE__, "Out of Memory:\n\tcannot callocate %d bytes for %s",
              static_cast<int>(count * size), what);
    return p;
}

void* checked_alloc(std::size_t bytes, const char* what) {
    // Asking for at least one byte means a zero request also gets a real block, so this never
    // returns null.
    void* p = std::calloc(bytes ? bytes : 1, 1);
    if (!p)
        Panic(__func__, __FILE__, "Out of Memory:\n\tcannot allocate %d bytes for %s",
              static_cast<int>(bytes), what);
    return p;
}
