// Piece styles (.Piece) and piece generation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class BoundedFile;

// ---- piece styles ----------------------------------------------------------------
constexpr int MAX_PIECE_BLOCKS = 11;  // block numbers 1..11 fit the piece's colormap

struct piece_shape {
    int dim = 0;
    int num_blocks = 0;
    std::vector<uint8_t> bitmap[4];  // dim*dim each, cell (x, y) at x + y*dim
};

struct piece_style {
    std::string name;
    int num_shapes = 0;
    std::vector<piece_shape> shape;
};

struct piece_styles {
    int num_style = 0;
    int choice = 0;
    std::vector<piece_style*> style;
};

piece_style* load_piece_style(const char* path);  // nullptr when rejected
// What load_piece_style reads once the file is open (or bytes in memory stand for it);
// `path` names it in messages.
piece_style* read_piece_style(BoundedFile& file, const char* path);
piece_styles load_piece_styles();  // from "styles/"
// The style as a .Piece file's text, which load_piece_style reads back into the same style.
std::string piece_style_text(const piece_style& ps);
bool piece_Select(const char* entry_name);
void release_piece_styles(piece_styles* list);

// ---- generated pieces ------------------------------------------------------------
struct play_piece {
    piece_shape* base = nullptr;
    uint8_t colormap[MAX_PIECE_BLOCKS + 1] = {};
    int special = -1;  // -1 ordinary, 0 bomb, 1 drip, 2 down arrow, 3 skull
};

// num_color: the colour style's number of colours (2..254).
play_piece generate_piece(const piece_style& ps, int num_color, uint32_t seed);
