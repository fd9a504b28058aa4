#include <algorithm>
#include <memory>

#include "core/fastrand.h"
#include "core/log.h"
#include "core/options.h"
#include "core/style_list.h"
#include "board/piece.h"
#include "board/style_file.h"

namespace {

// Messages about a file carry the loader's name, whichever helper notices the fault.
const char* const kLoader = "load_piece_style";

// A shape holds at most 11 blocks, so a wider box could only waste memory.
constexpr int MAX_DIM = MAX_PIECE_BLOCKS;
// Far more shapes than any set needs; a hostile count cannot make loading expensive.
constexpr int MAX_SHAPES = 1000;

// Next line that is not just a newline; false at the end of the file. Characters of an
// over-long line beyond the buffer are dropped: no row uses that many.
bool read_nonblank_line(BoundedFile& f, std::string& line) {
    for (;;) {
        if (f.read_line(line, STYLE_LINE_BUFFER) == BoundedFile::Line::end) return false;
        if (!line.empty()) return true;
    }
}

// Reads the shape's rows and numbers its blocks in reading order; false after saying why
// the file is rejected. Rows shorter than the first one leave their missing cells empty.
bool read_shape(BoundedFile& f, const char* path, int index, piece_shape& shape) {
    std::string row;
    if (!read_nonblank_line(f, row)) {
        log_line(kLoader, "unexpected EOF in [%s], before piece %d\n", path, index + 1);
        return false;
    }
    if (row.size() > static_cast<size_t>(MAX_DIM)) {
        log_line(kLoader, "piece %d malformed height/width in [%s]\n", index, path);
        return false;
    }
    const int dim = static_cast<int>(row.size());
    shape.dim = dim;
    for (auto& bitmap : shape.bitmap) bitmap.assign(static_cast<size_t>(dim) * dim, 0);

    int counter = 1;
    for (int y = 0; y < dim; ++y) {
        if (y > 0 && !read_nonblank_line(f, row)) {
            log_line(kLoader, "unexpected EOF in [%s]\n", path);
            return false;
        }
        const int len = std::min(dim, static_cast<int>(row.size()));
        for (int x = 0; x < len; ++x) {
            if (row[x] == '.') continue;
            // Counted past the colormap's room so the caller can reject the shape.
            shape.bitmap[0][x + y * dim] = static_cast<uint8_t>(counter);
            ++counter;
        }
    }
    shape.num_blocks = counter - 1;
    if (shape.num_blocks < 1 || shape.num_blocks > MAX_PIECE_BLOCKS) {
        log_line(kLoader, "piece %d has %d blocks (1 to %d allowed) in [%s]\n", index + 1,
                 shape.num_blocks, MAX_PIECE_BLOCKS, path);
        return false;
    }
    return true;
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

bool piece_Select(const char* entry_name) { return has_style_suffix(entry_name, ".Piece"); }

piece_style* load_piece_style(const char* path) {
    BoundedFile f(path, MAX_STYLE_FILE_BYTES);
    if (!style_file_open(f, __func__, path)) return nullptr;
    return read_piece_style(f, path);
}

piece_style* read_piece_style(BoundedFile& f, const char* path) {
    auto retval = std::make_unique<piece_style>();
    if (!read_style_name(f, retval->name)) {
        log_line(kLoader, "unexpected EOF after name in [%s]\n", path);
        return nullptr;
    }
    // A count below 1 would leave no shape to draw a piece from.
    int count = 0;
    if (!read_style_count(f, &count) || count < 1 || count > MAX_SHAPES) {
        log_line(kLoader, "malformed piece count in [%s]\n", path);
        return nullptr;
    }
    // Grown shape by shape: a count beyond the file's shapes runs into its end, not into memory.
    for (int i = 0; i < count; ++i) {
        piece_shape shape;
        if (!read_shape(f, path, i, shape)) return nullptr;
        rotate_shape(shape);
        retval->shape.push_back(std::move(shape));
    }
    retval->num_shapes = count;
    log_line(kLoader, "Piece Style [%s] loaded (%d pieces).\n", retval->name.c_str(), count);
    return retval.release();
}

std::string piece_style_text(const piece_style& ps) {
    std::string text = ps.name + "\n" + std::to_string(ps.num_shapes) + "\n";
    for (const piece_shape& shape : ps.shape) {
        text += "\n";
        for (int y = 0; y < shape.dim; ++y) {
            for (int x = 0; x < shape.dim; ++x)
                text += shape.bitmap[0][x + y * shape.dim] ? 'X' : '.';
            text += "\n";
        }
    }
    return text;
}

piece_styles load_piece_styles() {
    piece_styles retval;
    load_style_list(&retval, "styles/", list_style_files(".Piece"), load_piece_style);
    if (retval.num_style == 0)
        Panic(__func__, __FILE__, "No piece styles [styles/*.Piece] found.\n");
    return retval;
}

void release_piece_styles(piece_styles* list) {
    release_style_list(list, [](piece_style* style) { delete style; });
}

play_piece generate_piece(const piece_style& ps, int num_color, uint32_t seed) {
    OBRIX_ASSERT(ps.num_shapes >= 1 && ps.num_shapes == static_cast<int>(ps.shape.size()));
    OBRIX_ASSERT(num_color >= 2 && num_color <= 254);
    play_piece retval;
    SeedRandom(seed);
    const int s = FastRandom(static_cast<uint16_t>(ps.num_shapes));
    const int color_a = FastRandom(static_cast<uint16_t>(num_color - 1)) + 2;
    const int color_b = FastRandom(static_cast<uint16_t>(num_color - 1)) + 2;
    // The chances are written as the rules give them, "r <= k" (k + 1 in n): one in five
    // here, one in four below. Rewriting them as "r < k + 1" changes nothing; any other
    // form changes every generated piece.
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
