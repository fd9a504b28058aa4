#include <cstring>
#include <memory>

#include "log.h"
#include "piece.h"

color_style special_style;
SDL_Surface* edge[4];

namespace {

// Cell values are bytes: 1 is garbage, pieces use 2 and up, 255 marks a vacated cell.
constexpr int MIN_COLORS = 2;
constexpr int MAX_COLORS = 254;

const char* const special_file[6] = {
    "graphics/Special-Bomb.bmp",  "graphics/Special-Drip.bmp", "graphics/Special-DownArrow.bmp",
    "graphics/Special-Skull.bmp", "graphics/Special-X.bmp",    "graphics/Special-YinYang.bmp",
};

const char* const edge_file[4] = {
    "graphics/Horiz-Light.bmp",
    "graphics/Vert-Light.bmp",
    "graphics/Horiz-Dark.bmp",
    "graphics/Vert-Dark.bmp",
};

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Loads a BMP, installs its palette on the display and converts it to the display format.
// Returns 1 when the file cannot be loaded, 2 when it cannot be converted, 0 on success.
int load_image(SDL_Surface* screen, const char* path, SDL_Surface** out) {
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (!loaded) return 1;
    if (loaded->format->palette)
        SDL_SetColors(screen, loaded->format->palette->colors, 0,
                      loaded->format->palette->ncolors);
    *out = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return *out ? 0 : 2;
}

// Read as scanf "%d\n" reads it: all white space after the number, blank lines and the
// next line's leading blanks included, is skipped too.
bool read_color_count(FILE* f, int* count) { return std::fscanf(f, "%d\n", count) == 1; }

// Next image line: empty lines and "#" comment lines are skipped.
bool read_image_line(FILE* f, std::string& line) {
    while (read_style_line(f, line))
        if (!line.empty() && line[0] != '#') return true;
    return false;
}

}  // namespace

bool color_Select(const char* entry_name) { return has_style_suffix(entry_name, ".Color"); }

color_style* load_color_style(SDL_Surface* screen, const char* path) {
    File f(std::fopen(path, "r"));
    if (!f) {
        log_line(__func__, "fopen(%s)\n", path);
        return nullptr;
    }
    auto retval = std::make_unique<color_style>();
    if (!read_style_line(f.get(), retval->name)) {
        log_line(__func__, "unexpected EOF after name in [%s]\n", path);
        return nullptr;
    }
    int n = 0;
    if (!read_color_count(f.get(), &n)) {
        log_line(__func__, "malformed color count in [%s]\n", path);
        return nullptr;
    }
    if (n < MIN_COLORS || n > MAX_COLORS) {
        log_line(__func__, "color count %d out of range (%d to %d) in [%s]\n", n, MIN_COLORS,
                 MAX_COLORS, path);
        return nullptr;
    }
    const char* name = retval->name.c_str();
    retval->num_color = n;
    retval->color.assign(n + 1, nullptr);
    std::string image;
    for (int i = 1; i <= n; ++i) {
        if (!read_image_line(f.get(), image))
            Panic(__func__, __FILE__, "unexpected EOF in color style [%s]", name);
        SDL_Surface* tile = nullptr;
        switch (load_image(screen, image.c_str(), &tile)) {
            case 1:
                Panic(__func__, __FILE__, "cannot load [%s] in color style [%s]", image.c_str(),
                      name);
            case 2:
                Panic(__func__, __FILE__, "could not convert [%s] in color style [%s]",
                      image.c_str(), name);
        }
        retval->color[i] = tile;
        if (i == 1) {
            retval->tile_w = tile->w;
            retval->tile_h = tile->h;
        } else if (tile->w != retval->tile_w || tile->h != retval->tile_h) {
            Panic(__func__, __FILE__, "[%s] has the wrong size in color style [%s]",
                  image.c_str(), name);
        }
    }
    retval->color[0] = retval->color[1];
    log_line(__func__, "Color Style [%s] loaded (%d colors).\n", name, n);
    return retval.release();
}

void load_special() {
    special_style.name = "Special Pieces";
    special_style.num_color = 6;
    special_style.tile_w = 20;
    special_style.tile_h = 20;
    for (SDL_Surface* tile : special_style.color) SDL_FreeSurface(tile);
    special_style.color.assign(6, nullptr);
    for (int i = 0; i < 6; ++i) {
        switch (load_image(SDL_GetVideoSurface(), special_file[i], &special_style.color[i])) {
            case 1:
                Panic(__func__, __FILE__, "cannot load [%s], a required special piece",
                      special_file[i]);
            case 2:
                Panic(__func__, __FILE__, "could not convert [%s], a required special piece",
                      special_file[i]);
        }
    }
}

void load_edges() {
    for (int i = 0; i < 4; ++i) {
        SDL_FreeSurface(edge[i]);
        edge[i] = nullptr;
        switch (load_image(SDL_GetVideoSurface(), edge_file[i], &edge[i])) {
            case 1:
                Panic(__func__, __FILE__, "cannot load [%s], a required edge", edge_file[i]);
            case 2:
                Panic(__func__, __FILE__, "could not convert [%s], a required edge",
                      edge_file[i]);
        }
        SDL_SetAlpha(edge[i], SDL_SRCALPHA | SDL_RLEACCEL, 48);
    }
}

color_styles load_color_styles(SDL_Surface* screen) {
    load_edges();
    load_special();
    std::vector<std::string> names = list_style_files(".Color");
    color_styles retval;
    for (const std::string& name : names) {
        // A rejected file has said why; the others still make a usable list.
        color_style* style = load_color_style(screen, ("styles/" + name).c_str());
        if (!style) continue;
        if (style->name.find("Default") != std::string::npos) retval.choice = retval.num_style;
        retval.style.push_back(style);
        ++retval.num_style;
    }
    if (retval.num_style == 0) Panic(__func__, __FILE__, "No piece styles [styles/*.Color] found.\n");
    return retval;
}

void release_color_styles(color_styles* list) {
    for (color_style* style : list->style) {
        // Entry 0 shares its surface with entry 1.
        for (std::size_t i = 1; i < style->color.size(); ++i) SDL_FreeSurface(style->color[i]);
        delete style;
    }
    list->style.clear();
    list->num_style = 0;
    list->choice = 0;
    // The fixed images came with the list.
    for (SDL_Surface*& tile : special_style.color) SDL_FreeSurface(tile);
    special_style.color.clear();
    for (SDL_Surface*& e : edge) {
        SDL_FreeSurface(e);
        e = nullptr;
    }
}
