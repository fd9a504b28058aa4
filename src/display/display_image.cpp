/*
 * Reads a BMP file whole into memory under a size cap, decodes it from there, puts any palette it
 * carries on the screen and converts it to the screen's format.
 */
#include "display/display_image.h"

#include <vector>

#include "core/bounded_file.h"

namespace {

// A full-screen image at 32 bits per pixel is about 1.2 MB; the tiles are far smaller.
constexpr long MAX_IMAGE_FILE_BYTES = 2 * 1024 * 1024;

}  // namespace

ImageFault load_display_image(SDL_Surface* screen, const char* path, SDL_Surface** out) {
    *out = nullptr;
    std::vector<unsigned char> bytes;
    OpenFault fault;
    if (!read_whole_file(path, MAX_IMAGE_FILE_BYTES, &bytes, &fault))
        return ImageFault::cannot_load;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the memory stream to the loader, which closes it.
    SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!loaded) return ImageFault::cannot_load;
    if (loaded->format->palette)
        SDL_SetColors(screen, loaded->format->palette->colors, 0, loaded->format->palette->ncolors);
    *out = SDL_DisplayFormat(loaded);
    // The unconverted copy is freed in both outcomes; only *out is left for the caller.
    SDL_FreeSurface(loaded);
    return *out ? ImageFault::none : ImageFault::cannot_convert;
}
