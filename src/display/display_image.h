// Images the game draws, read from BMP files within bounds: only a regular file of sane
// size (a FIFO would block the decoder, a device never ends). A loaded image's palette is
// installed on the display and the image is converted to the display's format once.
#pragma once
#include <SDL/SDL.h>

enum class ImageFault { none, cannot_load, cannot_convert };

// On success `*out` is the converted image, owned by the caller.
ImageFault load_display_image(SDL_Surface* screen, const char* path, SDL_Surface** out);
