#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fastrand.h"
#include "log.h"
#include "options.h"
#include "piece.h"

namespace {

// A first row longer than any line the format allows would only waste memory.
constexpr int MAX_DIM = 2047;

bool all_space(const std::string& s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Next line that is not just a newline; false at the end of the file.
bool read_nonblank_line(FILE* f, std::string& line) {
    while (read_style_line(f, line))
        if (!line.empty()) return true;
    return false;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Reads the shape's rows and numbers its blocks in reading order. Rows shorter than the
// first one leave their missing cells empty.
void read_shape(FILE* f, const char* path, int index, piece_shape& shape) {
    std::string row;
    if (!read_nonblank_line(f, row))
        Panic(__func__, __FILE__, "unexpected EOF in [%s], before piece %d", path, index + 1);
    if (row.size() > MAX_DIM)
        Panic(__func__, __FILE__, "piece %d malformed height/width in [%s]", index, path);
    const int dim = static_cast<int>(row.size());
    shape.dim = dim;
    for (auto& bitmap : shape.bitmap) bitmap.assign(static_cast<size_t>(dim) * dim, 0);

    int counter = 1;
    for (int y = 0; y < dim; ++y) {
        if (y > 0 && !read_nonblank_line(f, row))
            Panic(__func__, __FILE__, "unexpected EOF in [%s]", path);
        const int len = std::min(dim, static_cast<int>(row.size()));
        for (int x = 0; x < len; ++x) {
            if (row[x] == '.') continue;
            // Counted past the colormap's room so the caller can reject the shape.
            shape.bitmap[0][x + y * dim] = static_cast<uint8_t>(std::min(counter, 255));
            ++counter;
        }
    }
    shape.num_blocks = counter - 1;
}

// Rotation r + 1 is rotation r turned a quarter turn counter-clockwise on screen.
void rotate_shape(piece_shape& shape) {
    const int dim = shape.dim;
    for (int r = 1; r < 4; ++r)
        for (int y = 0; y < dim; ++y)
            for (int x = 0; x < dim; ++x)
                shape.bitmap[r][x + y * dim] = shape.bitmap[r - 1][(dim - 1 - y) + x * dim];
}

}  // namespace

bool read_style_line(FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return false;
}

bool read_style_count(FILE* f, int* count) {
    std::string line;
    for (;;) {
        bool complete = read_style_line(f, line);
        if (!all_space(line)) break;
        if (!complete) return false;
    }
    const char* start = line.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    if (!all_space(end)) return false;
    *count = static_cast<int>(value);
    return true;
}

bool has_style_suffix(const char* entry_name, const char* suffix) {
    const char* found = std::strstr(entry_name, suffix);
    return found && found[std::strlen(suffix)] == '\0';
}

std::vector<std::string> list_style_files(const char* suffix) {
    DIR* dir = opendir("styles");
    if (!dir) Panic(__func__, __FILE__, "Cannot read directory [styles/]");
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (has_style_suffix(entry->d_name, suffix)) names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

bool piece_Select(const char* entry_name) { return has_style_suffix(entry_name, ".Piece"); }

piece_style* load_piece_style(const char* path) {
    File f(std::fopen(path, "r"));
    if (!f) {
        log_line(__func__, "fopen(%s)\n", path);
        return nullptr;
    }
    auto retval = std::make_unique<piece_style>();
    if (!read_style_line(f.get(), retval->name)) {
        log_line(__func__, "unexpected EOF after name in [%s]\n", path);
        return nullptr;
    }
    // A count below 1 would leave no shape to draw a piece from.
    int count = 0;
    if (!read_style_count(f.get(), &count) || count < 1) {
        log_line(__func__, "malformed piece count in [%s]\n", path);
        return nullptr;
    }
    // Grown shape by shape: an absurd count runs into the end of the file, not into memory.
    for (int i = 0; i < count; ++i) {
        piece_shape shape;
        read_shape(f.get(), path, i, shape);
        if (shape.num_blocks < 1 || shape.num_blocks > MAX_PIECE_BLOCKS) {
            log_line(__func__, "piece %d has %d blocks (1 to %d allowed) in [%s]\n", i + 1,
                     shape.num_blocks, MAX_PIECE_BLOCKS, path);
            return nullptr;
        }
        rotate_shape(shape);
        retval->shape.push_back(std::move(shape));
    }
    retval->num_shapes = count;
    log_line(__func__, "Piece Style [%s] loaded (%d pieces).\n", retval->name.c_str(), count);
    return retval.release();
}

piece_styles load_piece_styles() {
    std::vector<std::string> names = list_style_files(".Piece");
    piece_styles retval;
    for (const std::string& name : names) {
        // A rejected file has said why; the others still make a usable list.
        piece_style* style = load_piece_style(("styles/" + name).c_str());
        if (!style) continue;
        if (style->name.find("Default") != std::string::npos) retval.choice = retval.num_style;
        retval.style.push_back(style);
        ++retval.num_style;
    }
    if (retval.num_style == 0) Panic(__func__, __FILE__, "No piece styles [styles/*.Piece] found.\n");
    return retval;
}

void release_piece_styles(piece_styles* list) {
    for (piece_style* style : list->style) delete style;
    list->style.clear();
    list->num_style = 0;
    list->choice = 0;
}

play_piece generate_piece(const piece_style& ps, const color_style& cs, uint32_t seed) {
    OBRIX_ASSERT(ps.num_shapes >= 1 && ps.num_shapes == static_cast<int>(ps.shape.size()));
    OBRIX_ASSERT(cs.num_color >= 2 && cs.num_color <= 254);
    play_piece retval;
    SeedRandom(seed);
    const int s = FastRandom(static_cast<uint16_t>(ps.num_shapes));
    const int color_a = FastRandom(static_cast<uint16_t>(cs.num_color - 1)) + 2;
    const int color_b = FastRandom(static_cast<uint16_t>(cs.num_color - 1)) + 2;
    if (Options.power_pieces && FastRandom(10000) <= 1999) retval.special = FastRandom(4);

    const piece_shape& shape = ps.shape[s];
    OBRIX_ASSERT(shape.num_blocks >= 1 && shape.num_blocks <= MAX_PIECE_BLOCKS);
    for (int c = 1; c <= shape.num_blocks; ++c) {
        if (retval.special >= 0) {
            retval.colormap[c] = static_cast<uint8_t>(retval.special);
            continue;
        }
        retval.colormap[c] = static_cast<uint8_t>(FastRandom(100) <= 24 ? color_a : color_b);
        OBRIX_ASSERT(retval.colormap[c] > 1);
    }
    retval.base = const_cast<piece_shape*>(&shape);
    return retval;
}
