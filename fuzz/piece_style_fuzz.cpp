// A .Piece style file as a player may drop it into "styles/", loaded by the real loader;
// a style that loads must give pieces that fit their shapes.
#include <cstdint>

#include "board/piece.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_input_file("fuzz.Piece", data, size);
    piece_style* style = load_piece_style("fuzz.Piece");
    if (!style) return 0;
    piece_styles list;
    list.style.push_back(style);
    list.num_style = 1;
    for (uint32_t seed = 0; seed < 4; seed++) {
        play_piece piece = generate_piece(*style, 7, seed);
        for (int r = 0; r < 4; r++)
            for (uint8_t block : piece.base->bitmap[r])
                if (block > piece.base->num_blocks || piece.colormap[block] > 7) __builtin_trap();
    }
    release_piece_styles(&list);
    return 0;
}
