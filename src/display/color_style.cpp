#include <cctype>
#include <memory>

#include "core/decimal.h"
#include "display/display_image.h"
#include "core/log.h"
#include "core/style_list.h"
#include "board/piece.h"
#include "board/style_file.h"
#include "display/color_style.h"

// Never destroyed by exit(), like the styles: a fatal exit leaves the tiles reachable.
color_style& special_style = *new color_style;
SDL_Surface* edge[4];

namespace {

// Messages about a file carry the loader's name, whichever helper notices the fault.
const char* const kLoader = "load_color_style";

// Six tiles, though only the first four kinds of power piece exist: the X and the yin-yang
// are loaded and never drawn. The rules keep the set at six; do not trim it.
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

void skip_space(BoundedFile& f) {
    int c;
    do c = f.get();
    while (c != EOF && std::isspace(c));
    f.unget(c);
}

// Read as scanf "%d\n" reads it: all white space after the number, blank lines and the
// next line's leading blanks included, is skipped too. A number that does not fit an int
// is malformed, never wrapped.
bool read_color_count(BoundedFile& f, int* count) {
    skip_space(f);
    std::string number;
    int c = f.get();
    if (c == '-' || c == '+') {
        number.push_back(static_cast<char>(c));
        c = f.get();
    }
    for (; c != EOF && std::isdigit(c); c = f.get()) number.push_back(static_cast<char>(c));
    f.unget(c);
    if (!parse_int(number.c_str(), count)) return false;
    skip_space(f);
    return true;
}

enum class ImageLine { path, too_long, end };

// Next image line: empty lines and "#" comment lines are skipped.
ImageLine read_image_line(BoundedFile& f, std::string& line) {
    for (;;) {
        BoundedFile::Line status = f.read_line(line, STYLE_LINE_BUFFER);
        if (status == BoundedFile::Line::end) return ImageLine::end;
        if (line.empty() || line[0] == '#') continue;
        return status == BoundedFile::Line::too_long ? ImageLine::too_long : ImageLine::path;
    }
}

struct StyleDeleter {
    void operator()(color_style* style) const {
        // Entry 0 shares its surface with entry 1.
        for (std::size_t i = 1; i < style->color.size(); ++i) SDL_FreeSurface(style->color[i]);
        delete style;
    }
};
using StylePtr = std::unique_ptr<color_style, StyleDeleter>;

// Loads colour i's tile into the style; false after saying why the style is rejected.
bool load_tile(SDL_Surface* screen, BoundedFile& f, color_style& style, int i) {
    const char* name = style.name.c_str();
    std::string image;
    ImageLine line = read_image_line(f, image);
    if (line == ImageLine::end) {
        log_line(kLoader, "unexpected EOF in color style [%s]\n", name);
        return false;
    }
    SDL_Surface* tile = nullptr;
    ImageFault fault = line == ImageLine::too_long
                           ? ImageFault::cannot_load
                           : load_display_image(screen, image.c_str(), &tile);
    if (fault == ImageFault::cannot_load) {
        log_line(kLoader, "cannot load [%s] in color style [%s]\n", image.c_str(), name);
        return false;
    }
    if (fault == ImageFault::cannot_convert) {
        log_line(kLoader, "could not convert [%s] in color style [%s]\n", image.c_str(), name);
        return false;
    }
    style.color[i] = tile;
    if (tile->w != COLOR_STYLE_TILE_SIZE || tile->h != COLOR_STYLE_TILE_SIZE) {
        log_line(kLoader, "[%s] has the wrong size in color style [%s]\n", image.c_str(), name);
        return false;
    }
    return true;
}

}  // namespace

bool color_Select(const char* entry_name) { return has_style_suffix(entry_name, ".Color"); }

color_style* load_color_style(SDL_Surface* screen, const char* path) {
    BoundedFile f(path, MAX_STYLE_FILE_BYTES);
    if (!style_file_open(f, __func__, path)) return nullptr;
    return read_color_style(screen, f, path);
}

color_style* read_color_style(SDL_Surface* screen, BoundedFile& f, const char* path) {
    StylePtr retval(new color_style);
    if (!read_style_name(f, retval->name)) {
        log_line(kLoader, "unexpected EOF after name in [%s]\n", path);
        return nullptr;
    }
    int n = 0;
    if (!read_color_count(f, &n)) {
        log_line(kLoader, "malformed color count in [%s]\n", path);
        return nullptr;
    }
    if (n < COLOR_STYLE_MIN_COLORS || n > COLOR_STYLE_MAX_COLORS) {
        log_line(kLoader, "color count %d out of range (%d to %d) in [%s]\n", n,
                 COLOR_STYLE_MIN_COLORS, COLOR_STYLE_MAX_COLORS, path);
        return nullptr;
    }
    retval->color.assign(n + 1, nullptr);
    for (int i = 1; i <= n; ++i)
        if (!load_tile(screen, f, *retval, i)) return nullptr;
    retval->num_color = n;
    retval->tile_w = COLOR_STYLE_TILE_SIZE;
    retval->tile_h = COLOR_STYLE_TILE_SIZE;
    retval->color[0] = retval->color[1];
    log_line(kLoader, "Color Style [%s] loaded (%d colors).\n", retval->name.c_str(), n);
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
        switch (
            load_display_image(SDL_GetVideoSurface(), special_file[i], &special_style.color[i])) {
            case ImageFault::none: break;
            case ImageFault::cannot_load:
                Panic(__func__, __FILE__, "cannot load [%s], a required special piece",
                      special_file[i]);
            case ImageFault::cannot_convert:
                Panic(__func__, __FILE__, "could not convert [%s], a required special piece",
                      special_file[i]);
        }
    }
}

void load_edges() {
    for (int i = 0; i < 4; ++i) {
        SDL_FreeSurface(edge[i]);
        edge[i] = nullptr;
        switch (load_display_image(SDL_GetVideoSurface(), edge_file[i], &edge[i])) {
            case ImageFault::none: break;
            case ImageFault::cannot_load:
                Panic(__func__, __FILE__, "cannot load [%s], a required edge", edge_file[i]);
            case ImageFault::cannot_convert:
                Panic(__func__, __FILE__, "could not convert [%s], a required edge", edge_file[i]);
        }
        SDL_SetAlpha(edge[i], SDL_SRCALPHA | SDL_RLEACCEL, 48);
    }
}

color_styles load_color_styles(SDL_Surface* screen) {
    load_edges();
    load_special();
    color_styles retval;
    load_style_list(&retval, "styles/", list_style_files(".Color"),
                    [screen](const char* path) { return load_color_style(screen, path); });
    if (retval.num_style == 0)
        Panic(__func__, __FILE__, "No piece styles [styles/*.Color] found.\n");
    return retval;
}

void release_color_styles(color_styles* list) {
    release_style_list(list, StyleDeleter());
    // The fixed images came with the list.
    for (SDL_Surface*& tile : special_style.color) SDL_FreeSurface(tile);
    special_style.color.clear();
    for (SDL_Surface*& e : edge) {
        SDL_FreeSurface(e);
        e = nullptr;
    }
}
