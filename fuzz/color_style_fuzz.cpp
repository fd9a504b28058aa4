// A .Color style file as a player may drop it into "styles/", read from memory by the
// real reader on a headless display. The images it may name are small fixtures: "t.bmp" a tile of
// the right size, "p.bmp" the same with a palette, "w.bmp" one of the wrong size.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdlib>

#include "core/bounded_file.h"
#include "display/color_style.h"
#include "fuzz_support.h"

namespace {

SDL_Surface* screen_surface;

void save_tile(const char* path, int size, int bpp) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, bpp, 0, 0, 0, 0);
    if (!s) std::abort();
    if (bpp == 8) {
        SDL_Color grey[2] = {{40, 40, 40, 0}, {200, 200, 200, 0}};
        SDL_SetColors(s, grey, 0, 2);
    }
    SDL_FillRect(s, nullptr, 1);
    if (SDL_SaveBMP(s, path) != 0) std::abort();
    SDL_FreeSurface(s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
    screen_surface = SDL_SetVideoMode(640, 480, 32, 0);
    if (!screen_surface) std::abort();
    save_tile("t.bmp", 20, 24);
    save_tile("p.bmp", 20, 8);
    save_tile("w.bmp", 12, 24);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BoundedFile file(data, size);
    color_style* style = read_color_style(screen_surface, file, "fuzz.Color");
    if (!style) return 0;
    if (style->num_color < 2 || style->num_color > 254 ||
        style->color.size() != static_cast<size_t>(style->num_color) + 1)
        __builtin_trap();
    for (SDL_Surface* tile : style->color)
        if (!tile || tile->w != style->tile_w || tile->h != style->tile_h) __builtin_trap();
    color_styles list;
    list.style.push_back(style);
    list.num_style = 1;
    release_color_styles(&list);
    return 0;
}
